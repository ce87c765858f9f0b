#include "editing/addcontroller.h"

namespace selvano {

AddController::AddController(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
}

AddController::~AddController() = default;

} // namespace selvano

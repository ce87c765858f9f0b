#include "editing/addcontroller.h"

namespace selvano {

AddController::AddController(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
    // ---- account lookup and sheets ----
    // The account field's end of editing runs the lookup by number; the account
    // popup follows the selected entry's `account`; the welcome sheet is one of the sheets.
    connect(this, &AddController::accountNumberEntered, this, &AddController::validateAccountNumber);
    if (ArrayController* items = m_ctl.itemsController) {
        connect(items, &ArrayController::selectionChanged, this, &AddController::refreshAccountPopUp);
        connect(items, &ArrayController::objectChanged, this, &AddController::refreshAccountPopUp);
    }
    connect(this, &AddController::sheetChanged, this, [this](const QString& sheet) {
        if (sheet == QLatin1String("welcomeWindow"))
            emit welcomeSheetChanged();
    });
    // ---- end account lookup and sheets ----
}

AddController::~AddController() = default;

} // namespace selvano

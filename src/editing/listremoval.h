#pragma once
// The remove buttons of the accounts, categories and templates tables: a beep
// without a selection, otherwise a question whose default answer "Delete"
// removes the selected record from the client's list. Entries keep the
// account, number and category texts they carry; nothing else is touched.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

class ListRemoval : public QObject {
    Q_OBJECT
public:
    ListRemoval(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);

    void removeAccount();  // "Delete Account"
    void removeGroup();    // "Delete Category"
    void removeTemplate(); // "Delete Template"

private:
    void removeSelected(ArrayController* list, const char* title, const char* message);

    Services m_s;
    SharedControllers m_ctl;
};

} // namespace selvano

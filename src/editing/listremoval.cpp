/*
 * Deletes the selected account, category or template after a warning the user must confirm. Each
 * public command passes its own list and English texts to one shared routine, which takes the
 * selection, asks, and removes the record from that list's controller.
 */
#include "editing/listremoval.h"

#include "platform/alerts.h"
#include "platform/localization.h"

namespace selvano {

ListRemoval::ListRemoval(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
}

void ListRemoval::removeAccount()
{
    // These English texts double as lookup keys for the localizer, so rewording one here also
    // changes the key it is looked up by.
    removeSelected(m_ctl.accountController, "Delete Account",
                   "Deleting accounts is permanent and cannot be undone. In existing entries those applied accounts "
                   "will, of course, not be removed. However, this may affect some reports that rely on a chart of "
                   "accounts. Do you really want to delete the selected account?");
}

void ListRemoval::removeGroup()
{
    removeSelected(m_ctl.groupController, "Delete Category",
                   "Deleting categories is permanent and cannot be undone. In existing entries those applied "
                   "categories will, of course, not be removed. Do you really want to delete the selected category?");
}

void ListRemoval::removeTemplate()
{
    removeSelected(m_ctl.templateController, "Delete Template",
                   "Deleting templates is permanent and cannot be undone. Do you really want to delete the selected "
                   "template?");
}

void ListRemoval::removeSelected(ArrayController* list, const char* title, const char* message)
{
    // A null list counts as no selection: both end in a beep, if there is an alert service, and no
    // question.
    const RecordPtr record = list ? list->selectedObject() : nullptr;
    if (!record) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    const auto loc = [this](const char* key) {
        const QString k = QString::fromUtf8(key);
        // Without a localizer the key itself is shown, so the text stays readable English.
        return m_s.localizer ? m_s.localizer->text(k) : k;
    };
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc(title);
    a.message = loc(message);
    a.buttons = {loc("Delete"), loc("Cancel")};
    // Counts from zero into the buttons above: 0 is Delete, 1 is Cancel; reordering them means
    // changing this too.
    a.cancelButton = 1;
    // Without an alert service the answer counts as kAlertDefault, so the record is removed
    // unasked.
    if ((m_s.alerts ? m_s.alerts->runModal(a) : kAlertDefault) != kAlertDefault)
        return;
    // The record asked about, even if the selection moved while the question was open.
    list->removeObject(record);
}

} // namespace selvano

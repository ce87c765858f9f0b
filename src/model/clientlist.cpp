/*
 * Holds the list of clients behind the shared client controller and keeps a copy of the current
 * client's main values in the settings. Additions and removals go through the controller, whose
 * selection decides which client is current. A change of selection schedules the copying after a
 * short delay, and the copying then reads whichever client is current at that moment. The delete
 * question runs as a sheet, so its work is done in the callback.
 */
#include "model/clientlist.h"

#include "model/delegatealerts.h"
#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

namespace {

using delegatealerts::loc;

// Client key -> setting of the current-client mirror, in the order written. The
// mirror copies each value as the client holds it.
const QList<std::pair<QString, QString>>& mirroredKeys()
{
    using namespace settingkeys;
    static const QList<std::pair<QString, QString>> keys = {
        {ClientKeys::company(), company.name()},
        {ClientKeys::taxNumber(), taxNumber.name()},
        {ClientKeys::elsterNumber(), elsterNumber.name()},
        {ClientKeys::taxationKind(), taxationKind.name()},
        {ClientKeys::datevConsultantNumber(), datevConsultantNumber.name()},
        {ClientKeys::datevClientNumber(), datevClientNumber.name()},
        {ClientKeys::currency(), currency.name()},
    };
    return keys;
}

} // namespace

ClientList::ClientList(const Services& services, ArrayController* clientController, QObject* parent)
    : QObject(parent), m_s(services), m_clientController(clientController)
{
    // Gives the controller an empty list to start with. It comes before the connection below, so a
    // selection change it causes schedules no copying.
    setClients(nullptr);
    // The mirror follows the client selection.
    connect(m_clientController, &ArrayController::selectionChanged, this, [this] {
        if (m_clientController->hasSelection())
            m_s.scheduler->performAfterDelay(0.1, [this] { setCurrentClientToPrefs(); });
    });
}

void ClientList::setClients(const RecordListPtr& clients)
{
    // Handing back the list already held does nothing. Null always goes on and yields a fresh
    // empty list, so m_clients is never null afterwards.
    if (clients && clients == m_clients)
        return;
    noteRecordChange();
    // The list is copied but its record pointers are shared: later additions to the caller's list
    // do not show here, changes to a client do.
    m_clients = clients ? std::make_shared<RecordList>(*clients) : std::make_shared<RecordList>();
    m_clientController->setContent(m_clients);
}

// Not a plain getter: with clients arranged but none selected it selects the first one, which
// moves the shared selection. Null means that no client is arranged.
RecordPtr ClientList::currentClient()
{
    ArrayController* c = m_clientController;
    if (c->hasSelection())
        return c->selectedObject();
    if (c->arrangedCount() == 0)
        return nullptr;
    c->setSelectionIndex(0);
    return c->selectedObject();
}

void ClientList::addNewCompanyClient()
{
    auto client = Record::create(RecordType::Client);
    client->setValue(ClientKeys::company(), Value::string(QStringLiteral("New Company")));
    client->setValue(ClientKeys::taxNumber(), Value::string(QString()));
    client->setValue(ClientKeys::elsterNumber(), Value::string(QString()));
    client->setValue(ClientKeys::taxationKind(), Value::int32(1));
    m_clientController->addObject(client);
    m_clientController->rearrangeObjects();
}

void ClientList::createClient()
{
    m_clientController->addObject(Record::create(RecordType::Client));
    m_clientController->rearrangeObjects();
    if (m_windows)
        m_windows->focusNewClientField();
}

void ClientList::deleteClient()
{
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc(m_s, QStringLiteral("Delete Client"));
    a.message = loc(m_s, QStringLiteral("Deleting clients is permanent and cannot be undone. This will delete all related years, tabs, entries and accounts. Do you really want to delete the selected client?"));
    a.buttons = {loc(m_s, QStringLiteral("Delete")), loc(m_s, QStringLiteral("Cancel"))};
    a.cancelButton = 1;
    QWidget* window = m_windows ? m_windows->preferencesWindow() : nullptr;
    m_s.alerts->beginSheet(a, window, [this](int code) {
        if (code != kAlertDefault)
            return;
        // Without a selected client nothing is removed.
        const qsizetype index = m_clientController->selectionIndex();
        if (index == kNotFound)
            return;
        m_clientController->removeAtArrangedIndex(index);
    });
}

void ClientList::changeCurrentClient()
{
    m_s.scheduler->performAfterDelay(0.1, [this] { setCurrentClientToPrefs(); });
}

void ClientList::setCurrentClientToPrefs()
{
    const RecordPtr client = currentClient();
    // Without a client each value is absent, so all mirrored settings are removed and none keeps
    // the data of an earlier client.
    for (const auto& [clientKey, setting] : mirroredKeys()) {
        const Value v = client ? client->value(clientKey) : Value();
        m_s.settings->setValue(setting, v); // an absent value removes the setting
    }
    m_s.settings->synchronize();
}

} // namespace selvano

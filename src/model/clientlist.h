#pragma once
// The client list of the whole run and the current client: the list the clients
// controller presents, the client selected in it (mirrored into the settings a
// moment after the selection changes), and creating and deleting clients.
#include "model/appwindows.h"
#include "model/record.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

class ArrayController;

class ClientList : public QObject {
    Q_OBJECT
public:
    // Starts with an empty list of its own in the clients controller.
    ClientList(const Services& services, ArrayController* clientController, QObject* parent = nullptr);

    void setWindows(AppWindows* windows) { m_windows = windows; }

    const RecordListPtr& clients() const { return m_clients; }
    // Presents a copy of the list (an empty one for null) in the clients controller.
    void setClients(const RecordListPtr& clients);
    // The first selected client; selects the first when none is selected; null without clients.
    RecordPtr currentClient();

    // A client "New Company" with the taxation kind 1, added to the list.
    void addNewCompanyClient();
    // An empty client, added and selected; the preferences' new-client field gets the focus.
    void createClient();
    // Asks on the preferences window, then removes the selected client.
    void deleteClient();
    // The mirror of the current client in the settings, a moment later.
    void changeCurrentClient();
    // Copies the current client's company, tax numbers, taxation kind, DATEV numbers
    // and currency into the settings (an absent value removes the setting).
    void setCurrentClientToPrefs();

private:
    Services m_s;
    ArrayController* m_clientController;
    AppWindows* m_windows = nullptr;
    RecordListPtr m_clients;
};

} // namespace selvano

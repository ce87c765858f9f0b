#pragma once
// The Clients pane of the preferences: the clients, "+" and "−" to create and
// delete one (the delegate does both), and the selected client's company data.
// The fields show the selected client and write into the client they show,
// only while it is still in the list; an edit of the current client has the
// delegate mirror it into the settings the reports read.
#include "shell/preferencespane.h"

#include <memory>

class QLineEdit;

namespace selvano {

class AlertService;
class Record;
class SelvanoAppDelegate;

class ClientsPrefsPane : public PreferencesPane {
    Q_OBJECT
public:
    ClientsPrefsPane(ArrayController* clients, SelvanoAppDelegate* delegate, AlertService* alerts,
                     const Localizer* localizer, QWidget* parent);

    QTableView* table() const { return m_table; }
    // The selected client's fields by key: company (newClientField), taxNumber,
    // elsterNumber, currency, datevConsultantNumber, datevClientNumber.
    QLineEdit* clientField(const QString& key) const { return m_fields.value(key); }
    static QStringList clientKeys();
    QLineEdit* newClientField() const;

private:
    void showSelectedClient();
    void clientFieldEdited(const QString& key, const QString& text);
    void deleteClient();

    ArrayController* m_clients;
    SelvanoAppDelegate* m_delegate;
    AlertService* m_alerts; // the beep of "−" without a selection
    QTableView* m_table = nullptr;
    QHash<QString, QLineEdit*> m_fields;
    std::weak_ptr<Record> m_shownClient; // the client whose values the fields show
};

} // namespace selvano

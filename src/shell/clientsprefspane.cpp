/*
 * Shows the client list with a form for the selected client and keeps the two in step. Signals of
 * the list controller lead to showSelectedClient(), which fills the fields and remembers in
 * m_shownClient whose values they are. Typing leads to clientFieldEdited(), which writes to that
 * remembered client through the controller. Creating and deleting are left to the delegate.
 */
#include "shell/clientsprefspane.h"

#include "model/appdelegate.h"
#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "platform/alerts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

// The controller, delegate and alert service may each be null in the handlers below, which check
// before using them.
ClientsPrefsPane::ClientsPrefsPane(ArrayController* clients, SelvanoAppDelegate* delegate, AlertService* alerts,
                                   const Localizer* localizer, QWidget* parent)
    : PreferencesPane(localizer, parent), m_clients(clients), m_delegate(delegate), m_alerts(alerts)
{
    QVBoxLayout* layout = startLayout(text("Clients"));
    layout->addWidget(paneIntro(text("ClientsPaneIntro"), this));
    m_table = makeListTable("clientsTable", clients, {ClientKeys::company()}, {text("Company")}, {false}, this);
    layout->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = smallButton(QStringLiteral("+"), QStringLiteral("createClientButton"), this);
    add->setToolTip(text("New Client"));
    add->setFixedWidth(32);
    auto* remove = smallButton(QStringLiteral("−"), QStringLiteral("deleteClientButton"), this);
    remove->setToolTip(text("Delete Client"));
    remove->setFixedWidth(32);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->createClient();
    });
    connect(remove, &QPushButton::clicked, this, &ClientsPrefsPane::deleteClient);

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    // Paired with clientKeys() by position: row 1 joins "Tax Number" with the tax number key. A
    // key added there needs a label at the same place here, or the loop reads past the end of this
    // array.
    const char* labels[] = {"Company", "Tax Number", "ELSTER Number", "Currency", "DATEV Consultant Number",
                            "DATEV Client Number"};
    const QStringList keys = clientKeys();
    for (int i = 0; i < keys.size(); ++i) {
        auto* field = new QLineEdit(this);
        const QString key = keys[i];
        // The company field has a name of its own; the others are named after their key, such as
        // "taxNumberField".
        field->setObjectName(key == ClientKeys::company() ? QStringLiteral("newClientField") : key + QStringLiteral("Field"));
        field->setEnabled(false);
        if (key == ClientKeys::currency())
            field->setMaximumWidth(100);
        auto* label = new QLabel(text(labels[i]), this);
        label->setBuddy(field);
        form->addWidget(label, i, 0);
        form->addWidget(field, i, 1);
        m_fields.insert(key, field);
        // The key is captured by value because it ends with this pass of the loop. textChanged
        // fires on each keystroke, so an edit is stored while typing, without a save step.
        connect(field, &QLineEdit::textChanged, this, [this, key](const QString& value) { clientFieldEdited(key, value); });
    }
    layout->addLayout(form);
    addHelpButton(layout);

    if (clients) {
        connect(clients, &ArrayController::selectionChanged, this, &ClientsPrefsPane::showSelectedClient);
        connect(clients, &ArrayController::arrangedObjectsChanged, this, &ClientsPrefsPane::showSelectedClient);
        // Changes to clients other than the one shown are ignored, as they do not affect the
        // fields.
        connect(clients, &ArrayController::objectChanged, this, [this, clients](qsizetype index) {
            if (clients->arrangedObjectAt(index) == m_shownClient.lock())
                showSelectedClient();
        });
    }
    // Fills the form for a selection that existed before the signals were connected, or leaves it
    // empty and disabled.
    showSelectedClient();
}

QStringList ClientsPrefsPane::clientKeys()
{
    using K = ClientKeys;
    return {K::company(), K::taxNumber(), K::elsterNumber(), K::currency(), K::datevConsultantNumber(),
            K::datevClientNumber()};
}

QLineEdit* ClientsPrefsPane::newClientField() const
{
    return clientField(ClientKeys::company());
}

// With no selection every field is emptied and disabled. The client is remembered through a weak
// pointer, so this pane does not keep a deleted client alive.
void ClientsPrefsPane::showSelectedClient()
{
    const RecordPtr client = m_clients ? m_clients->selectedObject() : nullptr;
    m_shownClient = client;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QLineEdit* field = it.value();
        const QString value = client ? client->text(it.key()) : QString();
        // Equal text is left alone because setText() moves the cursor to the end, which would
        // disturb someone typing in the middle of a field.
        if (field->text() != value) {
            // setText() emits textChanged, which would otherwise reach clientFieldEdited() as if
            // the user had typed.
            const QSignalBlocker block(field);
            field->setText(value);
        }
        field->setEnabled(bool(client));
    }
}

void ClientsPrefsPane::clientFieldEdited(const QString& key, const QString& value)
{
    // The edit goes to the client the field shows, and only while it is still in the list.
    const RecordPtr client = m_shownClient.lock();
    // The lock fails when no client is shown or the record has been freed; the edit is then
    // dropped.
    if (!m_clients || !client)
        return;
    const qsizetype index = m_clients->arrangedIndexOf(client);
    // Besides a client that has left the list, this stops an unchanged value, so no needless write
    // or settings update follows.
    if (index == kNotFound || client->text(key) == value)
        return;
    // The index is that of the shown client, not of the selection: with the second client shown,
    // the write goes to index 1 whatever is selected.
    m_clients->setValue(index, propertyPath(key), Value::string(value));
    // The settings the reports read follow the current client.
    if (m_delegate && m_clients->selectedObject() == client)
        m_delegate->changeCurrentClient();
}

// Beeps and deletes nothing when there is no selection, list or delegate. The fields are not
// touched here; they follow once the controller reports the changed list or selection.
void ClientsPrefsPane::deleteClient()
{
    if (!m_clients || !m_clients->hasSelection() || !m_delegate) {
        if (m_alerts)
            m_alerts->beep();
        return;
    }
    m_delegate->deleteClient();
}

} // namespace selvano

// The account lookup of the entry window (editing/accountlookup.h).
#include "editing/accountlookup.h"

#include "editing/chartlookup.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/mainloop.h"

#include <QPointer>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

const char kMessageNoAccount[] =
    "Account does not exist. Please check the number and, if needed, create the account in Preferences.";

} // namespace

AccountLookup::AccountLookup(const Services& services, EntryEditing& entries, ArrayController* accounts,
                             QObject* parent)
    : QObject(parent), m_s(services), m_entries(entries), m_accounts(accounts)
{
    // The account field's end of editing runs the lookup by number; the account
    // popup follows the selected entry's `account`.
    connect(&m_entries, &EntryEditing::accountNumberEntered, this, &AccountLookup::validateAccountNumber);
    if (ArrayController* items = m_entries.entryList()) {
        connect(items, &ArrayController::selectionChanged, this, &AccountLookup::refreshAccountPopUp);
        connect(items, &ArrayController::objectChanged, this, &AccountLookup::refreshAccountPopUp);
    }
}

AccountLookup::~AccountLookup() = default;

QString AccountLookup::loc(const char* k) const
{
    return m_s.localizer ? m_s.localizer->text(key(k)) : key(k);
}

void AccountLookup::refreshAccountPopUp()
{
    const RecordPtr e = m_entries.selectedEntry();
    m_entries.setAccountPopUpText(e ? ItemView(*e).account() : QString());
}

// The account's title and number go into the entry together; the popup shows
// the title, and the number field the number when asked to.
void AccountLookup::writeAccount(const RecordPtr& e, const Record& account, bool showNumber)
{
    ItemEdit(*e).setAccount(AccountView(account).title());
    ItemEdit(*e).setAccountNumber(AccountView(account).number());
    m_entries.setAccountPopUpText(AccountView(account).title());
    if (showNumber)
        m_entries.setAccountFieldText(AccountView(account).number());
    m_entries.entryList()->objectDidChange(e);
}

// ---- lookup by number ----------------------------------------------------------------

void AccountLookup::validateAccountNumber()
{
    if (m_entries.itemWindow().accountField.text.isEmpty())
        return;
    if (!m_entries.changeableEntry()) {
        m_s.alerts->beep();
        return;
    }
    validateAccountFieldVoid();
}

void AccountLookup::validateAccountFieldVoid()
{
    const QString typed = m_entries.itemWindow().accountField.text;
    const RecordPtr e = m_entries.changeableEntry();
    if (typed.isEmpty() || !e || !m_accounts)
        return;
    m_entries.setAccountIndicator(true);
    if (const RecordPtr account = firstAccountWith(*m_accounts, AccountKeys::number(), typed)) {
        emit accountNumberAccepted(); // the focus moves on to the invoice number
        writeAccount(e, *account, false);
    } else {
        runWarning(m_s.alerts, loc("Error!"), loc(kMessageNoAccount), {key("OK")});
        emit accountNumberRefused(); // the field's text selected for retyping
    }
    m_entries.setAccountIndicator(false);
}

// ---- lookup by title -----------------------------------------------------------------

void AccountLookup::chooseAccountTitle(const QString& title)
{
    const RecordPtr e = m_entries.changeableEntry();
    if (!e) {
        m_s.alerts->beep();
        m_entries.notifyItemWindowChanged();
        return;
    }
    ItemEdit(*e).setAccount(title);
    m_entries.setAccountPopUpText(title);
    m_entries.entryList()->objectDidChange(e);
    validateAccountTitle();
}

void AccountLookup::validateAccountTitle()
{
    QPointer<AccountLookup> self(this);
    m_s.scheduler->performAfterDelay(0.1, [self] {
        if (self)
            self->validateAccountPopUpVoid();
    });
}

void AccountLookup::validateAccountPopUpVoid()
{
    const RecordPtr e = m_entries.changeableEntry();
    if (!e || !m_accounts)
        return;
    m_entries.setAccountIndicator(true);
    // The popup shows the entry's account title; no message when no account has it.
    if (const RecordPtr account = firstAccountWith(*m_accounts, AccountKeys::title(), m_entries.itemWindow().accountPopUp.text))
        writeAccount(e, *account, true);
    m_entries.setAccountIndicator(false);
}

} // namespace selvano

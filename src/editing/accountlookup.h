#pragma once
// The account lookup of the entry window: by the number typed into the account
// field, and by the title chosen in the account popup. Both search the
// client's whole chart in the account list's sort order and leave its filter
// alone; each writes the account's title and number into the selected entry
// together. Without a selected entry nothing changes (a beep for a user's
// action); a balancing entry of a depreciation is never changed.
#include "editing/entryediting.h"

namespace selvano {

class AccountLookup : public QObject {
    Q_OBJECT
public:
    // Works on the entry editor's selected entry and the client's accounts.
    AccountLookup(const Services& services, EntryEditing& entries, ArrayController* accounts,
                  QObject* parent = nullptr);
    ~AccountLookup() override;

    // The account-number field's action (also when its editing ends): the lookup by number at once.
    void validateAccountNumber();
    void validateAccountFieldVoid();
    // The account popup's action: the lookup by title 0.1 s later.
    void validateAccountTitle();
    void validateAccountPopUpVoid();
    // The user picked a title in the account popup: the entry's `account`, then validateAccountTitle().
    void chooseAccountTitle(const QString& title);

signals:
    // A lookup found the account: the account field gives up the focus and
    // the invoice-number field's text is selected.
    void accountNumberAccepted();
    // A lookup by number found nothing: the account field's text is selected for retyping.
    void accountNumberRefused();

private:
    // A text looked up with the localizer (as it stands without one).
    QString loc(const char* key) const;
    void writeAccount(const RecordPtr& entry, const Record& account, bool showNumber);
    void refreshAccountPopUp();

    Services m_s;
    EntryEditing& m_entries;
    ArrayController* m_accounts;
};

} // namespace selvano

#pragma once
// The preview list of the GrandTotal and Bill imports and the steps both run
// over it before the entries go into the tab: the account and category chosen
// once for every row, the account lookup by title, and the amount and VAT keys
// of an income entry.
//
// The preview list (`importArrayController`) holds new entries that belong to
// no tab until the user confirms the import; it is a list of its own, shown by
// invoice number ascending, as texts compare ("10" before "9"). ImportPreview
// holds it with the operations the entries controller names for it and the
// sheets' spinner; the import controller makes one (ImportController::preview()).
// The plain functions below are what its operations are made of.
#include "model/listcontroller.h"
#include "platform/services.h"
#include "platform/settingkey.h"

#include <QObject>
#include <QString>

namespace selvano {

class SettingsStore;

namespace importpreview {
// The preview sheets share the chosen account and category titles
// (settingkeys::billImportAccount and billImportCategory, kept across
// imports); each sheet has its date choice (settingkeys::billImportDate and
// grandTotalImportDate: 0 none, 1 due, 2 paid, 3 sent).
// Seconds from a refused date choice to the reset of both date choices.
inline constexpr double kZeroTagDelay = 0.3;
} // namespace importpreview

// A preview list: entries over a scratch list of its own, sorted by
// "properties.number" ascending. A child of `parent`.
ArrayController* makeImportArrayController(QObject* parent);

// The chosen text of a setting (account or category title); empty when the
// setting is absent or empty.
QString previewChoice(const SettingsStore& settings, const StringSetting& key);

// Writes `text` under `key` into every entry; an empty text removes the key.
void setOnEveryEntry(const RecordList& entries, const QString& key, const QString& text);

// The first account text of the entries, in their order, that a non-empty
// chart lacks (compared exactly); empty when every text is found, when the
// chart holds no account, and for entries without an account text.
QString accountMissingFromChart(const ArrayController& accounts, const RecordList& entries);

// The account step: for every entry with an account text, the first account of
// the chart with that exact title gives "account" and "accountNumber". An
// empty chart changes nothing; an entry whose title the chart lacks is left as
// it is (check with accountMissingFromChart first).
void applyAccountsByTitle(const ArrayController& accounts, const RecordList& entries);

// The amount and VAT step of one preview entry, always as an income: the gross
// amount is "amount" (a number, a text read as a decimal number, missing 0),
// the rate "taxPerecent", with VAT when "taxBool". Leaves "amount" and "kind"
// as they are; a negative amount gives negative income and VAT.
void applyPreviewAmounts(Record& entry);

class ImportPreview : public QObject {
    Q_OBJECT
public:
    // Reads and resets the sheets' choices in the settings; the account step looks in `accounts`.
    ImportPreview(const Services& services, ArrayController* accounts, QObject* parent = nullptr);
    ~ImportPreview() override;

    // The entries waiting for the user's confirmation, shown by number.
    ArrayController* importArrayController() const { return m_importArrayController; }
    // The chosen account ("selectedBillImportAccountValue") or category
    // ("selectedBillImportCategoryValue") title into every preview entry; no
    // choice removes the key.
    void applyBillAccountAll();
    void applyBillCategoryAll();
    // Both sheets' date choices back to 0; scheduleZeroTag does it 0.3 s later.
    void delayedZeroTag();
    void scheduleZeroTag();
    // The account step over the preview list: with a non-empty chart, an
    // account title it lacks is refused with a message naming it (false,
    // nothing changed); otherwise each titled entry gets the first account of
    // that title, its number included. An empty chart changes nothing.
    bool getAccountNumberForBillImport();
    // The amount and VAT step over the preview list, every entry an income.
    void doTheMathForBillImport();
    // The sheets' spinner.
    bool isPreviewBusy() const { return m_previewBusy; }
    void setPreviewBusy(bool busy);

signals:
    // Values of the preview entries changed.
    void previewChanged();
    // The spinner turned.
    void previewBusyChanged(bool busy);

private:
    Services m_s;
    ArrayController* m_accounts;
    ArrayController* m_importArrayController;
    bool m_previewBusy = false;
};

} // namespace selvano

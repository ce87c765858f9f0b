#pragma once
// The preview list of the GrandTotal and Bill imports and the steps both run
// over it before the entries go into the tab: the account and category chosen
// once for every row, the account lookup by title, and the amount and VAT keys
// of an income entry.
//
// The preview list (`importArrayController`) holds new entries that belong to
// no tab until the user confirms the import; it is a list of its own, shown by
// invoice number ascending, as texts compare ("10" before "9"). The operations
// the entries controller names for it are members of ImportController (see the
// marked section of importcontroller.h); the plain functions below are what
// they are made of.
#include "model/listcontroller.h"
#include "platform/settingkey.h"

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

} // namespace selvano

#pragma once
// What every import shares, as plain functions over records and settings:
// the three configured VAT rates, the account lookup by title over the
// client's chart, and the amount and VAT keys of an imported entry.
#include "editing/vatarithmetic.h"
#include "model/listcontroller.h"

#include <QHash>
#include <QString>

#include <array>

namespace selvano {

class SettingsStore;

// The configured VAT rates of the tax tags 1, 2 and 3 ("prefs1Rate" to
// "prefs3Rate"), read as single-precision numbers.
std::array<float, 3> configuredRates(const SettingsStore& settings);

// The first account of the chart whose title equals `title` exactly, in the
// account list's sort order; the whole chart is searched and the list's
// filter is neither used nor touched. Null when no account has the title.
RecordPtr accountByTitle(const ArrayController& accounts, const QString& title);

// Copies the account's title into the entry's "account" and its number into
// "accountNumber".
void applyAccount(Record& entry, const Record& account);

// The texts many entries of one import have alike (a category, an account, a
// recurring description) held once: each distinct text becomes one value that
// every entry given it shares.
class SharedTexts {
public:
    Value operator()(const QString& text);

private:
    QHash<QString, Value> m_values;
};

// The amount and VAT keys of an imported entry: an expense (kind 1) or income
// (kind 2) of the positive gross amount `gross`, with VAT at `rate` percent
// when `withVat`. Never an open item. Nothing for any other kind.
std::optional<EntryAmounts> importedEntryAmounts(int kind, bool withVat, float rate, float gross);

// Writes importedEntryAmounts into the entry (image, taxPerecent, the VAT and
// amount keys, and tag 0 for an entry without VAT); the entry's "taxTag" with
// VAT, its "amount", "kind" and "taxBool" are the importer's to set. False
// (nothing written) for a kind that is neither expense nor income.
bool applyImportedAmounts(Record& entry, int kind, bool withVat, float rate, float gross);

} // namespace selvano

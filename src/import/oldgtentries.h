#pragma once
// The older GrandTotal hand-over file (".sel", ".plist"): a property list whose
// root is a list of invoice dictionaries. Every invoice becomes one entry with
// the kind, date, VAT, account and category chosen once in the sheet, and the
// invoice's PDF linked where it lies.
//
// The file is read and every invoice checked and its entry built before any is
// added: an invoice without its gross amount or the chosen date, or with a
// value of the wrong kind, refuses the whole import with a message naming it.
// A missing name leaves the entry without number, a missing PDF path without
// attachment, and a missing address gives the title "Rechnung".
#include "model/listcontroller.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace selvano {

class Localizer;
class SettingsStore;

// The choices of the sheet, kept in the settings under these keys.
struct OldGTChoices {
    int kind = 0;        // "selectedImportKindTag": 1 expense, 2 income
    int dateTag = 0;     // "selectedImportDateTag": 0 due, 1 sent, else paid
    bool withVat = false; // "importTaxBool"
    int taxTag = 0;      // "selectedTagImportTax": 1 to 3 the configured rates, else rate 0
    QString accountTitle;  // the account pop-up's title; empty: none chosen
    QString categoryTitle; // the category pop-up's title

    // The four setting choices (the pop-ups' titles are not settings).
    static OldGTChoices fromSettings(const SettingsStore& settings);
};

// The entry title of an invoice: "Rechnung" and the address, every line break
// (LF, CR, VT, FF, NEL, LS, PS) a blank, cut to 40 characters when longer than
// 41; "Rechnung" alone without address.
QString oldGTEntryTitle(const QString& address);

// What the import needs besides the file and the choices.
struct OldGTContext {
    const ArrayController* accounts = nullptr; // the client's chart
    std::array<float, 3> rates{};               // prefs1Rate to prefs3Rate
    std::function<RecordPtr()> newEntry;        // a new entry with every default, in no tab
    const Localizer* localizer = nullptr;       // for the messages; null: the English texts
};

// Why the import was refused: the choice was wrong (the sheet may stay open for
// the user to change it) or the file was.
struct OldGTRefusal {
    bool ofChoice = false;
    QString message;
};

// The checked entries of the file's invoices in the file's order, or why none is made.
// `root`: the file as read, or the reading's error.
struct OldGTOutcome {
    RecordList entries;
    std::optional<OldGTRefusal> refusal;
};
OldGTOutcome oldGTEntries(const Result<Value>& root, const OldGTChoices& choices, const OldGTContext& context);

// The import's choice checks alone (kind and account), before the file is read.
std::optional<OldGTRefusal> checkOldGTChoices(const OldGTChoices& choices, const OldGTContext& context);

} // namespace selvano

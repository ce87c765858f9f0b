#pragma once
// The checks of the entry window: the checks an entry must pass before it is
// saved (an amount, a VAT rate where VAT is on, no VAT on nothing, a
// description), and whether an entry is a balancing entry of a depreciation,
// which the window shows but never edits or recomputes.
#include "editing/entrywindowdisplay.h"
#include "platform/services.h"

namespace selvano {

class EntryChecks {
public:
    // Reads the balancing entries' label from the settings; says a failed check with the alerts.
    explicit EntryChecks(const Services& services);

    // Whether the entry is a balancing entry of a depreciation (never edited or recomputed).
    bool isBalancingEntry(const Record& entry) const;
    // The message key of the first check the entry (null: none selected) fails
    // with what the amount field shows; empty when all pass.
    QString failedEntryCheck(const Record* entry, const EntryWindowDisplay::AmountFieldState& amount) const;
    // True when all checks pass; otherwise the failed check's message is shown ("Error!").
    bool runEntryChecks(const Record* entry, const EntryWindowDisplay::AmountFieldState& amount) const;

private:
    Services m_s;
};

} // namespace selvano

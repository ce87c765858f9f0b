#pragma once
// The amount calculator of the entry window (the calculator view of the shared
// popover): a part of the selected entry's amount, or a typed net amount plus
// its VAT, becomes the entry's amount.
//
// Reads the settings `calculatorHelpIndex` (0 part of the amount, else net to
// gross), `selectedSplitIndex` (0 25 %, 1 50 %, 2 the custom value, else 25 %)
// and `customSplitValue`; the view (editing/calculatorview.h) binds its
// controls to them and shows calculatorView().
#include "editing/entryediting.h"

namespace selvano {

class AmountCalculator : public QObject {
    Q_OBJECT
public:
    using ControlState = EntryEditing::ControlState;

    // The calculator's view in the shared popover.
    struct CalculatorViewState {
        ControlState sumFieldCalChelp;       // the net amount typed for net-to-gross
        ControlState algebraicFieldCalcHelp; // the sign of the entry's kind
    };

    // Works on the entry the entry editor has selected.
    AmountCalculator(const Services& services, EntryEditing& entries, QObject* parent = nullptr);
    ~AmountCalculator() override;

    // Start-up: the view is prepared whenever it is about to be shown (SPLITACTIONNF).
    void awake();

    // The calculator view is about to be shown: the typed net emptied, the sign of the entry's kind.
    void openSplitWindow();
    // Calculates the selected entry's new amount, shows it in the amount field,
    // computes the entry after 0 s and closes the popover (CLOSEMULTIPOPOVERNF).
    // Refused with a beep (and an alert where it says why), changing nothing.
    void splitAction();
    // The calculator's cancel button: the calculator ends without a change.
    void cancelSplitWindow();
    // The user types the net amount into the calculator.
    void setCalculatorInputText(const QString& text);

    const CalculatorViewState& calculatorView() const { return m_view; }

signals:
    void calculatorViewChanged();
    void splitWindowEnded();

private:
    QString loc(const char* key) const;
    void showError(const char* message);

    Services m_s;
    EntryEditing& m_entries;
    CalculatorViewState m_view;
    bool m_awake = false;
};

} // namespace selvano

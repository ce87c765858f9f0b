#pragma once
// What the entry window shows, kept as plain state (ItemWindowState) that the
// window (editing/itemwindow.h) draws whenever itemWindowChanged() is emitted:
// the amount and sign fields with their colours, the account field and popup,
// the buttons, the drawers, the VAT-rate labels and the side view's alpha.
//
// The calls here change only what is shown, never an entry: the drawers, the
// side view, the VAT-rate labels, the account field's text and popup, the
// lookup's indicator, the sign and colours of an entry's kind, the buttons of
// a new entry, and the window raised or ordered out. The entry editor
// (editing/entryediting.h) builds on this class and keeps the rest of the
// state: which entry the window shows and what it does to it.
#include "model/record.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

class SettingsStore;

class EntryWindowDisplay : public QObject {
    Q_OBJECT
public:
    // The text colour of a field: plain, the red of expenses or the green of
    // incomes (colors::red() and colors::green()).
    enum class Tint { Plain, Expense, Income };

    struct ControlState {
        QString text;
        bool enabled = true;
        bool hidden = false;
        Tint tint = Tint::Plain;
    };

    // The amount field: the text it shows and the number it holds (none while
    // the text is empty). `edited` is set while typed text has not yet been
    // handed to the entry.
    struct AmountFieldState : ControlState {
        std::optional<float> number;
        bool edited = false;
    };

    enum class ItemWindowMode { Closed, NewEntry, EditEntry };

    struct ItemWindowState {
        ItemWindowMode mode = ItemWindowMode::Closed;
        AmountFieldState sumField;   // the gross amount
        ControlState algebraicField; // the sign: "-" expense, "+" income
        ControlState accountField;   // the account number
        ControlState accountPopUp;   // the account popup: shows the selected entry's `account`
        ControlState newButton{{}, false, true, Tint::Plain};    // save and next
        ControlState cancelButton{{}, false, true, Tint::Plain}; // offered once the first entry was saved
        ControlState templateButton{{}, false, false, Tint::Plain};
        ControlState itemNextButton{{}, true, true, Tint::Plain};
        ControlState itemPreviousButton{{}, true, true, Tint::Plain};
        bool accountNumberIndicatorShown = false; // shown and animated while an account lookup runs
        QStringList taxSegmentLabels{QString(), QString(), QString()};
        bool helpDrawerOpen = false;
        bool dateDrawerOpen = false;
        double trackingViewAlpha = 0.3; // the side view: 1.0 with `alwaysShowProView`, else 0.3
        // The selected entry is a balancing entry of a depreciation: its fields
        // show it but take no typing (Next and Previous can land on one).
        bool readOnly = false;
        bool visible() const { return mode != ItemWindowMode::Closed; }
    };

    ~EntryWindowDisplay() override;

    const ItemWindowState& itemWindow() const { return m_itemWindow; }

    // The window's commands that change only what it shows.
    void toggleTrackingViewAlpha();
    void windowDidBecomeKey(); // side view and the VAT-rate labels
    void setItemHelpDrawerOpen(bool open); // the help button
    void setDateDrawerOpen(bool open);
    void setAccountFieldText(const QString& text);
    void accountFieldEditingEnded(); // emits accountNumberEntered()

    // For the features of the entry window (the lookup, the popover's choices).
    void setAccountPopUpText(const QString& title) { m_itemWindow.accountPopUp.text = title; }
    // Shows or hides the lookup's indicator (and says the window changed).
    void setAccountIndicator(bool shown);
    void notifyItemWindowChanged() { emit itemWindowChanged(); }

signals:
    void itemWindowChanged();    // any of itemWindow() changed
    void itemWindowRaised();     // centre the entry window, make it key and bring it to the front
    void accountNumberEntered(); // the account-number field's editing ended

protected:
    // Reads the settings of the side view, the VAT rates and the first steps.
    EntryWindowDisplay(SettingsStore* settings, QObject* parent);

    // The sign field and the colours of the entry's kind; no kind disables the amount field.
    void showKindOf(const Record& entry);
    // The side view's alpha from `alwaysShowProView`.
    void updateTrackingViewAlpha();
    // Save and next shown; cancel offered once the first steps are done.
    void showNewEntryButtons();
    void raiseItemWindow(ItemWindowMode mode);
    // The window closed with its drawers.
    void orderOutItemWindow();

    ItemWindowState m_itemWindow;

private:
    SettingsStore* m_settings;
};

} // namespace selvano

// What the entry window shows (editing/entrywindowdisplay.h).
#include "editing/entrywindowdisplay.h"

#include "editing/vatarithmetic.h"
#include "model/recordviews.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/valuetransformer.h"

namespace selvano {

EntryWindowDisplay::EntryWindowDisplay(SettingsStore* settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

EntryWindowDisplay::~EntryWindowDisplay() = default;

void EntryWindowDisplay::setAccountIndicator(bool shown)
{
    m_itemWindow.accountNumberIndicatorShown = shown;
    emit itemWindowChanged();
}

// Sends no signal; callers emit itemWindowChanged() once they have finished their own changes.
void EntryWindowDisplay::updateTrackingViewAlpha()
{
    m_itemWindow.trackingViewAlpha = m_settings->get(settingkeys::alwaysShowProView) ? 1.0 : 0.3;
}

// Stores the text silently, so the window redraws it only with the next itemWindowChanged().
void EntryWindowDisplay::setAccountFieldText(const QString& text)
{
    m_itemWindow.accountField.text = text;
}

void EntryWindowDisplay::accountFieldEditingEnded()
{
    emit accountNumberEntered();
}

// Sign and amount share one tint, so an expense shows "-" and its sum in the expense colour. An
// entry without a kind only has its amount field disabled; sign and tints are left as they were.
// The caller has to announce the change.
void EntryWindowDisplay::showKindOf(const Record& e)
{
    ItemWindowState& w = m_itemWindow;
    switch (ItemView(e).kind()) {
    case entrykind::Expense:
        w.algebraicField.text = QStringLiteral("-");
        w.algebraicField.tint = w.sumField.tint = Tint::Expense;
        w.sumField.enabled = true;
        break;
    case entrykind::Income:
        w.algebraicField.text = QStringLiteral("+");
        w.algebraicField.tint = w.sumField.tint = Tint::Income;
        w.sumField.enabled = true;
        break;
    case entrykind::None:
        w.sumField.enabled = false;
        break;
    default:
        break;
    }
}

// The state is complete and announced before the raise signal, so the window comes to the front
// already showing the new mode.
void EntryWindowDisplay::raiseItemWindow(ItemWindowMode mode)
{
    m_itemWindow.mode = mode;
    updateTrackingViewAlpha();
    emit itemWindowChanged();
    emit itemWindowRaised();
}

// Raising does not reset the drawers, so they are closed here to keep them from reappearing next
// time.
void EntryWindowDisplay::orderOutItemWindow()
{
    m_itemWindow.mode = ItemWindowMode::Closed;
    m_itemWindow.helpDrawerOpen = false;
    m_itemWindow.dateDrawerOpen = false;
    emit itemWindowChanged();
}

void EntryWindowDisplay::setItemHelpDrawerOpen(bool open)
{
    m_itemWindow.helpDrawerOpen = open;
    emit itemWindowChanged();
}

void EntryWindowDisplay::setDateDrawerOpen(bool open)
{
    m_itemWindow.dateDrawerOpen = open;
    emit itemWindowChanged();
}

// Flips nothing itself: it rereads the setting, which must already hold its new value.
void EntryWindowDisplay::toggleTrackingViewAlpha()
{
    updateTrackingViewAlpha();
    emit itemWindowChanged();
}

void EntryWindowDisplay::windowDidBecomeKey()
{
    updateTrackingViewAlpha();
    const SettingsStore& s = *m_settings;
    // Rates 1 to 3 fill segments 0 to 2. Reading them whenever the window becomes key picks up
    // rates changed in the settings meanwhile.
    m_itemWindow.taxSegmentLabels = {percentStringFromNumber(s.get(settingkeys::vatRate(1))),
                                     percentStringFromNumber(s.get(settingkeys::vatRate(2))),
                                     percentStringFromNumber(s.get(settingkeys::vatRate(3)))};
    emit itemWindowChanged();
}

// Both buttons start hidden. Until the first steps are done, cancel stays hidden and disabled
// together. No signal is sent here.
void EntryWindowDisplay::showNewEntryButtons()
{
    ItemWindowState& w = m_itemWindow;
    w.newButton.hidden = false;
    w.newButton.enabled = true;
    const bool offerCancel = m_settings->get(settingkeys::firstStepsDone);
    w.cancelButton.hidden = !offerCancel;
    w.cancelButton.enabled = offerCancel;
}

} // namespace selvano

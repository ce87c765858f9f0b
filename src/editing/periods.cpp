// Years and tabs (editing/periods.h).
#include "editing/periods.h"

#include "model/recordviews.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

namespace {

// A popup title of fewer than two characters counts as no choice.
bool isChoice(const QString& title)
{
    return title.size() >= 2;
}

// The key paths the popups show and set, through the list controllers.
QString yearTextPath() { return propertyPath(YearKeys::yearText()); }
QString tabTitlePath() { return propertyPath(ThelistKeys::title()); }

} // namespace

// Both controllers are kept as plain pointers and not deleted here, so they have to outlive this
// object.
Periods::Periods(const Services& services, ArrayController* years, ArrayController* tabs, QObject* parent)
    : QObject(parent), m_s(services), m_years(years), m_tabs(tabs)
{
}

Periods::~Periods() = default;

QString Periods::loc(const char* k) const
{
    // The key is itself the English text, so it can be shown as it is when there is no localizer.
    const QString text = QString::fromUtf8(k);
    return m_s.localizer ? m_s.localizer->text(text) : text;
}

int Periods::showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton)
{
    // cancelButton is a position in buttons: the delete questions list Delete, then Cancel, and
    // pass 1.
    return runWarning(m_s.alerts, title, message, buttons, cancelButton);
}

void Periods::showError(const QString& message, const QString& button)
{
    showAlert(loc("Error!"), message, {button}, kNoCancelButton);
}

// ---- years ----------------------------------------------------------------------------

void Periods::addYear()
{
    SettingsStore& s = *m_s.settings;
    // Both guide settings are written before the year is made, so they keep their new values even
    // when add() fails below.
    s.set(settingkeys::firstStepsImage, 3);
    s.set(settingkeys::firstYearSet, true);

    refreshYearFiles();
    s.set(settingkeys::selectedYearPane, 0);
    m_yearWindow.visible = true;
    // The counter lets PeriodWindow tell a new request from an unchanged state: visible may
    // already be true, and the window must still come to the front.
    ++m_yearWindow.broughtToFront;
    emit yearWindowChanged();

    // The window is announced first and the year made after it, so a failed add() has to take the
    // window back with a second signal.
    if (!m_years->add()) {
        // No current client to hold the year: nothing was made, so nothing to describe.
        m_yearWindow.visible = false;
        emit yearWindowChanged();
        m_s.alerts->beep();
        return;
    }
    m_years->rearrangeObjects();

    // Reached only when the year exists. showYearHelp() sends its own signal, so the window hears
    // of the drawer separately.
    if (s.get(settingkeys::alwaysShowYearHelpDrawer))
        showYearHelp();
}

void Periods::editYear()
{
    // Runs before the selection check, so the refresh is counted and signalled even when the
    // method then ends with a beep.
    refreshYearFiles();
    if (!m_years->hasSelection()) {
        m_s.alerts->beep();
        return;
    }
    SettingsStore& s = *m_s.settings;
    // The flag is set directly, not through showYearHelp(), so that the one signal at the end
    // covers drawer, visibility and counter together.
    if (s.get(settingkeys::alwaysShowYearHelpDrawer) && !m_yearWindow.drawerOpen)
        m_yearWindow.drawerOpen = true;
    s.set(settingkeys::selectedYearPane, 0);
    m_yearWindow.visible = true;
    ++m_yearWindow.broughtToFront;
    emit yearWindowChanged();
}

void Periods::closeYear()
{
    // With no year selected (the last one was deleted while the window was open)
    // there is nothing to choose for, so the window must not be held open.
    if (m_years->hasSelection() && !isChoice(yearPopUpTitle())) {
        showError(loc("Please select a year."), QStringLiteral("OK"));
        return;
    }
    // Only the visibility is reset. An open drawer stays marked open and is there again when the
    // window next appears.
    m_yearWindow.visible = false;
    emit yearWindowChanged();
}

void Periods::deleteYear()
{
    ArrayController* years = m_years;
    if (!years->hasSelection()) {
        m_s.alerts->beep();
        return;
    }
    // Anything but the default button, Delete, leaves the year in place.
    if (showAlert(loc("Delete Year"),
                  loc("Deleting years is permanent and cannot be undone. Do you really want to delete the selected year?"),
                  {loc("Delete"), loc("Cancel")}, 1) != kAlertDefault)
        return;
    // The index is looked up after the alert has been answered, and kNotFound ends the method
    // without deleting.
    const qsizetype index = years->selectionIndex();
    if (index != kNotFound)
        years->removeAtArrangedIndex(index);
}

QString Periods::yearPopUpTitle() const
{
    const RecordPtr year = m_years->selectedObject();
    // No selection and an empty year both give an empty string here; closeYear() therefore asks
    // hasSelection() first to tell them apart.
    return year ? year->valueForKeyPath(yearTextPath()).toString() : QString();
}

void Periods::chooseYear(const QString& title)
{
    ArrayController* years = m_years;
    // The title is stored unchecked; without a selection the choice is dropped silently.
    const qsizetype index = years->selectionIndex();
    if (index != kNotFound)
        years->setValue(index, yearTextPath(), Value::string(title));
}

void Periods::refreshYearFiles()
{
    ++m_yearWindow.fileRefreshes;
    emit changeYearFilesClicked();
}

void Periods::showYearHelp()
{
    if (m_yearWindow.drawerOpen)
        return;
    // The early return above keeps a repeated click from sending a change signal when nothing has
    // changed.
    m_yearWindow.drawerOpen = true;
    emit yearWindowChanged();
}

void Periods::closeYearHelp()
{
    if (!m_yearWindow.drawerOpen)
        return;
    m_yearWindow.drawerOpen = false;
    emit yearWindowChanged();
}

// ---- tabs -----------------------------------------------------------------------------

void Periods::addList()
{
    SettingsStore& s = *m_s.settings;
    // The guide moves on also when no tab can be made.
    s.set(settingkeys::firstTabSet, true);
    s.set(settingkeys::firstStepsImage, 4);

    // Checked before the tab window is touched, so this exit needs no signal to take it back. The
    // user gets an alert here, whereas a failed add() further down only beeps.
    if (!m_years->hasSelection()) {
        showError(loc("You need to open a year first."), loc("OK"));
        return;
    }

    refreshTabFiles();
    s.set(settingkeys::selectedTabPane, 0);
    m_tabWindow.visible = true;
    ++m_tabWindow.broughtToFront;
    emit tabWindowChanged();

    // A selected year does not guarantee a new tab. On failure the window, already announced as
    // visible, is withdrawn.
    if (!m_tabs->add()) {
        m_tabWindow.visible = false;
        emit tabWindowChanged();
        m_s.alerts->beep();
        return;
    }
    m_tabs->rearrangeObjects();

    if (s.get(settingkeys::alwaysShowTabHelpDrawer))
        showTabHelp();
}

void Periods::editList()
{
    refreshTabFiles();
    if (!m_tabs->hasSelection()) {
        m_s.alerts->beep();
        return;
    }
    SettingsStore& s = *m_s.settings;
    // As in editYear(), one signal below reports the drawer and the window together.
    if (s.get(settingkeys::alwaysShowTabHelpDrawer) && !m_tabWindow.drawerOpen)
        m_tabWindow.drawerOpen = true;
    s.set(settingkeys::selectedTabPane, 0);
    m_tabWindow.visible = true;
    ++m_tabWindow.broughtToFront;
    emit tabWindowChanged();
}

void Periods::closeList()
{
    // A tab titled "Mai" may close; an empty title or a single character keeps the window open.
    // Without a selected tab the title is not examined.
    if (m_tabs->hasSelection() && !isChoice(listPopUpTitle())) {
        showError(loc("Please select a time period."), QStringLiteral("OK"));
        return;
    }
    m_tabWindow.visible = false;
    emit tabWindowChanged();
}

void Periods::deleteList()
{
    ArrayController* tabs = m_tabs;
    if (!tabs->hasSelection()) {
        m_s.alerts->beep();
        return;
    }
    if (showAlert(loc("Delete Tab"),
                  loc("Deleting tabs is permanent and cannot be undone. Do you really want to delete the selected tab?"),
                  {loc("Delete"), loc("Cancel")}, 1) != kAlertDefault)
        return;
    // Looked up after the answer, as in deleteYear(), so no index from before the alert is used.
    const qsizetype index = tabs->selectionIndex();
    if (index != kNotFound)
        tabs->removeAtArrangedIndex(index);
}

QString Periods::listPopUpTitle() const
{
    const RecordPtr tab = m_tabs->selectedObject();
    return tab ? tab->valueForKeyPath(tabTitlePath()).toString() : QString();
}

void Periods::choosePeriod(const QString& title)
{
    ArrayController* tabs = m_tabs;
    const qsizetype index = tabs->selectionIndex();
    // The text must stay exactly as periodNames() spells it, because periodCode() finds a code by
    // exact match.
    if (index != kNotFound)
        tabs->setValue(index, tabTitlePath(), Value::string(title));
}

void Periods::refreshTabFiles()
{
    // The count keeps a record in the window state of how often a refresh was asked for; the
    // signal is what makes listeners act.
    ++m_tabWindow.fileRefreshes;
    emit changeFilesClicked();
}

void Periods::showTabHelp()
{
    if (m_tabWindow.drawerOpen)
        return;
    m_tabWindow.drawerOpen = true;
    emit tabWindowChanged();
}

void Periods::closeTabHelp()
{
    if (!m_tabWindow.drawerOpen)
        return;
    m_tabWindow.drawerOpen = false;
    emit tabWindowChanged();
}

} // namespace selvano

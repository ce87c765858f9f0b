// Years and tabs: adding, editing, closing and deleting them with their two
// windows, the year and tab steps of the first-steps guide, and the period
// figures of the selected tab.
#include "editing/addcontroller.h"

#include "platform/alerts.h"
#include "platform/settings.h"

namespace selvano {

namespace {

// A popup title of fewer than two characters counts as no choice.
bool isChoice(const QString& title)
{
    // A null or empty title has size 0 and fails, as does "A", while "Q1" passes. closeYear and
    // closeList hold their window open on this test.
    return title.size() >= 2;
}

// These key paths reach through the record's nested properties. Each path serves both the getter
// and the setter of its title, so the two must stay the same.
const QString kDateValue = QStringLiteral("properties.dateValue");
const QString kTitle = QStringLiteral("properties.title");

} // namespace

// ---- years ----------------------------------------------------------------------------

void AddController::addYear()
{
    // The guide settings are written before the year is tried, so the guide moves on even when
    // add() fails below.
    SettingsStore& s = *m_s.settings;
    s.setInteger(QStringLiteral("jaImage"), 3);
    s.setBool(QStringLiteral("firstYearSet"), true);

    // The file refresh and the window come before the new record. If add() then fails, the window
    // has already been announced as visible and must be taken back.
    refreshYearFiles();
    s.setInteger(QStringLiteral("prefsSelectedYearTabTag"), 0);
    m_yearWindow.visible = true;
    // A counter rather than a flag: it changes on every request, so a request to come forward
    // shows even when visible was true already.
    ++m_yearWindow.broughtToFront;
    emit yearWindowChanged();

    if (!m_ctl.yearController->add()) {
        // No current client to hold the year: nothing was made, so nothing to describe.
        m_yearWindow.visible = false;
        // A second signal is needed because the first one announced the window as shown.
        emit yearWindowChanged();
        m_s.alerts->beep();
        return;
    }
    // Puts the new year at the place its sort order gives it.
    m_ctl.yearController->rearrangeObjects();

    if (s.boolValue(QStringLiteral("prefsAlwaysShowYearHelpDawer")))
        showYearHelp();
}

void AddController::editYear()
{
    // The refresh goes out before the selection is checked, so it happens even when the call ends
    // in a beep.
    refreshYearFiles();
    if (!m_ctl.yearController->hasSelection()) {
        m_s.alerts->beep();
        return;
    }
    SettingsStore& s = *m_s.settings;
    // The drawer is set directly and not through showYearHelp(), so the one yearWindowChanged()
    // below covers drawer, visibility and front count together.
    if (s.boolValue(QStringLiteral("prefsAlwaysShowYearHelpDawer")) && !m_yearWindow.drawerOpen)
        m_yearWindow.drawerOpen = true;
    s.setInteger(QStringLiteral("prefsSelectedYearTabTag"), 0);
    m_yearWindow.visible = true;
    ++m_yearWindow.broughtToFront;
    emit yearWindowChanged();
}

void AddController::closeYear()
{
    // With no year selected (the last one was deleted while the window was open)
    // there is nothing to choose for, so the window must not be held open.
    if (m_ctl.yearController->hasSelection() && !isChoice(yearPopUpTitle())) {
        // Returning here leaves visible untouched, so the window stays until chooseYear() has
        // stored a title of two or more characters.
        showError(loc("Please select a year."), QStringLiteral("OK"));
        return;
    }
    m_yearWindow.visible = false;
    emit yearWindowChanged();
}

void AddController::deleteYear()
{
    ArrayController* years = m_ctl.yearController;
    if (!years->hasSelection()) {
        m_s.alerts->beep();
        return;
    }
    // Any answer other than kAlertDefault keeps the year.
    if (showAlert(loc("Delete Year"),
                  loc("Deleting years is permanent and cannot be undone. Do you really want to delete the selected year?"),
                  {loc("Delete"), loc("Cancel")}, 1) != kAlertDefault)
        return;
    // The index is read after the alert has been answered, so the removal goes by the selection as
    // it stands then, and kNotFound removes nothing.
    const qsizetype index = years->selectionIndex();
    if (index != kNotFound)
        years->removeAtArrangedIndex(index);
}

QString AddController::yearPopUpTitle() const
{
    // An empty text can mean no year or a year without a value. closeYear() therefore asks
    // hasSelection() first.
    const RecordPtr year = m_ctl.yearController->selectedObject();
    return year ? year->valueForKeyPath(kDateValue).toString() : QString();
}

void AddController::chooseYear(const QString& title)
{
    // The title is stored through the controller by arranged index, without any check of its
    // length; closeYear() does that check later. With no selection the choice is dropped.
    ArrayController* years = m_ctl.yearController;
    const qsizetype index = years->selectionIndex();
    if (index != kNotFound)
        years->setValue(index, kDateValue, Value::string(title));
}

void AddController::refreshYearFiles()
{
    // Counted before the signal, so a directly connected slot already reads the new number.
    ++m_yearWindow.fileRefreshes;
    emit changeYearFilesClicked();
}

void AddController::showYearHelp()
{
    // Opening an open drawer emits nothing, so listeners hear of real changes only.
    if (m_yearWindow.drawerOpen)
        return;
    m_yearWindow.drawerOpen = true;
    emit yearWindowChanged();
}

void AddController::closeYearHelp()
{
    if (!m_yearWindow.drawerOpen)
        return;
    m_yearWindow.drawerOpen = false;
    emit yearWindowChanged();
}

// ---- tabs -----------------------------------------------------------------------------

void AddController::addList()
{
    SettingsStore& s = *m_s.settings;
    // The guide moves on also when no tab can be made.
    s.setBool(QStringLiteral("firstListSet"), true);
    s.setInteger(QStringLiteral("jaImage"), 4);

    // A tab needs a selected year. This is checked before the window state is touched, so there is
    // nothing to take back here, unlike the failure of add() below.
    if (!m_ctl.yearController->hasSelection()) {
        showError(loc("You need to open a year first."), loc("OK"));
        return;
    }

    refreshTabFiles();
    s.setInteger(QStringLiteral("prefsSelectedTabTabTag"), 0);
    m_tabWindow.visible = true;
    ++m_tabWindow.broughtToFront;
    emit tabWindowChanged();

    // Even with a year selected add() can return nothing; the window announced above is then
    // hidden again with a second signal.
    if (!m_ctl.listController->add()) {
        m_tabWindow.visible = false;
        emit tabWindowChanged();
        m_s.alerts->beep();
        return;
    }
    m_ctl.listController->rearrangeObjects();

    if (s.boolValue(QStringLiteral("prefsAlwaysShowTabHelpDawer")))
        showTabHelp();
}

void AddController::editList()
{
    refreshTabFiles();
    if (!m_ctl.listController->hasSelection()) {
        m_s.alerts->beep();
        return;
    }
    SettingsStore& s = *m_s.settings;
    // Set without showTabHelp(), so that the single tabWindowChanged() below reports the whole new
    // state.
    if (s.boolValue(QStringLiteral("prefsAlwaysShowTabHelpDawer")) && !m_tabWindow.drawerOpen)
        m_tabWindow.drawerOpen = true;
    s.setInteger(QStringLiteral("prefsSelectedTabTabTag"), 0);
    m_tabWindow.visible = true;
    ++m_tabWindow.broughtToFront;
    emit tabWindowChanged();
}

void AddController::closeList()
{
    // With no tab selected listPopUpTitle() is empty too, so without the hasSelection() test the
    // window could not be closed.
    if (m_ctl.listController->hasSelection() && !isChoice(listPopUpTitle())) {
        showError(loc("Please select a time period."), QStringLiteral("OK"));
        return;
    }
    m_tabWindow.visible = false;
    emit tabWindowChanged();
}

void AddController::deleteList()
{
    ArrayController* tabs = m_ctl.listController;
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

QString AddController::listPopUpTitle() const
{
    const RecordPtr tab = m_ctl.listController->selectedObject();
    return tab ? tab->valueForKeyPath(kTitle).toString() : QString();
}

void AddController::choosePeriod(const QString& title)
{
    // Takes any title, even an empty one; closeList() is where a title that is too short is
    // refused.
    ArrayController* tabs = m_ctl.listController;
    const qsizetype index = tabs->selectionIndex();
    if (index != kNotFound)
        tabs->setValue(index, kTitle, Value::string(title));
}

void AddController::refreshTabFiles()
{
    ++m_tabWindow.fileRefreshes;
    emit changeFilesClicked();
}

void AddController::showTabHelp()
{
    if (m_tabWindow.drawerOpen)
        return;
    m_tabWindow.drawerOpen = true;
    emit tabWindowChanged();
}

void AddController::closeTabHelp()
{
    if (!m_tabWindow.drawerOpen)
        return;
    m_tabWindow.drawerOpen = false;
    emit tabWindowChanged();
}

} // namespace selvano

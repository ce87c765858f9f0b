// The main window's sheets and the welcome sheet (editing/mainwindowsheets.h).
#include "editing/mainwindowsheets.h"

#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QPointer>

namespace selvano {

namespace {

const QString kWelcomeSheet = QStringLiteral("welcomeWindow");

} // namespace

MainWindowSheets::MainWindowSheets(const Services& services, QObject* parent) : QObject(parent), m_s(services)
{
    // welcomeSheetChanged is derived from sheetChanged, so beginning and ending the welcome sheet
    // both report it without emitting it themselves.
    connect(this, &MainWindowSheets::sheetChanged, this, [this](const QString& sheet) {
        if (sheet == kWelcomeSheet)
            emit welcomeSheetChanged();
    });
}

MainWindowSheets::~MainWindowSheets() = default;

void MainWindowSheets::beginSheet(const QString& sheet)
{
    if (m_shownSheets.contains(sheet))
        return;
    // The set changes before the signal goes out, so a slot that asks isSheetShown() gets the new
    // state.
    m_shownSheets.insert(sheet);
    emit sheetChanged(sheet);
}

void MainWindowSheets::didEndSheet(const QString& sheet, int, const void*)
{
    // Ending a sheet that is not shown is silent, which lets quitApp() close the welcome sheet
    // without asking first.
    if (!m_shownSheets.remove(sheet))
        return;
    emit sheetChanged(sheet);
}

void MainWindowSheets::scheduleWelcome()
{
    if (m_welcomeScheduled)
        return;
    m_welcomeScheduled = true;
    // The object may be destroyed within the 0.4 s; the guarded pointer is then null and the call
    // does nothing.
    QPointer<MainWindowSheets> self(this);
    m_s.scheduler->performAfterDelay(0.4, [self] {
        if (self)
            self->showWelcome();
    });
}

bool MainWindowSheets::isWelcomeDue() const
{
    const SettingsStore& s = *m_s.settings;
    // Either setting, when true, holds the sheet back, alwaysShowWelcomeSheet included.
    return !s.get(settingkeys::alwaysShowWelcomeSheet) && !s.get(settingkeys::handOverPending);
}

void MainWindowSheets::showWelcome()
{
    if (isWelcomeDue())
        beginSheet(kWelcomeSheet);
    // Set whether or not the sheet was due.
    m_s.settings->set(settingkeys::windowAllowed, true);
}

void MainWindowSheets::closeWelcomeSheet()
{
    didEndSheet(kWelcomeSheet);
}

bool MainWindowSheets::isWelcomeSheetShown() const
{
    return isSheetShown(kWelcomeSheet);
}

void MainWindowSheets::quitApp()
{
    closeWelcomeSheet();
    if (m_quitHandler)
        m_quitHandler();
}

} // namespace selvano

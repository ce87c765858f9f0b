#pragma once
// The sheets on the main window: the welcome sheet ("welcomeWindow"), the tab
// printout and the tab export, each named by its window's object name. A
// sheet's window shows while the sheet is begun and follows sheetChanged().
// didEndSheet is the one end handler of them all: it orders the sheet out;
// return code and context are not used.
#include "platform/services.h"

#include <QObject>
#include <QSet>

#include <functional>

namespace selvano {

class MainWindowSheets : public QObject {
    Q_OBJECT
public:
    explicit MainWindowSheets(const Services& services, QObject* parent = nullptr);
    ~MainWindowSheets() override;

    void beginSheet(const QString& sheet);
    void didEndSheet(const QString& sheet, int returnCode = 0, const void* contextInfo = nullptr);
    bool isSheetShown(const QString& sheet) const { return m_shownSheets.contains(sheet); }

    // Start-up: the welcome sheet 0.4 s later.
    void scheduleWelcome();
    // The welcome sheet, unless the settings say otherwise; the main window is allowed from now on.
    void showWelcome();
    // Whether showWelcome() would show the sheet if it ran now.
    bool isWelcomeDue() const;
    void closeWelcomeSheet();
    void quitApp();
    bool isWelcomeSheetShown() const;
    // How quitApp() ends the program.
    void setQuitHandler(std::function<void()> quit) { m_quitHandler = std::move(quit); }

signals:
    void sheetChanged(const QString& sheet);
    void welcomeSheetChanged();

private:
    Services m_s;
    QSet<QString> m_shownSheets;
    std::function<void()> m_quitHandler;
    bool m_welcomeScheduled = false;
};

} // namespace selvano

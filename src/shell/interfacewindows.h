#pragma once
// The windows around the main window, as Qt widgets: the welcome window (welcome
// view and set-up assistant), the four help panels run as sheets, the help and
// documentation windows and the preferences window. Their buttons call the
// interface controller. A sheet is a window-modal dialog on the main window.
#include "shell/guicontroller.h"
#include "shell/preferenceswindow.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <vector>

class QDialog;
class QTableView;
class QWidget;

namespace selvano {

class ImageLibrary;
class Localizer;
class SettingsStore;

class QtInterfaceWindows : public QObject, public InterfaceWindows {
    Q_OBJECT
public:
    // The windows are children of mainWindow and go with it; the preferences
    // window is a window of its own and goes with this object. It works with
    // what `prefs` gives; the short form gives it the settings and texts only
    // (its lists and client commands then stay empty).
    QtInterfaceWindows(QWidget* mainWindow, GUIController* controller, const PreferencesWindow::Context& prefs,
                       QObject* parent = nullptr);
    QtInterfaceWindows(QWidget* mainWindow, GUIController* controller, SettingsStore* settings,
                       const Localizer* localizer, QObject* parent = nullptr);
    ~QtInterfaceWindows() override;

    QWidget* window(InterfaceWindow window) const;
    QDialog* sheet(InterfaceSheet sheet) const;
    // The welcome window is made the first time it or one of its parts is asked for.
    QWidget* welcomeView() const;
    QWidget* assiView() const;
    // The preferences window, made the first time it is asked for (it is opened, or a feature
    // wires to it outside whenPreferencesBuilt).
    PreferencesWindow* preferences() const;
    PreferencesWindow* preferencesIfBuilt() const { return m_prefs; }
    // Runs `wire` with the preferences window once it is made (at once when it is).
    void whenPreferencesBuilt(std::function<void(PreferencesWindow*)> wire);
    // The set-up assistant's quick-add tables of the current client's accounts
    // and categories ("accountsTableSetup", "groupsTableSetup"); their "+"
    // buttons emit addAccountSetupClicked and addGroupSetupClicked.
    QTableView* accountsTableSetup() const;
    QTableView* groupsTableSetup() const;

    // The welcome window is also the start-up's welcome sheet (the entry
    // editor's "welcomeWindow"). While it runs as that sheet, its Close button,
    // Escape and the close box call `close` and its Quit button `quit`; the
    // entry editor then ends it with showStartupSheet(false).
    void setStartupSheetHandlers(std::function<void()> close, std::function<void()> quit);
    void showStartupSheet(bool shown);
    // Does ahead what showing the start-up sheet takes before it is on the screen (styles, fonts,
    // layout, its window), so that it shows at once when due: the start calls it while the
    // database is still being read. Shows nothing.
    void prepareStartupSheet();
    bool isStartupSheetShown() const { return m_startupShown; }
    bool isSheetRunning(InterfaceSheet sheet) const { return m_running.contains(int(sheet)); }

signals:
    void addAccountSetupClicked();
    void addGroupSetupClicked();

public:

    void centre(InterfaceWindow window) override;
    bool isVisible(InterfaceWindow window) const override;
    void orderOut(InterfaceWindow window) override;
    void makeKeyAndOrderFront(InterfaceWindow window) override;
    void showWelcomeContent(WelcomeContent content, bool fitFrame) override;
    void beginSheet(InterfaceSheet sheet, std::function<void(int)> didEnd) override;
    void endSheet(InterfaceSheet sheet) override;
    void orderOutSheet(InterfaceSheet sheet) override;
    bool isHelpDrawerClosed() const override;
    void openHelpDrawer() override;

private:
    QString text(const QString& key) const;
    QDialog* makePanel(const QString& name, const QString& titleKey, const QString& textKey,
                       void (InterfaceSheets::*close)());
    QWidget* makeTextWindow(const QString& name, const QString& titleKey, const QString& textKey);
    // The help or documentation window and the panels, made at the first call.
    QWidget* textWindow(InterfaceWindow which) const;
    QDialog* panel(InterfaceSheet which) const;
    // A window not made yet is not visible and has nothing to order out.
    QWidget* madeWindow(InterfaceWindow which) const;
    // The welcome window, made at the first call.
    QDialog* welcome() const;
    void buildWelcomeWindow();
    void sheetFinished(InterfaceSheet sheet);

    QPointer<QWidget> m_main;
    GUIController* m_controller;
    const Localizer* m_localizer;
    mutable QPointer<QWidget> m_help;
    mutable QPointer<QWidget> m_docs;
    mutable bool m_helpBuilt = false;
    mutable bool m_docsBuilt = false;
    QPointer<QDialog> m_welcome;
    mutable bool m_welcomeBuilt = false;
    QPointer<QWidget> m_welcomeView;
    QPointer<QWidget> m_assiView;
    mutable QPointer<PreferencesWindow> m_prefs;
    PreferencesWindow::Context m_prefsContext;
    mutable bool m_prefsBuilt = false;
    mutable std::vector<std::function<void(PreferencesWindow*)>> m_whenPrefsBuilt;
    mutable QHash<int, QPointer<QDialog>> m_panels;
    mutable QSet<int> m_panelsBuilt;
    QHash<int, std::function<void(int)>> m_running;
    // ---- the start-up's welcome sheet and the assistant's tables ----
    void closeWelcomeView();
    SettingsStore* m_settings = nullptr;
    SharedControllers m_ctl;
    QTableView* m_accountsSetup = nullptr; // children of the welcome window
    QTableView* m_groupsSetup = nullptr;
    QPointer<QWidget> m_quitButton;
    std::function<void()> m_startupClose;
    std::function<void()> m_startupQuit;
    bool m_startupShown = false;
};

} // namespace selvano

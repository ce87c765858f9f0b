#pragma once
// The interface controller: looks after the main window's surroundings.
//  - the first start: centres the main, documentation and help windows and
//    writes the first-start settings (VAT rates with their titles, seeds of
//    currency and taxation kind) once;
//  - the welcome window: welcome view or set-up assistant; finishing the
//    assistant records `isSetupDone` and moves the first-steps guide on;
//  - four panels run as sheets on the main window;
//  - the help and documentation windows, the preferences window, web links.
// The windows are reached through InterfaceWindows, so the controller runs
// headless in tests; QtInterfaceWindows (interfacewindows.h) is the real one.
#include "platform/services.h"

#include <QObject>
#include <QUrl>

#include <functional>

namespace selvano {

enum class InterfaceWindow { Main, Help, Docs, Welcome, Prefs };
// What can run as a sheet on the main window.
enum class InterfaceSheet { First, Assi, Account, Entry, Welcome };
enum class WelcomeContent { Welcome, Assistant };

class InterfaceWindows {
public:
    virtual ~InterfaceWindows() = default;
    virtual void centre(InterfaceWindow window) = 0;
    virtual bool isVisible(InterfaceWindow window) const = 0;
    virtual void orderOut(InterfaceWindow window) = 0;
    virtual void makeKeyAndOrderFront(InterfaceWindow window) = 0;
    // The welcome window shows one of its two views and hides the other; with
    // fitFrame its content first takes the size of the view shown.
    virtual void showWelcomeContent(WelcomeContent content, bool fitFrame) = 0;
    // Runs the sheet on the main window; didEnd is called once when it ends,
    // through endSheet or through the user closing it.
    virtual void beginSheet(InterfaceSheet sheet, std::function<void(int returnCode)> didEnd) = 0;
    // Ends a running sheet (nothing when it is not running).
    virtual void endSheet(InterfaceSheet sheet) = 0;
    virtual void orderOutSheet(InterfaceSheet sheet) = 0;
    // The preferences window's help drawer.
    virtual bool isHelpDrawerClosed() const = 0;
    virtual void openHelpDrawer() = 0;
};

class GUIController : public QObject {
    Q_OBJECT
public:
    explicit GUIController(const Services& services, QObject* parent = nullptr);

    void setWindows(InterfaceWindows* windows) { m_windows = windows; }

    // Once, when the windows exist: the first start, then the welcome view.
    void awakeFromNib();

    // The welcome window.
    void selectAssi();
    void finishAssi();
    void showWelcome();

    void toggleHelp();
    void toggleDocs();

    // The sheets. Closing and cancelling are the same; openSheet ends the entry panel.
    void openSheetFirst();
    void openSheetAssi();
    void openSheetAccount();
    void openSheetEntry();
    void closeSheetFirst();
    void cancelSheetFirst();
    void closeSheetAssi();
    void cancelSheetAssi();
    void closeSheetAccount();
    void cancelSheetAccount();
    void closeSheetEntry();
    void cancelSheetEntry();
    void openSheet();
    // The end handler of every sheet: orders it out.
    void didEndSheet(InterfaceSheet sheet, int returnCode);

    // The preferences window, centred, with its help drawer when the setting asks for it.
    void showPrefs();

    // The web links, opened in the browser; a page that cannot be opened is not reported.
    void openSupport();
    void openDravik();
    void openSelvano();
    void openPortofolio();
    void openACK();
    void openFeedback();
    void openTwitter();
    void openADN();

    struct WebLink {
        QString action; // "openSupport", ...
        QUrl url;
    };
    static const QList<WebLink>& webLinks();

private:
    void beginSheet(InterfaceSheet sheet);
    void endSheet(InterfaceSheet sheet);
    void toggle(InterfaceWindow window);
    void openLink(const QString& action);

    Services m_s;
    InterfaceWindows* m_windows = nullptr;
};

} // namespace selvano

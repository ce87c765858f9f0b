#pragma once
// The interface controller: looks after the main window's surroundings.
//  - the first start: centres the main, documentation and help windows and
//    writes the first-start settings (VAT rates with their titles, seeds of
//    currency and taxation kind) once;
//  - the welcome window: welcome view or set-up assistant; finishing the
//    assistant records `isSetupDone` and moves the first-steps guide on;
//  - the help and documentation windows, the preferences window, web links,
//    the About window.
// Its features, each reached through an accessor (gui.sheets().openSheetFirst()):
//   shell/interfacesheets.h   InterfaceSheets    the four help panels and the welcome window as sheets
//   shell/interfacepopovers.h InterfacePopovers  the shared popover and the search popover
// The windows are reached through InterfaceWindows, so the controller runs
// headless in tests; QtInterfaceWindows (interfacewindows.h) is the real one.
#include "platform/services.h"
#include "shell/interfacepopovers.h"
#include "shell/interfacesheets.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace selvano {

class AboutNIBController;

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

    void setWindows(InterfaceWindows* windows);

    InterfaceSheets& sheets() const { return *m_sheets; }
    InterfacePopovers& popovers() const { return *m_popovers; }

    // Once, when the windows exist: the first start, then the welcome view; from
    // then on CLOSEMULTIPOPOVERNF closes the shared popover.
    void awakeFromNib();

    // The welcome window.
    void selectAssi();
    void finishAssi();
    void showWelcome();

    void toggleHelp();
    void toggleDocs();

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

    // The About window: its controller is made on the first call and kept; the
    // window is centred and shown on every call.
    void showAbout();
    AboutNIBController* aboutNIBController() const;
    void setAboutNIBController(AboutNIBController* controller);

    struct WebLink {
        QString action; // "openSupport", ...
        QUrl url;
    };
    static const QList<WebLink>& webLinks();

private:
    void toggle(InterfaceWindow window);
    void openLink(const QString& action);

    Services m_s;
    InterfaceWindows* m_windows = nullptr;
    QPointer<AboutNIBController> m_aboutNIBController; // the About window, once asked for

    InterfaceSheets* m_sheets = nullptr;
    InterfacePopovers* m_popovers = nullptr;
};

} // namespace selvano

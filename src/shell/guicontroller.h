#pragma once
// The interface controller: looks after the main window's surroundings.
//  - the first start: centres the main, documentation and help windows and
//    writes the first-start settings (VAT rates with their titles, seeds of
//    currency and taxation kind) once;
//  - the welcome window: welcome view or set-up assistant; finishing the
//    assistant records `isSetupDone` and moves the first-steps guide on;
//  - four panels run as sheets on the main window;
//  - the help and documentation windows, the preferences window, web links;
//  - the shared popover of the small buttons of the entry, year, tab and VAT
//    pre-return windows, and the search popover with its button's icon.
// The windows are reached through InterfaceWindows, so the controller runs
// headless in tests; QtInterfaceWindows (interfacewindows.h) is the real one.
#include "platform/services.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace selvano {

class AboutNIBController;
class Popover;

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

    // ---- The shared popover and the search popover ---------------------------------
    //
    // The tags of the popover buttons are in platform/popover.h (popovertag).
    // The one popover all small buttons share, and the search popover.
    void setMultiPopover(Popover* popover) { m_multiPopover = popover; }
    void setSearchPopover(Popover* popover) { m_searchPopover = popover; }
    // The windows that own the views register them by tag; a null view removes the tag.
    void setPopoverView(int tag, QWidget* view);
    QWidget* popoverView(int tag) const { return m_popoverViews.value(tag); }

    // A popover button was clicked: shows the view of its tag at the button.
    // For the calculator SPLITACTIONNF goes out after the view is chosen and
    // before the popover shows. A tag without a view shows and posts nothing.
    void showMultiPopOver(int tag, QWidget* anchor);
    // What CLOSEMULTIPOPOVERNF does (observed from awakeFromNib on).
    void closeMultiPopover();

    // The search popover: its content, the button it opens at and the search field in it.
    void setSearchControls(QWidget* content, QWidget* searchButton, const QObject* searchField);
    void showSearchPopover();
    // A text field's text changed; only the search field counts: its button
    // shows "searchBlue" while the field holds text, else "searchTemplate".
    void controlTextDidChange(const QObject* field, const QString& text);
    const QString& searchButtonImage() const { return m_searchButtonImage; }

signals:
    void searchButtonImageChanged(const QString& imageName);

private:
    void beginSheet(InterfaceSheet sheet);
    void endSheet(InterfaceSheet sheet);
    void toggle(InterfaceWindow window);
    void openLink(const QString& action);

    Services m_s;
    InterfaceWindows* m_windows = nullptr;
    QPointer<AboutNIBController> m_aboutNIBController; // the About window, once asked for

    // The popovers.
    Popover* m_multiPopover = nullptr;
    Popover* m_searchPopover = nullptr;
    QHash<int, QPointer<QWidget>> m_popoverViews;
    QPointer<QWidget> m_searchContent;
    QPointer<QWidget> m_searchButton;
    QPointer<const QObject> m_searchField;
    QString m_searchButtonImage = QStringLiteral("searchTemplate");
    bool m_closeObserved = false;
};

} // namespace selvano

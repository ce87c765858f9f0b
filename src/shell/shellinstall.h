#pragma once
// The shell's part of the wiring, in two steps. buildMainWindow makes the main
// window with its menus and toolbar, the interface controller and the
// preferences window: the windows every library's installer connects to
// through the host it returns. installShell, called after the other libraries'
// installers, connects what crosses libraries at the shell: the main window's
// save and quit, the archive and import items of the File menu, the welcome
// sheet, the shared popover and the entry search, the set-up assistant's and
// the Templates pane's commands, the side view, the update check, the help
// and the feedback.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <memory>

class QObject;

namespace selvano {

class AppLifecycle;
class EntrySearchView;
class FeedbackController;
class GUIController;
class HelpCommands;
class ImageLibrary;
class MainWindow;
class MainWindowCommands;
class MainWindowHost;
class NewsletterSubscriptions;
class QtInterfaceWindows;
class QtPointerSource;
class QtPopover;
class SelvanoAppDelegate;
class ToolbarController;
class TrackingRegistry;
class WindowHost;
class WyUpdateChecker;
class iBookController;
struct EditingFeatures;
struct ImportFeatures;
struct ModelFeatures;
struct VatFeatures;

struct MainWindowFrame {
    MainWindowFrame();
    MainWindowFrame(MainWindowFrame&&) noexcept;
    MainWindowFrame& operator=(MainWindowFrame&&) noexcept;
    ~MainWindowFrame();

    MainWindow* window = nullptr;
    MainWindowCommands* commands = nullptr;
    ToolbarController* toolbar = nullptr;
    GUIController* gui = nullptr;
    QtInterfaceWindows* interfaceWindows = nullptr; // preferences
    // Where the libraries connect their commands.
    std::unique_ptr<MainWindowHost> host;
};

// When buildMainWindow makes the menus: at once, or when first used: the first time a library asks
// the host for a menu, or the composition root calls MainWindowHost::buildMenus (the program: after
// the entry editor's start-up wiring, which wants the window and its tables, not its menus).
enum class MenusMade { AtOnce, WhenFirstUsed };

// Makes the main window (the delegate's windows; every window and sheet fitted to its
// screen), its commands, toolbar and menus, the interface controller and the preferences
// window. QObjects other than the window are children of `owner`.
MainWindowFrame buildMainWindow(const Services& services, const SharedControllers& controllers,
                                SelvanoAppDelegate& delegate, const ImageLibrary* images, QObject* owner,
                                MenusMade menus = MenusMade::AtOnce);

struct ShellFeatures {
    ShellFeatures();
    ShellFeatures(ShellFeatures&&) noexcept;
    ShellFeatures& operator=(ShellFeatures&&) noexcept;
    ~ShellFeatures();

    QtPopover* multiPopover = nullptr;      // shared popover
    QtPopover* searchPopover = nullptr;     // shared popover
    EntrySearchView* entrySearch = nullptr; // shared popover
    WyUpdateChecker* updateChecker = nullptr; // update check
    std::unique_ptr<QtPointerSource> pointerSource; // side view
    TrackingRegistry* trackingRegistry = nullptr;   // side view
    HelpCommands* helpCommands = nullptr;           // help
    iBookController* manualController = nullptr;    // help
    FeedbackController* feedbackController = nullptr; // feedback
    NewsletterSubscriptions* newsletter = nullptr;    // feedback
};

// What the shell connects: the lower libraries' installed features are given to it.
struct ShellInputs {
    SelvanoAppDelegate* delegate = nullptr;
    AppLifecycle* lifecycle = nullptr; // quit from the main window and the welcome sheet
    const ImageLibrary* images = nullptr;
    ModelFeatures* model = nullptr;
    EditingFeatures* editing = nullptr;
    VatFeatures* vat = nullptr;
    ImportFeatures* imports = nullptr;
};

ShellFeatures installShell(const Services& services, const SharedControllers& controllers, MainWindowFrame& frame,
                           const ShellInputs& inputs, QObject* owner);

} // namespace selvano

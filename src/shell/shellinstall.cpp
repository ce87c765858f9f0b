#include "shell/shellinstall.h"

#include "editing/addcontroller.h"
#include "editing/editinginstall.h"
#include "editing/itemwindow.h"
#include "editing/lookupviews.h"
#include "editing/popoverviews.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
#include "import/importinstall.h"
#include "import/importmenu.h"
#include "import/moneymoneysheet.h"
#include "model/appdelegate.h"
#include "model/modelinstall.h"
#include "platform/images.h"
#include "platform/popover.h"
#include "platform/trackingarea.h"
#include "platform/windowing.h"
#include "shell/archivemenu.h"
#include "shell/entrysearch.h"
#include "shell/forwarders.h"
#include "shell/guicontroller.h"
#include "shell/helpcommands.h"
#include "shell/helpmenu.h"
#include "shell/ibookcontroller.h"
#include "shell/interfacewindows.h"
#include "shell/mainmenu.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/mainwindowhost.h"
#include "shell/preferenceswindow.h"
#include "shell/services/feedbackcontroller.h"
#include "shell/services/feedbackmenu.h"
#include "shell/services/newsletter.h"
#include "shell/trackingviewsidebar.h"
#include "shell/updatechecker.h"
#include "vat/vatinstall.h"
#include "vat/voranmeldungpopovers.h"
#include "vat/voranmeldungwindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace selvano {

MainWindowFrame::MainWindowFrame() = default;
MainWindowFrame::MainWindowFrame(MainWindowFrame&&) noexcept = default;
MainWindowFrame& MainWindowFrame::operator=(MainWindowFrame&&) noexcept = default;
MainWindowFrame::~MainWindowFrame() = default;

ShellFeatures::ShellFeatures() = default;
ShellFeatures::ShellFeatures(ShellFeatures&&) noexcept = default;
ShellFeatures& ShellFeatures::operator=(ShellFeatures&&) noexcept = default;
ShellFeatures::~ShellFeatures() = default;

MainWindowFrame buildMainWindow(const Services& services, const SharedControllers& controllers,
                                SelvanoAppDelegate& delegate, const ImageLibrary* images, QObject* owner,
                                MenusMade menus)
{
    MainWindowFrame f;
    f.window = new MainWindow(controllers, images, services.localizer, nullptr, menus == MenusMade::AtOnce);
    // Every window and sheet opens wholly on the main window's screen, shrunk to fit a small one.
    installWindowFitting(f.window);
    delegate.setWindows(f.window);

    // Main-window commands: forwarders, toolbar, menus and the interface controller.
    f.commands = new MainWindowCommands(services, owner);
    f.toolbar = new ToolbarController(services.settings, services.localizer, images, owner);
    f.gui = new GUIController(services, owner);
    // ---- preferences ----
    // The preferences window with its seven panes; the client delete sheet runs on it.
    f.interfaceWindows = new QtInterfaceWindows(
        f.window, f.gui,
        PreferencesWindow::Context{services.settings, services.localizer, images, services.alerts, controllers, &delegate},
        owner);
    // Made when first opened; the main window answers it as the delegate's preferences window then.
    MainWindow* const window = f.window;
    f.interfaceWindows->whenPreferencesBuilt([window](PreferencesWindow* prefs) { window->setPreferencesWindow(prefs); });
    // ---- end preferences ----
    f.gui->setWindows(f.interfaceWindows);
    f.host = std::make_unique<MainWindowHost>(f.window, f.interfaceWindows);
    // The menus (the menu bar's first use of the style's icons among them) and the toolbar's place.
    f.host->setMenuBuilder([window = f.window, commands = f.commands, gui = f.gui, toolbar = f.toolbar,
                            localizer = services.localizer] {
        installMainWindowCommands(*window, *commands, *gui, *toolbar, localizer);
    });
    if (menus == MenusMade::AtOnce)
        f.host->buildMenus();
    return f;
}

ShellFeatures installShell(const Services& services, const SharedControllers& controllers, MainWindowFrame& frame,
                           const ShellInputs& inputs, QObject* owner)
{
    ShellFeatures f;
    MainWindow* const window = frame.window;
    GUIController* const gui = frame.gui;
    QtInterfaceWindows* const interfaceWindows = frame.interfaceWindows;
    SelvanoAppDelegate* const delegate = inputs.delegate;
    AppLifecycle* const lifecycle = inputs.lifecycle;
    AddController* const add = inputs.editing->addController;
    const Localizer* const localizer = services.localizer;

    QObject::connect(window, &MainWindow::saveRequested, delegate, &SelvanoAppDelegate::save);
    QObject::connect(window, &MainWindow::quitRequested, owner, [lifecycle] { lifecycle->terminate(); });

    // ---- archives: File > Export and Import (client, database, year, tab, chart of accounts), the version-1 migration ----
    installArchiveCommands(*window, *inputs.model->archiveTransfer, *inputs.model->migration, localizer);
    // ---- end archives ----

    // ---- Entry editor's welcome sheet ----
    // The start-up's welcome sheet is the welcome window: its assistant button leads on to the set-up assistant.
    interfaceWindows->setStartupSheetHandlers([add] { add->sheets().closeWelcomeSheet(); }, [add] { add->sheets().quitApp(); });
    QObject::connect(&add->sheets(), &MainWindowSheets::welcomeSheetChanged, owner,
                     [interfaceWindows, add] { interfaceWindows->showStartupSheet(add->sheets().isWelcomeSheetShown()); });
    add->sheets().setQuitHandler([lifecycle] { lifecycle->terminate(); });

    // ---- Shared popover and amount calculator ----
    // One popover for the small buttons of the entry, year, tab and VAT pre-return windows;
    // each window's views are registered by their tags. The search popover at the title bar's search button.
    f.multiPopover = new QtPopover(window);
    f.searchPopover = new QtPopover(window);
    InterfacePopovers* const popovers = &gui->popovers();
    popovers->setMultiPopover(f.multiPopover);
    popovers->setSearchPopover(f.searchPopover);
    const auto registerPopoverViews = [popovers](const QHash<int, QWidget*>& views) {
        for (auto it = views.cbegin(); it != views.cend(); ++it)
            popovers->setPopoverView(it.key(), it.value());
    };
    // The entry window's and the pre-return window's buttons and views once each window is made
    // (when first opened): the entry window's settings, help, calculator and DATEV views and its
    // date, accounts, categories and templates views; the pre-return's settings, help, comment
    // and open items.
    inputs.editing->itemWindow.whenBuilt([registerPopoverViews, add, popovers](ItemWindow* itemWindow) {
        registerPopoverViews(makeEntryPopoverViews(add, itemWindow));
        registerPopoverViews(makeLookupPopoverViews(add, itemWindow));
        QObject::connect(itemWindow, &ItemWindow::popoverRequested, popovers, &InterfacePopovers::showMultiPopOver);
    });
    inputs.vat->voranmeldungWindow.whenBuilt([registerPopoverViews, add, popovers](VoranmeldungWindow* voranmeldungWindow) {
        registerPopoverViews(makeVoranmeldungPopoverViews(add, voranmeldungWindow));
        QObject::connect(voranmeldungWindow, &VoranmeldungWindow::popoverRequested, popovers,
                         &InterfacePopovers::showMultiPopOver);
    });
    registerPopoverViews(makePeriodPopoverViews(add, inputs.editing->yearWindow, inputs.editing->tabWindow));
    QObject::connect(inputs.editing->yearWindow, &PeriodWindow::popoverRequested, popovers, &InterfacePopovers::showMultiPopOver);
    QObject::connect(inputs.editing->tabWindow, &PeriodWindow::popoverRequested, popovers, &InterfacePopovers::showMultiPopOver);
    QObject::connect(&add->calculator(), &AmountCalculator::splitWindowEnded, popovers, &InterfacePopovers::closeMultiPopover);
    auto* const entrySearch = f.entrySearch =
        new EntrySearchView(window->itemsTable(), controllers.itemsController, localizer, window);
    entrySearch->hide();
    popovers->setSearchControls(entrySearch, window->searchViewButton(), entrySearch->searchField());
    QObject::connect(entrySearch->searchField(), &QLineEdit::textChanged, popovers,
                     [popovers, entrySearch](const QString& text) { popovers->controlTextDidChange(entrySearch->searchField(), text); });
    const ImageLibrary* const images = inputs.images;
    const auto showSearchImage = [window, images](const QString& name) {
        window->searchViewButton()->setIcon(images->icon(name));
    };
    QObject::connect(popovers, &InterfacePopovers::searchButtonImageChanged, window, showSearchImage);
    showSearchImage(popovers->searchButtonImage());
    // ---- end shared popover ----

    // ---- Templates and the set-up assistant ----
    // The assistant's "+" buttons add an account or category; a template made from an entry
    // brings the Templates pane forward.
    QObject::connect(interfaceWindows, &QtInterfaceWindows::addAccountSetupClicked, &add->templates(), &EntryTemplates::addAccountSetup);
    QObject::connect(interfaceWindows, &QtInterfaceWindows::addGroupSetupClicked, &add->templates(), &EntryTemplates::addGroupSetup);
    // It opens the preferences (made now if they are not yet) at the Templates pane.
    QObject::connect(&add->templates(), &EntryTemplates::selectTemplatesPrefsButtonClicked, interfaceWindows,
                     [interfaceWindows] {
                         if (PreferencesWindow* prefs = interfaceWindows->preferences())
                             prefs->selectTab4();
                     });
    // ---- end templates ----

    // ---- update check ----
    // "Check for Updates…" in the Help menu, the General pane's box of the check at
    // start-up (the checker's prefsButton); the start-up check runs with the program's start.
    auto* const updateChecker = f.updateChecker = new WyUpdateChecker(services, owner);
    installUpdateMenuItem(*window, *updateChecker, localizer);
    interfaceWindows->whenPreferencesBuilt([updateChecker](PreferencesWindow* prefs) {
        if (QCheckBox* box = prefs->generalPane().updateCheckBox()) {
            updateChecker->setPrefsButton(box);
            QObject::connect(box, &QCheckBox::clicked, updateChecker,
                             [updateChecker, box] { updateChecker->takeBoolFromObject(box); });
        }
    });
    // ---- end update check ----

    // ---- Side view: the main sum beside the tables, faint until the pointer comes near ----
    f.pointerSource = std::make_unique<QtPointerSource>();
    f.trackingRegistry = new TrackingRegistry(services.scheduler, f.pointerSource.get(), owner);
    window->installTrackingView(services.settings, services.scheduler, f.trackingRegistry);
    // The entry editor sets the side view's alpha when its setting changes; the fade then
    // goes on towards what the pointer asks for. The editor started before the side view was
    // made, so its alpha is taken once now as well.
    auto followTrackingViewAlpha = [window, add, last = -1.0]() mutable {
        const double alpha = add->entries().itemWindow().trackingViewAlpha;
        if (alpha == last || !window->trackingView())
            return;
        last = alpha;
        window->trackingView()->setOpacityDirectly(alpha);
    };
    QObject::connect(&add->entries(), &EntryEditing::itemWindowChanged, window, followTrackingViewAlpha);
    followTrackingViewAlpha();
    // ---- end side view ----

    // ---- import: the File menu's Import items (CSV, other programs' files, MoneyMoney) ----
    QMenu* const importMenu = window->fileMenu()->findChild<QMenu*>(QStringLiteral("archiveImportMenu"));
    installImportCommands(importMenu, inputs.imports->importController, localizer);
    installMoneyMoneyCommand(importMenu, inputs.imports->moneyMoneyImport, localizer);
    // ---- end import ----

    // ---- help ----
    // The Help menu's manual (PDF window and e-book), help pages, report label
    // texts and About window; the e-book reader is the setting's or the first found.
    f.helpCommands = new HelpCommands(services, owner);
    f.manualController = new iBookController(services, owner);
    installHelpCommands(*window, *f.helpCommands, *f.manualController, *gui, localizer);
    // ---- end help ----

    // ---- feedback ----
    // The feedback window (Help > Send Feedback…), the newsletter window (Help >
    // Newsletter…, the title bar's button) and the subscribe panel of the start-up.
    // The feedback window's manual button opens the e-book, as the Help menu's item does.
    f.feedbackController = new FeedbackController(services, owner);
    f.newsletter = new NewsletterSubscriptions(services, owner);
    installFeedbackCommands(*window, *f.feedbackController, *f.newsletter, localizer);
    HelpCommands* const help = f.helpCommands;
    f.feedbackController->setManualCommand([help] { help->showIBookWindow(); });
    // ---- end feedback ----
    return f;
}

} // namespace selvano

// Selvano: the composition root. Builds the services, the shared list
// controllers, the application delegate and the windows, connects them, runs
// each object's start-up and then the event loop. Quit, closing the main window
// and SIGTERM/SIGINT all take the same orderly way out, which saves.
#include "platform/numericlocale.h"
#include "editing/addcontroller.h"
#include "editing/entrylist.h"      // reorderable lists
#include "editing/listremoval.h"    // reorderable lists
#include "editing/lookupviews.h"    // templates
#include "editing/quickaddtables.h" // templates
#include "editing/reorderablelist.h" // reorderable lists
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
#include "editing/itemwindow.h"
#include "editing/attachmentviews.h" // entry attachment
#include "editing/periodfiles.h"     // tab and year files
#include "editing/periodfilesview.h" // tab and year files
#include "editing/entryattachment.h" // entry attachment
#include "platform/scanner.h"        // entry attachment
#include "editing/popoverviews.h"
#include "ledgers/cashbookwindow.h"
#include "ledgers/depreciationcontroller.h"
#include "ledgers/depreciationwindow.h"
#include "ledgers/inventorycontroller.h"
#include "ledgers/inventorywindow.h"
#include "ledgers/kassenbuchcontroller.h"
#include "export/exportwriters.h"
#include "export/tabexport.h"      // tab export
#include "export/tabexportsheet.h" // tab export
#include "import/csvimportsheet.h"    // import
#include "import/importcontroller.h"  // import
#include "import/importmenu.h"        // import
#include "import/moneymoneyimport.h"  // moneymoney
#include "import/moneymoneysheet.h"   // moneymoney
#include "import/billimportsheet.h"   // Bill import
#include "import/oldgtimport.h"       // older GrandTotal import
#include "import/oldgtimportsheet.h"  // older GrandTotal import
#include "import/grandtotalprosheet.h" // GrandTotal import
#include "model/appdelegate.h"
#include "model/archivetransfer.h" // archives
#include "model/chartsofaccounts.h" // charts of accounts
#include "model/migration.h"       // archives
#include "model/datafolders.h" // data folders and zip backups
#include "model/zipbackup.h"   // data folders and zip backups
#include "model/sharedcontrollers.h"
#include "platform/alerts.h"
#include "platform/databaselock.h" // one program per database
#include "platform/handover.h"      // hand-over files
#include "platform/settingkeys.h"
#include "platform/singleprogram.h" // hand-over files
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/network.h" // network service
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/popover.h"
#include "platform/settings.h"
#include "platform/settingsalerts.h"
#include "platform/trackingarea.h" // side view
#include "platform/windowing.h"
#include "platform/workspace.h"
#include "reports/journalcontroller.h"
#include "reports/journalwindow.h"
#include "reports/customreportoutputs.h"     // custom report outputs
#include "reports/reportswindow.h"           // custom reports
#include "reports/reportswindowcontroller.h" // custom reports
#include "reports/searchwindow.h"            // search and year overview
#include "reports/taxadviserbutton.h"        // tax-adviser folder
#include "reports/uebersicht.h"              // search and year overview
#include "reports/uebersichtwindow.h"        // search and year overview
#include "shell/archivemenu.h" // archives
#include "shell/entrysearch.h"
#include "shell/forwarders.h"
#include "shell/guicontroller.h"
#include "shell/helpcommands.h"    // help
#include "shell/helpmenu.h"        // help
#include "shell/ibookcontroller.h" // help
#include "shell/interfacewindows.h"
#include "shell/mainmenu.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/preferenceswindow.h" // reorderable lists
#include "shell/services/feedbackcontroller.h" // feedback
#include "shell/services/feedbackmenu.h"       // feedback
#include "shell/services/newsletter.h"         // feedback
#include "shell/trackingviewsidebar.h" // side view
#include "shell/updatechecker.h" // update check
#include "shell/weblinks.h" // custom reports, archives
#include "vat/previewwindow.h"
#include "vat/tabprintsheet.h"          // tab overview
#include "vat/taboverviewcontroller.h" // tab overview
#include "vat/vatcontroller.h"
#include "vat/voranmeldungpopovers.h"
#include "vat/voranmeldungwindow.h"
#include "vat/winston.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QAction>
#include <QCheckBox> // update check
#include <QLineEdit>
#include <QMenu>    // templates
#include <QMenuBar> // templates
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QPdfDocument>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>
#include <QToolButton>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace selvano;

#ifdef SELVANO_TEST_DRIVER
// A test build drives the running program through its windows (tests/support/programdriver.cpp).
void driveProgram();
#endif

namespace {

int g_signalFds[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalFds[0], &c, 1);
}

class Program : public QObject, public AppLifecycle {
public:
    Program()
        : paths(), scheduler(), alerts(&scheduler), panels(&scheduler), images(paths.resourcesFolder()),
          log(true)
    {
        settingsLoad = settings.load();
        services.settings = &settings;
        services.scheduler = &scheduler;
        services.notifications = &notifications;
        services.alerts = &alerts;
        services.panels = &panels;
        services.workspace = &workspace;
        services.clipboard = &clipboard;
        services.log = &log;
        services.localizer = &localizer;
        services.paths = &paths;
        // ---- network service ----
        // The one way to the maker's server (update check, feedback, newsletter).
        network = new QtNetworkService(&settings, this);
        services.network = network;
        // ---- end network service ----

        // ---- settings write failures ----
        // A settings file that cannot be written is told once, not at every retry.
        settingsWriteReporter = new SettingsWriteReporter(&settings, &alerts, &localizer, this);
        // ---- end settings write failures ----

        controllers = makeSharedControllers(this);
        delegate = new SelvanoAppDelegate(services, controllers, this);
        // The database is read and decoded meanwhile, while the windows are built; the start-up's
        // load takes it in its place.
        delegate->startReadingDatabase();
        window = new MainWindow(controllers, &images, &localizer);
        // Every window and sheet opens wholly on the main window's screen, shrunk to fit a small one.
        installWindowFitting(window);
        delegate->setWindows(window);
        delegate->setLifecycle(this);
        // A save archives and writes the database on a thread of its own: the window answers meanwhile.
        delegate->setSavesInBackground(true);
        // The controller of entries, years and tabs.
        addController = new AddController(services, controllers, this);

        // Main-window commands: forwarders, toolbar, menus and the interface controller.
        workspace.setLaunchCommand(kCalculatorIdentifier, calculatorLaunchCommand(settings));
        commands = new MainWindowCommands(services, this);
        toolbar = new ToolbarController(&settings, &localizer, &images, this);
        gui = new GUIController(services, this);
        // ---- preferences ----
        // The preferences window with its seven panes; the client delete sheet runs on it.
        interfaceWindows = new QtInterfaceWindows(
            window, gui, PreferencesWindow::Context{&settings, &localizer, &images, &alerts, controllers, delegate}, this);
        window->setPreferencesWindow(interfaceWindows->preferences());
        // ---- end preferences ----
        gui->setWindows(interfaceWindows);
        installMainWindowCommands(*window, *commands, *gui, *toolbar, &localizer);

        // Years and tabs: the toolbar's new-year and new-tab commands, double clicks on their rows.
        yearWindow = new YearWindow(addController, window);
        tabWindow = new TabWindow(addController, window);
        connect(window->hiddenButton(QStringLiteral("yearButton")), &QPushButton::clicked, addController, &AddController::addYear);
        connect(window->hiddenButton(QStringLiteral("listButton")), &QPushButton::clicked, addController, &AddController::addList);
        connect(window->yearsTable(), &QAbstractItemView::doubleClicked, addController, &AddController::editYear);
        connect(window->listsTable(), &QAbstractItemView::doubleClicked, addController, &AddController::editList);
        // Edit and delete a year or tab from its row's context menu.
        const auto rowAction = [this](QTableView* table, const char* name, const char* key, void (AddController::*command)()) {
            auto* action = new QAction(localizer.text(QString::fromLatin1(key)), table);
            action->setObjectName(QString::fromLatin1(name));
            connect(action, &QAction::triggered, addController, command);
            table->addAction(action);
            table->setContextMenuPolicy(Qt::ActionsContextMenu);
        };
        rowAction(window->yearsTable(), "editYearAction", "Edit Year…", &AddController::editYear);
        rowAction(window->yearsTable(), "deleteYearAction", "Delete Year…", &AddController::deleteYear);
        rowAction(window->listsTable(), "editTabAction", "Edit Tab…", &AddController::editList);
        rowAction(window->listsTable(), "deleteTabAction", "Delete Tab…", &AddController::deleteList);

        connect(window, &MainWindow::saveRequested, delegate, &SelvanoAppDelegate::save);
        connect(window, &MainWindow::quitRequested, this, [this] { terminate(); });
        // After every event: the first-steps picture and the colour of the main sum.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, delegate,
                &SelvanoAppDelegate::applicationDidUpdate);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                delegate->applicationDidBecomeActive();
        });

        // ---- VAT pre-return window and Winston hand-over ----
        configureWinstonLaunch(workspace, settings);
        vatController = new VatController(services, controllers, this);
        vatController->setAmountLocale(QLocale());
        // The letterhead that opens every report page: it opens the font element the
        // page head closes, and the reports' head carries company and tax number.
        vatController->setTabLetterhead(QStringLiteral("<font face=\"Lucida Grande\" size=\"2\">"));
        voranmeldungWindow = std::make_unique<VoranmeldungWindow>(vatController, &localizer, &images, &settings);
        connect(window->hiddenButton(QStringLiteral("voranmeldungButton")), &QPushButton::clicked, vatController,
                &VatController::openVoranmeldungsWindow);
        // ---- end VAT pre-return ----
        // ---- Tab overview: File > Print's printout sheet of the selected tab, its preview window ----
        tabOverview = new TabOverviewController(services, controllers, vatController, this);
        tabPreview = new PreviewWindow(window);
        tabPreview->setObjectName(QStringLiteral("tabPreviewWindow"));
        tabOverview->setPreview(tabPreview);
        tabPrintSheet = new TabPrintSheet(tabOverview, &localizer, window);
        connect(window->hiddenButton(QStringLiteral("printButton")), &QPushButton::clicked, tabOverview,
                &TabOverviewController::openTabJournalPrint);
        // ---- end Tab overview ----

        // ---- Export writers: entry-list CSV, Mac CSV, XML and the DATEV batch file ----
        // The tab and year export dispatchers call these writers; they show nothing themselves.
        exportWriters = new ExportWriters(services, controllers, this);
        // ---- end Export writers ----
        // ---- Tab export: File > Export's sheet of the current tab (hidden button "exportButton") ----
        tabExport = new TabExportController(services, controllers, exportWriters, tabOverview, this);
        tabExportSheet = new TabExportSheet(tabExport, &localizer, window);
        {
            QPushButton* exportButton = window->hiddenButton(QStringLiteral("exportButton"));
            connect(exportButton, &QPushButton::clicked, tabExport, &TabExportController::openTabJournalExport);
            // Disabled while the sheet is up, usable again once it ends.
            connect(tabExport, &TabExportController::exportButtonEnabledChanged, exportButton, &QPushButton::setEnabled);
        }
        // ---- end Tab export ----
        // ---- Annual reports: the report window, its preview window and the "Berichte" command ----
        journalController = new JournalController(services, controllers, this);
        journalPreview = new PreviewWindow(window);
        journalPreview->setObjectName(QStringLiteral("journalPreviewWindow"));
        journalController->setPreview(journalPreview, [preview = journalPreview] { preview->document()->close(); });
        journalController->setLetterhead([this] { return vatController->tabLetterhead(); });
        journalController->setExportWriters(exportWriters); // the year export
        journalWindow = new JournalWindow(journalController, &localizer, &settings, window);
        connect(window->hiddenButton(QStringLiteral("journalButton")), &QPushButton::clicked, journalController,
                &JournalController::openJournalWindow);
        // ---- end Annual reports ----
        // ---- Custom reports: the annual-report window's custom-report button, the gathering sheet, a window per opening ----
        customReportsButton = addCustomReportsButton(journalWindow, journalController, &localizer);
        installReportsProgressSheet(journalController, &localizer, window);
        journalController->setReportsWindowMaker([this](ReportsWindowController& reports) {
            auto* reportsWindow = new ReportsWindow(&reports, &localizer, &settings, window);
            reports.setWindow(reportsWindow);
            reports.setManualUrl(web::page(web::kMakerSite, QStringLiteral("/ibook/")));
            // ---- Custom report outputs: preview, print and workbook buttons, the window's preview panel ----
            installCustomReportOutputs(reportsWindow, &reports, &localizer);
            reports.setLetterhead([this] { return vatController->tabLetterhead(); });
            // ---- end Custom report outputs ----
        });
        // ---- end Custom reports ----
        // ---- Tax-adviser folder: the annual-report window's folder command and its indicator ----
        taxAdviserBox = addTaxAdviserButton(journalWindow, journalController, &localizer);
        journalController->setProgramSite(web::kProgramSite);
        // ---- end Tax-adviser folder ----
        // ---- Search and year overview: "Suche" over every entry, "Übersicht" of the selected year by month ----
        searchWindow = new SearchWindow(journalController, controllers.tempItemsController, &localizer, window);
        connect(window->hiddenButton(QStringLiteral("searchButton")), &QPushButton::clicked, journalController,
                &JournalController::openSearchSheet);
        uebersichtController = new UebersichtController(services, controllers, this);
        uebersichtWindow = new UebersichtWindow(uebersichtController, &localizer, window);
        connect(window->hiddenButton(QStringLiteral("uebersichtBuchButton")), &QPushButton::clicked,
                uebersichtController, &UebersichtController::generateUebersicht);
        // ---- end Search and year overview ----
        // ---- data folders and zip backups ----
        // The start-up's backup runs on a worker thread; the folder choices are the
        // preferences' Data pane commands (its choose buttons: setLibraryPath,
        // setBackupPath, setDocumentsPath).
        dataFolders = std::make_unique<DataFolders>(services);
        zipBackup = std::make_unique<ZipBackup>(services);
        delegate->setBackupRunner([this] { zipBackup->performBackup(*delegate); });
        if (PreferencesWindow* prefs = interfaceWindows->preferences()) {
            connect(prefs->command(QStringLiteral("setLibraryPath")), &QAction::triggered, this, [this] { dataFolders->setLibraryPath(); });
            connect(prefs->command(QStringLiteral("setBackupPath")), &QAction::triggered, this, [this] { dataFolders->setBackupPath(); });
            connect(prefs->command(QStringLiteral("setDocumentsPath")), &QAction::triggered, this, [this] { dataFolders->setDocumentsPath(); });
            QAction* useCustomLocation = prefs->command(QStringLiteral("useCustomLocation"));
            connect(useCustomLocation, &QAction::triggered, this,
                    [this, useCustomLocation] { dataFolders->setUseCustomLocation(useCustomLocation->data().toBool()); });
        }
        // ---- end data folders and zip backups ----
        // ---- archives: File > Export and Import (client, database, year, tab, chart of accounts), the version-1 migration ----
        archiveTransfer = new ArchiveTransfer(services, controllers, delegate, this);
        archiveTransfer->setWindow(window);
        migration = new Migration(services, controllers, this);
        migration->setWindow(window);
        migration->setHelpPage(web::page(web::kProgramGermanSite, QStringLiteral("/migration/")));
        installArchiveCommands(*window, *archiveTransfer, *migration, &localizer);
        // ---- end archives ----
        // ---- charts of accounts: the preferences' Accounts pane (shipped charts, chart CSV, the chart editor) ----
        configurePlanmacherLaunch(workspace, settings);
        chartsOfAccounts = new ChartsOfAccounts(services, controllers, delegate, this);
        if (PreferencesWindow* prefs = interfaceWindows->preferences()) {
            chartsOfAccounts->setWindow(prefs);
            const std::pair<const char*, void (ChartsOfAccounts::*)()> chartCommands[] = {
                {"loadCompleteAccounts", &ChartsOfAccounts::loadCompleteAccounts},
                {"loadDefaultAccounts", &ChartsOfAccounts::loadDefaultAccounts},
                {"loadMinimalAccounts", &ChartsOfAccounts::loadMinimalAccounts},
                {"importAccountsCSV", &ChartsOfAccounts::importAccountsCSV},
                {"exportAccountsCSV", &ChartsOfAccounts::exportAccountsCSV},
                {"runPlanmacher", &ChartsOfAccounts::runPlanmacher},
            };
            for (const auto& [name, command] : chartCommands)
                connect(prefs->command(QString::fromLatin1(name)), &QAction::triggered, chartsOfAccounts, command);
        }
        // ---- end charts of accounts ----

        installSignalHandlers();
        m_dismissTimer.setInterval(50);
        connect(&m_dismissTimer, &QTimer::timeout, this, [this] { dismissModalWindow(); });

        // ---- Entry editor: the new-entry command, double clicks on entries, the entry window, the welcome sheet.
        itemWindow = new ItemWindow(addController, window);
        // The start-up's welcome sheet is the welcome window: its assistant button leads on to the set-up assistant.
        interfaceWindows->setStartupSheetHandlers([this] { addController->closeWelcomeSheet(); },
                                                  [this] { addController->quitApp(); });
        connect(addController, &AddController::welcomeSheetChanged, this,
                [this] { interfaceWindows->showStartupSheet(addController->isWelcomeSheetShown()); });
        addController->setQuitHandler([this] { terminate(); });
        // Amounts are typed and shown in the user's locale.
        addController->setAmountLocale(QLocale().name());
        connect(window->hiddenButton(QStringLiteral("addItemButton")), &QPushButton::clicked, addController,
                &AddController::addItem);
        connect(window->itemsTable(), &QTableView::doubleClicked, addController, &AddController::editItem);

        // ---- entry attachment: the receipt area of the entry window, its info and scan popovers ----
        // Scans run SANE's scanimage (or the program in the setting "scannerProgram");
        // a scan waits in the support folder's "Scans" until it is attached.
        scanner = new SaneScanner(QDir(paths.supportFolder()).filePath(QStringLiteral("Scans")),
                                  scannerProgram(settings), this);
        entryAttachment = new MyObjectDatei(services, controllers, scanner, this);
        itemWindow->addAttachmentView(new EntryAttachmentView(entryAttachment, itemWindow));
        entryAttachment->awakeFromNib();
        // ---- end entry attachment ----

        // ---- tab and year files: the attached-files panes of the tab and year windows ----
        tabFiles = new MyObjectFile(services, makeFilesController(controllers.listController, this), this);
        yearFiles = new MyObjectFile(services, makeFilesController(controllers.yearController, this), this);
        tabWindow->setFilesView(new PeriodFilesView(tabFiles, tabWindow));
        yearWindow->setFilesView(new PeriodFilesView(yearFiles, yearWindow));
        connect(addController, &AddController::changeFilesClicked, tabFiles, &MyObjectFile::changePropertiesAction);
        connect(addController, &AddController::changeYearFilesClicked, yearFiles,
                &MyObjectFile::changePropertiesAction);
        tabFiles->awakeFromNib();
        yearFiles->awakeFromNib();
        // ---- end tab and year files ----

        // ---- Cash book: the toolbar's cash-book command, the cash-book window and its sheets, the entry window's button ----
        kassenbuch = new KassenbuchController(services, controllers, this);
        kassenbuch->setLetterhead([this] { return vatController->tabLetterhead(); });
        const auto entryField = [this](const char* name) {
            return [this, name] {
                const auto* field = itemWindow->findChild<QLineEdit*>(QString::fromLatin1(name));
                return field ? field->text() : QString();
            };
        };
        kassenbuch->setEntryWindowFields(
            {entryField("titleField"), entryField("receiptField"), [this] { return addController->itemWindow().accountField.text; }});
        cashBookWindow = new CashBookWindow(kassenbuch, itemWindow, window);
        itemWindow->addLedgerButton(makeCashBookButton(kassenbuch, itemWindow));
        connect(window->hiddenButton(QStringLiteral("kassenBuchButton")), &QPushButton::clicked, kassenbuch,
                &KassenbuchController::openKassenbuch);
        kassenbuch->awakeFromNib();
        // ---- end cash book ----

        // ---- Inventory: the menu's inventory command, the inventory window and its two sheets, the entry window's button ----
        inventoryController = new InventoryController(services, controllers, this);
        inventoryController->setLetterhead([this] { return vatController->tabLetterhead(); });
        inventoryWindow = new InventoryWindow(inventoryController, itemWindow, window);
        itemWindow->addLedgerButton(makeInventoryButton(inventoryController, itemWindow));
        connect(window->hiddenButton(QStringLiteral("inventoryButton")), &QPushButton::clicked, inventoryController,
                &InventoryController::showInventoryWindow);
        // ---- end inventory ----

        // ---- Shared popover and amount calculator ----
        // One popover for the small buttons of the entry, year, tab and VAT pre-return windows;
        // each window's views are registered by their tags. The search popover at the title bar's search button.
        multiPopover = new QtPopover(window);
        searchPopover = new QtPopover(window);
        gui->setMultiPopover(multiPopover);
        gui->setSearchPopover(searchPopover);
        const auto registerPopoverViews = [this](const QHash<int, QWidget*>& views) {
            for (auto it = views.cbegin(); it != views.cend(); ++it)
                gui->setPopoverView(it.key(), it.value());
        };
        registerPopoverViews(makeEntryPopoverViews(addController, itemWindow));
        registerPopoverViews(makePeriodPopoverViews(addController, yearWindow, tabWindow));
        registerPopoverViews(makeVoranmeldungPopoverViews(addController, voranmeldungWindow.get()));
        connect(itemWindow, &ItemWindow::popoverRequested, gui, &GUIController::showMultiPopOver);
        connect(yearWindow, &PeriodWindow::popoverRequested, gui, &GUIController::showMultiPopOver);
        connect(tabWindow, &PeriodWindow::popoverRequested, gui, &GUIController::showMultiPopOver);
        connect(voranmeldungWindow.get(), &VoranmeldungWindow::popoverRequested, gui, &GUIController::showMultiPopOver);
        connect(addController, &AddController::splitWindowEnded, gui, &GUIController::closeMultiPopover);
        entrySearch = new EntrySearchView(window->itemsTable(), controllers.itemsController, &localizer, window);
        entrySearch->hide();
        gui->setSearchControls(entrySearch, window->searchViewButton(), entrySearch->searchField());
        connect(entrySearch->searchField(), &QLineEdit::textChanged, gui,
                [this](const QString& text) { gui->controlTextDidChange(entrySearch->searchField(), text); });
        const auto showSearchImage = [this](const QString& name) { window->searchViewButton()->setIcon(images.icon(name)); };
        connect(gui, &GUIController::searchButtonImageChanged, window, showSearchImage);
        showSearchImage(gui->searchButtonImage());
        // ---- end shared popover ----
        // ---- Depreciation: the menu's depreciation command, the depreciation window and its add sheet, the entry window's button ----
        allowanceController = new AllowanceController(services, controllers, this);
        allowanceController->setEntryEditor(addController);
        allowanceController->setLetterhead([this] { return vatController->tabLetterhead(); });
        depreciationWindow = new DepreciationWindow(allowanceController, itemWindow, window);
        itemWindow->addLedgerButton(makeDepreciationButton(allowanceController, itemWindow));
        connect(window->hiddenButton(QStringLiteral("allowanceButton")), &QPushButton::clicked, allowanceController,
                &AllowanceController::openAllowanceWindow);
        // ---- end depreciation ----
        // ---- Reorderable lists, deleting entries, copying entries between tabs ----
        // Years, tabs and entries are reordered by dragging; an entry dropped on a
        // tab row is copied there; the toolbar's delete-entry command asks first.
        ReorderableList::install(window->yearsTable(), QStringLiteral("_YEAR"));
        entryLists = new EntryListController(services, controllers, this);
        entryLists->attachTabTable(window->listsTable());
        entryLists->attachEntriesTable(window->itemsTable());
        connect(window->hiddenButton(QStringLiteral("deleteItemButton")), &QPushButton::clicked, entryLists,
                &EntryListController::remove);
        // The preferences' clients, categories, accounts and templates tables; their
        // remove buttons ask before a category, account or template goes.
        PreferencesWindow* prefs = interfaceWindows->preferences();
        ReorderableList::install(prefs->clientsTable(), QStringLiteral("_CLIENT"));
        ReorderableList::install(prefs->groupsTable(), QStringLiteral("_GROUPS"));
        ReorderableList::install(prefs->accountsTable(), QStringLiteral("_ACCOUNT"));
        ReorderableList::install(prefs->templateTable(), QStringLiteral("_TEMPLATES"));
        listRemoval = new ListRemoval(services, controllers, this);
        connect(prefs->command(QStringLiteral("removeGroup")), &QAction::triggered, listRemoval, &ListRemoval::removeGroup);
        connect(prefs->command(QStringLiteral("removeAccount")), &QAction::triggered, listRemoval,
                &ListRemoval::removeAccount);
        connect(prefs->command(QStringLiteral("removeTemplate")), &QAction::triggered, listRemoval,
                &ListRemoval::removeTemplate);
        // ---- end reorderable lists ----
        // ---- Templates, quick-add rows, duplicating entries and the account lookup ----
        // The entry window's date, accounts, categories and templates views; the
        // preferences' quick-add buttons, whose new row opens for editing; a template
        // made from an entry brings the Templates pane forward; duplicate and
        // make-template in the entries table's context menu and the Entries menu.
        registerPopoverViews(makeLookupPopoverViews(addController, itemWindow));
        quickAddTables = new QuickAddTables(addController, this);
        quickAddTables->setTable(AddController::QuickAddTable::Accounts, prefs->accountsTable());
        quickAddTables->setTable(AddController::QuickAddTable::Groups, prefs->groupsTable());
        quickAddTables->setTable(AddController::QuickAddTable::Templates, prefs->templateTable());
        // The set-up assistant's accounts and categories.
        quickAddTables->setTable(AddController::QuickAddTable::AccountsSetup, interfaceWindows->accountsTableSetup());
        quickAddTables->setTable(AddController::QuickAddTable::GroupsSetup, interfaceWindows->groupsTableSetup());
        connect(interfaceWindows, &QtInterfaceWindows::addAccountSetupClicked, addController, &AddController::addAccountSetup);
        connect(interfaceWindows, &QtInterfaceWindows::addGroupSetupClicked, addController, &AddController::addGroupSetup);
        connect(prefs->command(QStringLiteral("addAccount")), &QAction::triggered, addController, &AddController::addAccount);
        connect(prefs->command(QStringLiteral("addGroup")), &QAction::triggered, addController, &AddController::addGroup);
        connect(prefs->command(QStringLiteral("addTemplate")), &QAction::triggered, addController, &AddController::addTemplate);
        connect(addController, &AddController::selectTemplatesPrefsButtonClicked, prefs, &PreferencesWindow::selectTab4);
        rowAction(window->itemsTable(), "duplicateItemAction", "Duplicate Entry", &AddController::duplicateItem);
        rowAction(window->itemsTable(), "makeTemplateAction", "Make Template from Entry", &AddController::makeTemplateFromItem);
        if (auto* entriesMenu = window->menuBar()->findChild<QMenu*>(QStringLiteral("entriesMenu"))) {
            // After "Delete Entry", before the separator above the calculator.
            const QList<QAction*> menuActions = entriesMenu->actions();
            QAction* before = nullptr;
            for (qsizetype i = 1; i < menuActions.size(); ++i)
                if (menuActions[i]->objectName() == QLatin1String("calculatorAction"))
                    before = menuActions[i - 1];
            for (const char* name : {"duplicateItemAction", "makeTemplateAction"})
                if (auto* action = window->itemsTable()->findChild<QAction*>(QString::fromLatin1(name)))
                    entriesMenu->insertAction(before, action);
        }
        // ---- end templates ----
        // ---- update check ----
        // "Check for Updates…" in the Help menu, the General pane's box of the check at
        // start-up (the checker's prefsButton); the start-up check runs in start().
        updateChecker = new WyUpdateChecker(services, this);
        installUpdateMenuItem(*window, *updateChecker, &localizer);
        if (PreferencesWindow* prefsWindow = interfaceWindows->preferences()) {
            if (QCheckBox* box = prefsWindow->updateCheckBox()) {
                updateChecker->setPrefsButton(box);
                connect(box, &QCheckBox::clicked, updateChecker, [this, box] { updateChecker->takeBoolFromObject(box); });
            }
        }
        // ---- end update check ----
        // ---- Side view: the main sum beside the tables, faint until the pointer comes near ----
        trackingRegistry = new TrackingRegistry(&scheduler, &pointerSource, this);
        window->installTrackingView(&settings, &scheduler, trackingRegistry);
        // The entry editor sets the side view's alpha when its setting changes; the fade then
        // goes on towards what the pointer asks for.
        connect(addController, &AddController::itemWindowChanged, window, [this] {
            const double alpha = addController->itemWindow().trackingViewAlpha;
            if (alpha == lastTrackingViewAlpha || !window->trackingView())
                return;
            lastTrackingViewAlpha = alpha;
            window->trackingView()->setOpacityDirectly(alpha);
        });
        // ---- end side view ----
        // ---- import ----
        // Entries from CSV files and the files of GrandTotal and Bill: the File menu's
        // Import items, the CSV sheet, the hidden buttons the hand-over files click
        // and the two import notifications.
        importController = new ImportController(services, controllers, this);
        importController->setWindow(window);
        csvImportSheet = new CsvImportSheet(importController, &localizer, window);
        connect(window->hiddenButton(QStringLiteral("gtImportButton")), &QPushButton::clicked, importController,
                &ImportController::gtImportButtonaction);
        connect(window->hiddenButton(QStringLiteral("billDicsButton")), &QPushButton::clicked, importController,
                &ImportController::createBillDicsAction);
        entryLists->setImportHooks([this] { importController->openProImportSheet(); },
                                   [this] { importController->createBillDics(); });
        installImportCommands(window->fileMenu()->findChild<QMenu*>(QStringLiteral("archiveImportMenu")),
                              importController, &localizer);
        // ---- end import ----
        // ---- moneymoney ----
        // File > Import > "Import MoneyMoney Transactions…", its preview sheet.
        moneyMoneyImport = new MoneyMoneyImport(*importController, this);
        moneyMoneySheet = new MoneyMoneySheet(moneyMoneyImport, &localizer, window);
        installMoneyMoneyCommand(window->fileMenu()->findChild<QMenu*>(QStringLiteral("archiveImportMenu")),
                                 moneyMoneyImport, &localizer);
        // ---- end moneymoney ----
        // ---- Bill import ----
        // The preview sheet of the Bill import; the hidden button "billDicsButton" and the
        // notification reach createBillDics through the import block.
        billImportSheet = new BillImportSheet(importController, &localizer, window);
        // ---- end Bill import ----
        // ---- older GrandTotal import ----
        // The sheet the File menu opens for ".sel" and ".plist" files.
        oldGTImportSheet = new OldGTImportSheet(importController, &importController->oldGT(), &localizer, window);
        // ---- end older GrandTotal import ----
        // ---- GrandTotal import ----
        // The preview sheet of the newer GrandTotal import (hand-over files, ".selpro" from the
        // File menu); the hidden button and the notification reach it through the import block.
        gtProImportSheet = new GrandTotalProSheet(importController, &localizer, window);
        // ---- end GrandTotal import ----
        // ---- help ----
        // The Help menu's manual (PDF window and e-book), help pages, report label
        // texts and About window; the e-book reader is the setting's or the first found.
        configureEbookReaderLaunch(workspace, settings);
        helpCommands = new HelpCommands(services, this);
        manualController = new iBookController(services, this);
        installHelpCommands(*window, *helpCommands, *manualController, *gui, &localizer);
        // ---- end help ----
        // ---- feedback ----
        // The feedback window (Help > Send Feedback…), the newsletter window (Help >
        // Newsletter…, the title bar's button) and the subscribe panel of the start-up.
        // The feedback window's manual button opens the e-book, as the Help menu's item does.
        feedbackController = new FeedbackController(services, this);
        newsletter = new NewsletterSubscriptions(services, this);
        installFeedbackCommands(*window, *feedbackController, *newsletter, &localizer);
        feedbackController->setManualCommand([this] { helpCommands->showIBookWindow(); });
        // ---- end feedback ----
    }

    // The lock of the data folder the start took: the delegate keeps it, and moves it with the folder.
    void setDatabaseLock(DatabaseLock* lock, const QString& note) { delegate->setDatabaseLock(lock, note); }

    // ---- hand-over files ----
    // GrandTotal and Bill invoices opened with the program: the files named on
    // the command line and those later starts hand over reach the delegate once
    // the start-up is over (started()); its routing clicks the import's hidden
    // button, and waits while a sheet is open. Quitting stops taking files in.
    void connectHandOver(FileHandOver* from, SingleProgram* single)
    {
        handOver = from;
        singleProgram = single;
        HandOverFiles& files = delegate->handOverFiles();
        files.setClick([this](const QString& name) {
            if (QPushButton* button = window->hiddenButton(name))
                button->click();
        });
        files.setBusy([] { return QApplication::activeModalWidget() != nullptr; });
        handOver->setReceiver(
            [this](const QString& path) {
                if (window->isVisible()) {
                    window->raise();
                    window->activateWindow();
                }
                delegate->openFile(path);
            },
            [this] { delegate->applicationShouldHandleReopen(); });
    }
    // ---- end hand-over files ----

    // ---- Quitting and teardown ----
    // Everything made here goes before the services it was given: the windows
    // first, then the objects made here in the reverse order of their making.
    // (~QObject would delete the children only after the members, the services,
    // were gone.)
    ~Program() override
    {
        m_dismissTimer.stop();
        voranmeldungWindow.reset();
        delete window;
        window = nullptr;
        const QObjectList made = children();
        QList<QPointer<QObject>> toDelete;
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            toDelete.append(*it);
        for (const QPointer<QObject>& object : std::as_const(toDelete))
            delete object.data();
    }

    bool start()
    {
        if (!settingsLoad)
            alerts.runModal(settingsReadFailedAlert(&localizer, settingsLoad.error)); // settings read failures
        gui->awakeFromNib();
        addController->awakeEntryEditor(); // entry editor
        journalController->awakeFromNib(); // annual reports
        entryLists->awakeFromNib();        // reorderable lists
        if (!delegate->awakeFromNib())
            return false;
        updateChecker->awakeFromNib(); // update check
        log.line(QStringLiteral("started"));
        return true;
    }

    // The event loop runs; a quit asked for during the start-up ends the program now.
    void started()
    {
        m_started = true;
        if (m_quitRequested)
            QTimer::singleShot(0, this, &Program::finishQuitWhenFree);
        else if (handOver)
            handOver->setReady(); // hand-over files
    }

    // Quit chosen by the user: the menu, closing the main window, the welcome sheet, a refused disclaimer.
    void terminate() override { requestQuit(true); }

    // A quit is never lost. Whatever is open is closed (its answer is the one that
    // changes nothing), then the program saves and ends. A quit by a signal never
    // waits for a user: any box that opens on the way out, a failed save's
    // included, is closed at once (the failure is in the log, the last good file
    // stays). A Quit chosen by the user may show that failure, and still ends.
    void requestQuit(bool byUser)
    {
        if (m_finished && byUser)
            return;
        if (!byUser)
            m_quitBySignal = true;
        m_dismissing = true;
        dismissModalWindow();
        if (!m_dismissTimer.isActive())
            m_dismissTimer.start();
        if (m_quitRequested)
            return;
        m_quitRequested = true;
        if (singleProgram)
            singleProgram->stopListening(); // hand-over files: a later start is a program of its own
        QTimer::singleShot(0, this, &Program::finishQuitWhenFree);
    }
    bool relaunch() override
    {
        // The program's path travels as an argument, never inside the shell text.
        QStringList args{QStringLiteral("-c"), QStringLiteral("sleep 1; exec \"$0\""), QCoreApplication::applicationFilePath()};
        return QProcess::startDetached(QStringLiteral("/bin/sh"), args);
    }

private:
    // Closes the modal window on top (an alert, a panel, a sheet) as Escape or its close box would.
    void dismissModalWindow()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !m_dismissing)
            return;
        modal->close();
        if (modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->hide();
        }
    }

    // Saves and ends the loop once no modal window runs and the start-up is over.
    void finishQuitWhenFree()
    {
        if (m_finished)
            return;
        if (!m_started || scheduler.isModal() || QApplication::activeModalWidget()) {
            QTimer::singleShot(20, this, &Program::finishQuitWhenFree);
            return;
        }
        m_finished = true;
        // A user's Quit may show a failed save; a signal's closes it at once.
        m_dismissing = m_quitBySignal;
        delegate->applicationWillTerminate();
        window->setClosingAllowed(true);
        // exit(), not quit(): quit() first asks every window to close, and the main
        // window turns its close into a quit request.
        QCoreApplication::exit(0);
    }

    void installSignalHandlers()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
            return;
        auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char c;
            [[maybe_unused]] const auto n = ::read(g_signalFds[1], &c, 1);
            requestQuit(false);
        });
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }

    Paths paths;
    QtScheduler scheduler;
    SettingsStore settings;
    Status settingsLoad;
    NotificationCenter notifications;
    QtAlertService alerts;
    QtPanelService panels;
    QtWorkspace workspace;
    QtClipboard clipboard;
    ImageLibrary images;
    Log log;
    Localizer localizer;
    Services services;
    QtNetworkService* network = nullptr; // network service
    WyUpdateChecker* updateChecker = nullptr; // update check
    SharedControllers controllers;
    SelvanoAppDelegate* delegate = nullptr;
    MainWindow* window = nullptr;
    QtPointerSource pointerSource;                 // side view
    TrackingRegistry* trackingRegistry = nullptr;  // side view
    double lastTrackingViewAlpha = -1.0;           // side view
    AddController* addController = nullptr;
    VatController* vatController = nullptr;
    std::unique_ptr<VoranmeldungWindow> voranmeldungWindow;
    TabOverviewController* tabOverview = nullptr; // tab overview
    PreviewWindow* tabPreview = nullptr;          // tab overview
    TabPrintSheet* tabPrintSheet = nullptr;       // tab overview
    MainWindowCommands* commands = nullptr;
    ToolbarController* toolbar = nullptr;
    GUIController* gui = nullptr;
    QtInterfaceWindows* interfaceWindows = nullptr; // preferences
    YearWindow* yearWindow = nullptr;
    TabWindow* tabWindow = nullptr;
    MyObjectFile* tabFiles = nullptr;
    MyObjectFile* yearFiles = nullptr;
    ItemWindow* itemWindow = nullptr;     // entry editor
    SaneScanner* scanner = nullptr;          // entry attachment
    MyObjectDatei* entryAttachment = nullptr; // entry attachment
    KassenbuchController* kassenbuch = nullptr; // cash book
    CashBookWindow* cashBookWindow = nullptr;   // cash book
    AllowanceController* allowanceController = nullptr; // depreciation
    DepreciationWindow* depreciationWindow = nullptr;   // depreciation
    InventoryController* inventoryController = nullptr; // inventory
    InventoryWindow* inventoryWindow = nullptr;         // inventory
    ExportWriters* exportWriters = nullptr; // export writers
    TabExportController* tabExport = nullptr; // tab export
    TabExportSheet* tabExportSheet = nullptr; // tab export
    JournalController* journalController = nullptr; // annual reports
    PreviewWindow* journalPreview = nullptr;        // annual reports
    JournalWindow* journalWindow = nullptr;         // annual reports
    QWidget* taxAdviserBox = nullptr;               // tax-adviser folder
    QPushButton* customReportsButton = nullptr;     // custom reports
    SearchWindow* searchWindow = nullptr;                 // search and year overview
    UebersichtController* uebersichtController = nullptr; // search and year overview
    UebersichtWindow* uebersichtWindow = nullptr;         // search and year overview
    SettingsWriteReporter* settingsWriteReporter = nullptr; // settings write failures
    EntryListController* entryLists = nullptr; // reorderable lists
    ListRemoval* listRemoval = nullptr;        // reorderable lists
    ArchiveTransfer* archiveTransfer = nullptr; // archives
    Migration* migration = nullptr;             // archives
    QuickAddTables* quickAddTables = nullptr;  // templates
    ChartsOfAccounts* chartsOfAccounts = nullptr; // charts of accounts
    HelpCommands* helpCommands = nullptr;         // help
    iBookController* manualController = nullptr;  // help
    FeedbackController* feedbackController = nullptr; // feedback
    NewsletterSubscriptions* newsletter = nullptr;    // feedback
    // Quitting.
    QTimer m_dismissTimer;
    bool m_started = false;
    bool m_quitRequested = false;
    bool m_quitBySignal = false;
    bool m_dismissing = false;
    bool m_finished = false;
    // ---- end quitting and teardown ----
    // Data folders and zip backups. Declared last, so destroyed first: a backup
    // still running is given up and its worker waited for while the services live.
    std::unique_ptr<DataFolders> dataFolders;
    std::unique_ptr<ZipBackup> zipBackup;
    QtPopover* multiPopover = nullptr;     // shared popover
    QtPopover* searchPopover = nullptr;    // shared popover
    EntrySearchView* entrySearch = nullptr; // shared popover
    FileHandOver* handOver = nullptr;       // hand-over files
    SingleProgram* singleProgram = nullptr; // hand-over files
    ImportController* importController = nullptr; // import
    CsvImportSheet* csvImportSheet = nullptr;     // import
    MoneyMoneyImport* moneyMoneyImport = nullptr; // moneymoney
    MoneyMoneySheet* moneyMoneySheet = nullptr;   // moneymoney
    BillImportSheet* billImportSheet = nullptr;   // Bill import
    OldGTImportSheet* oldGTImportSheet = nullptr; // older GrandTotal import
    GrandTotalProSheet* gtProImportSheet = nullptr; // GrandTotal import
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Files are read and written with a decimal point in every session.
    selvano::useCNumbersInCLibrary();
    QApplication::setApplicationName(QStringLiteral("Selvano"));
    QApplication::setOrganizationName(QStringLiteral("brevalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs and buttons in the user's language.
    installQtTranslations(QLocale());
    // ---- hand-over files ----
    // One program per user: a later start hands its files to the running one and ends.
    Log startLog(true);
    FileHandOver handOver;
    SingleProgram singleProgram(&handOver, &startLog);
    const QStringList openedFiles = commandLinePaths(QCoreApplication::arguments(), QDir::currentPath());
    switch (singleProgram.claim(openedFiles)) {
    case SingleProgram::Outcome::HandedOver:
        return 0;
    case SingleProgram::Outcome::NoAnswer: {
        const Localizer localizer;
        QtAlertService(nullptr).runModal(programNotAnsweringAlert(&localizer));
        return 1;
    }
    case SingleProgram::Outcome::Running:
        break;
    }
    // ---- end hand-over files ----
    // ---- one program per database ----
    // A start with another runtime folder does not see the program above; the data
    // folder's own lock stops it before it reads or writes anything.
    DatabaseLock databaseLock;
    const QString ownSocket = singleProgram.isListening() ? singleProgram.socketPath() : QString();
    {
        SettingsStore startSettings;
        const Paths startPaths;
        (void)startSettings.load(); // a broken file is told by the program itself
        const QString folder = databaseFolder(startSettings, startPaths);
        if (!startSettings.get(settingkeys::useCustomLocation))
            QDir().mkpath(folder); // the default folder is made at the first save anyway
        switch (claimDatabase(databaseLock, folder, ownSocket, openedFiles, &startLog)) {
        case DatabaseClaim::HandedOver:
            return 0;
        case DatabaseClaim::InUse: {
            const Localizer localizer;
            QtAlertService(nullptr).runModal(databaseInUseAlert(&localizer));
            return 1;
        }
        case DatabaseClaim::Taken:
            break;
        }
    }
    // ---- end one program per database ----
    if (!openedFiles.isEmpty())
        handOver.handOver(openedFiles); // hand-over files
    Program program;
    program.setDatabaseLock(&databaseLock, ownSocket);
    program.connectHandOver(&handOver, &singleProgram); // hand-over files
    if (!program.start())
        return 0;
    program.started();
#ifdef SELVANO_TEST_DRIVER
    QTimer::singleShot(0, &driveProgram);
#endif
    return app.exec();
}

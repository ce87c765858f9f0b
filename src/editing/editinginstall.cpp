#include "editing/editinginstall.h"

#include "editing/addcontroller.h"
#include "editing/attachmentviews.h"
#include "editing/entryattachment.h"
#include "editing/entrylist.h"
#include "editing/itemwindow.h"
#include "editing/listremoval.h"
#include "editing/periodfiles.h"
#include "editing/periodfilesview.h"
#include "editing/quickaddtables.h"
#include "editing/reorderablelist.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/scanner.h"
#include "platform/settings.h"
#include "platform/windowhost.h"

#include <QAction>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace selvano {

namespace {

// A command of a row's context menu, under its name, with its localised title.
template <typename Receiver>
void addRowAction(QTableView* table, const Localizer* localizer, const char* name, const char* key,
                  Receiver* receiver, void (Receiver::*command)())
{
    if (!table)
        return;
    const QString title = QString::fromUtf8(key);
    auto* action = new QAction(localizer ? localizer->text(title) : title, table);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, receiver, command);
    table->addAction(action);
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

template <typename Receiver>
void connectButton(WindowHost& host, const char* name, Receiver* receiver, void (Receiver::*command)())
{
    if (QPushButton* button = host.hiddenButton(QString::fromLatin1(name)))
        QObject::connect(button, &QPushButton::clicked, receiver, command);
}

template <typename Receiver>
void connectCommand(WindowHost& host, const char* name, Receiver* receiver, void (Receiver::*command)())
{
    if (QAction* action = host.preferencesCommand(QString::fromLatin1(name)))
        QObject::connect(action, &QAction::triggered, receiver, command);
}

void installReorderable(QTableView* table, const char* suffix)
{
    if (table)
        ReorderableList::install(table, QString::fromLatin1(suffix));
}

} // namespace

EditingFeatures installEditing(const Services& services, const SharedControllers& controllers, WindowHost& host,
                               QObject* owner)
{
    EditingFeatures f;
    QWidget* const window = host.mainWindow();
    QTableView* const yearsTable = host.table(QStringLiteral("yearsTable"));
    QTableView* const listsTable = host.table(QStringLiteral("listsTable"));
    QTableView* const itemsTable = host.table(QStringLiteral("itemsTable"));
    // The controller of entries, years and tabs.
    auto* const add = f.addController = new AddController(services, controllers, owner);
    // Its start-up wiring at once: the welcome sheet it schedules counts its delay from here,
    // and the windows (its own and the other libraries') are built meanwhile. The scheduler
    // holds the sheet while an alert is open.
    add->awakeEntryEditor();

    // Years and tabs: the toolbar's new-year and new-tab commands; a row opens by its double click or Return.
    f.yearWindow = new YearWindow(add, window);
    f.tabWindow = new TabWindow(add, window);
    connectButton(host, "yearButton", &add->periods(), &Periods::addYear);
    connectButton(host, "listButton", &add->periods(), &Periods::addList);
    onRowOpened(yearsTable, &add->periods(), &Periods::editYear);
    onRowOpened(listsTable, &add->periods(), &Periods::editList);
    // Edit and delete a year or tab from its row's context menu.
    addRowAction(yearsTable, services.localizer, "editYearAction", "Edit Year…", &add->periods(), &Periods::editYear);
    addRowAction(yearsTable, services.localizer, "deleteYearAction", "Delete Year…", &add->periods(), &Periods::deleteYear);
    addRowAction(listsTable, services.localizer, "editTabAction", "Edit Tab…", &add->periods(), &Periods::editList);
    addRowAction(listsTable, services.localizer, "deleteTabAction", "Delete Tab…", &add->periods(), &Periods::deleteList);

    // ---- Entry editor: the new-entry command, an entry opened by its double click or Return, the entry window ----
    // Made the first time the editor raises it (or a feature asks for it), then raised.
    f.itemWindow = LazyWindow<ItemWindow>([add, window] { return new ItemWindow(add, window); });
    f.itemWindow.buildWhen(&add->entries(), &EntryEditing::itemWindowRaised, {}, [](ItemWindow* w) { w->bringToFront(); });
    // Amounts are typed and shown in the user's locale.
    add->entries().setAmountLocale(QLocale().name());
    connectButton(host, "addItemButton", &add->entries(), &EntryEditing::addItem);
    onRowOpened(itemsTable, &add->entries(), &EntryEditing::editItem);
    if (itemsTable) {
        // The entry window closed: the keyboard is back in the entries, on the entry just typed.
        f.itemWindow.whenBuilt([itemsTable](ItemWindow* w) {
            QObject::connect(w, &ItemWindow::closed, itemsTable, [itemsTable] { itemsTable->setFocus(Qt::OtherFocusReason); });
        });
    }

    // ---- entry attachment: the receipt area of the entry window, its info and scan popovers ----
    // Scans run SANE's scanimage (or the program in the setting "scannerProgram");
    // a scan waits in the support folder's "Scans" until it is attached.
    f.scanner = new SaneScanner(QDir(services.paths->supportFolder()).filePath(QStringLiteral("Scans")),
                                scannerProgram(*services.settings), owner);
    f.entryAttachment = new MyObjectDatei(services, controllers, f.scanner, owner);
    MyObjectDatei* const entryAttachment = f.entryAttachment;
    f.itemWindow.whenBuilt([entryAttachment](ItemWindow* itemWindow) {
        itemWindow->addAttachmentView(new EntryAttachmentView(entryAttachment, itemWindow));
    });
    f.entryAttachment->awakeFromNib();
    // ---- end entry attachment ----

    // ---- tab and year files: the attached-files panes of the tab and year windows ----
    f.tabFiles = new MyObjectFile(services, makeFilesController(controllers.listController, owner), owner);
    f.yearFiles = new MyObjectFile(services, makeFilesController(controllers.yearController, owner), owner);
    f.tabWindow->setFilesView(new PeriodFilesView(f.tabFiles, f.tabWindow));
    f.yearWindow->setFilesView(new PeriodFilesView(f.yearFiles, f.yearWindow));
    QObject::connect(&add->periods(), &Periods::changeFilesClicked, f.tabFiles, &MyObjectFile::changePropertiesAction);
    QObject::connect(&add->periods(), &Periods::changeYearFilesClicked, f.yearFiles, &MyObjectFile::changePropertiesAction);
    f.tabFiles->awakeFromNib();
    f.yearFiles->awakeFromNib();
    // ---- end tab and year files ----

    // ---- Reorderable lists, deleting entries, copying entries between tabs ----
    // Years, tabs and entries are reordered by dragging; an entry dropped on a
    // tab row is copied there; the toolbar's delete-entry command asks first.
    installReorderable(yearsTable, "_YEAR");
    f.entryLists = new EntryListController(services, controllers, owner);
    if (listsTable)
        f.entryLists->attachTabTable(listsTable);
    if (itemsTable)
        f.entryLists->attachEntriesTable(itemsTable);
    connectButton(host, "deleteItemButton", f.entryLists, &EntryListController::remove);
    // The preferences' clients, categories, accounts and templates tables; their
    // remove buttons ask before a category, account or template goes. (The preferences
    // window is made when first opened.)
    WindowHost* const h = &host;
    auto* const listRemoval = f.listRemoval = new ListRemoval(services, controllers, owner);
    host.whenPreferencesBuilt([h, listRemoval] {
        installReorderable(h->table(QStringLiteral("clientsTable")), "_CLIENT");
        installReorderable(h->table(QStringLiteral("groupsTable")), "_GROUPS");
        installReorderable(h->table(QStringLiteral("accountsTable")), "_ACCOUNT");
        installReorderable(h->table(QStringLiteral("templateTable")), "_TEMPLATES");
        connectCommand(*h, "removeGroup", listRemoval, &ListRemoval::removeGroup);
        connectCommand(*h, "removeAccount", listRemoval, &ListRemoval::removeAccount);
        connectCommand(*h, "removeTemplate", listRemoval, &ListRemoval::removeTemplate);
    });
    // ---- end reorderable lists ----

    // ---- Templates, quick-add rows, duplicating entries ----
    // The preferences' quick-add buttons, whose new row opens for editing, and the set-up
    // assistant's accounts and categories; duplicate and make-template in the entries
    // table's context menu and the Entries menu.
    auto* const quickAddTables = f.quickAddTables = new QuickAddTables(add, owner);
    host.whenPreferencesBuilt([h, quickAddTables, add] {
        const std::pair<AddController::QuickAddTable, const char*> quickAdd[] = {
            {AddController::QuickAddTable::Accounts, "accountsTable"},
            {AddController::QuickAddTable::Groups, "groupsTable"},
            {AddController::QuickAddTable::Templates, "templateTable"},
        };
        for (const auto& [table, name] : quickAdd)
            quickAddTables->setTable(table, h->table(QString::fromLatin1(name)));
        connectCommand(*h, "addAccount", &add->templates(), &EntryTemplates::addAccount);
        connectCommand(*h, "addGroup", &add->templates(), &EntryTemplates::addGroup);
        connectCommand(*h, "addTemplate", &add->templates(), &EntryTemplates::addTemplate);
    });
    f.quickAddTables->setTable(AddController::QuickAddTable::AccountsSetup, host.table(QStringLiteral("accountsTableSetup")));
    f.quickAddTables->setTable(AddController::QuickAddTable::GroupsSetup, host.table(QStringLiteral("groupsTableSetup")));
    addRowAction(itemsTable, services.localizer, "duplicateItemAction", "Duplicate Entry", &add->templates(), &EntryTemplates::duplicateItem);
    addRowAction(itemsTable, services.localizer, "makeTemplateAction", "Make Template from Entry", &add->templates(),
                 &EntryTemplates::makeTemplateFromItem);
    if (QMenu* entriesMenu = host.menu(QStringLiteral("entriesMenu")); entriesMenu && itemsTable) {
        // After "Delete Entry", before the separator above the calculator.
        const QList<QAction*> menuActions = entriesMenu->actions();
        QAction* before = nullptr;
        for (qsizetype i = 1; i < menuActions.size(); ++i)
            if (menuActions[i]->objectName() == QLatin1String("calculatorAction"))
                before = menuActions[i - 1];
        for (const char* name : {"duplicateItemAction", "makeTemplateAction"})
            if (auto* action = itemsTable->findChild<QAction*>(QString::fromLatin1(name)))
                entriesMenu->insertAction(before, action);
    }
    // ---- end templates ----
    return f;
}

} // namespace selvano

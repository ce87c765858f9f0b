/*
 * Adds the archive and migration commands to menus that the main window already has.
 * installArchiveCommands() finds the print command in the File menu, puts the two submenus and the
 * migration items in front of it, and adds the help item to the Help menu. The items call straight
 * into the ArchiveTransfer and Migration objects they were given.
 */
#include "shell/archivemenu.h"

#include "model/archivetransfer.h"
#include "model/migration.h"
#include "platform/localization.h"
#include "shell/mainwindow.h"
#include "shell/menuitems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace selvano {

// Kept in step by hand with the names in installArchiveCommands(): a new, renamed or moved item
// has to be changed in both places.
QStringList archiveMenuCommands()
{
    return {QStringLiteral("exportClientAction"),   QStringLiteral("exportDatabaseAction"),
            QStringLiteral("exportYearAction"),     QStringLiteral("exportTabAction"),
            QStringLiteral("exportAccountsAction"), QStringLiteral("importClientAction"),
            QStringLiteral("importDatabaseAction"), QStringLiteral("importYearAction"),
            QStringLiteral("importTabAction"),      QStringLiteral("importAccountsAction"),
            QStringLiteral("migrateAction"),        QStringLiteral("migrateOlderFolderAction"),
            QStringLiteral("migrationHelpAction")};
}

// The menu items keep pointers to archives and migration, so both objects must outlive the menus.
// Call it once per window, since a second call would add all items again.
void installArchiveCommands(MainWindow& window, ArchiveTransfer& archives, Migration& migration,
                            const Localizer* localizer)
{
    const auto text = [localizer](const char* key) {
        const QString k = QString::fromUtf8(key);
        return localizer ? localizer->text(k) : k;
    };
    ArchiveTransfer* const a = &archives;
    Migration* const m = &migration;
    // Every item goes in front of the same action, so the items end up in the order of the list.
    const auto fill = [&](QMenu* menu, const QList<MenuItem>& items, QAction* before) {
        for (const MenuItem& item : items)
            insertMenuItem(menu, item, before, localizer);
    };

    QMenu* file = window.fileMenu();
    // Before the print command, after Save.
    QAction* before = nullptr;
    // Looks for the object name because the visible text depends on the language. If there is no
    // print command, before stays null and the additions go to the end of the menu.
    for (QAction* existing : file->actions()) {
        if (existing->objectName() == QLatin1String("printAction")) {
            before = existing;
            break;
        }
    }
    auto* exportMenu = new QMenu(text("Export"), file);
    exportMenu->setObjectName(QStringLiteral("archiveExportMenu"));
    fill(exportMenu,
         {{"exportClientAction", "Client…", [a] { a->exportClient(); }},
          {"exportDatabaseAction", "Database…", [a] { a->exportDatabase(); }},
          {"exportYearAction", "Year…", [a] { a->exportYear(); }},
          {"exportTabAction", "Tab…", [a] { a->exportTab(); }},
          {"exportAccountsAction", "Chart of Accounts…", [a] { a->exportAccounts(); }}},
         nullptr);
    auto* importMenu = new QMenu(text("Import"), file);
    importMenu->setObjectName(QStringLiteral("archiveImportMenu"));
    fill(importMenu,
         {{"importClientAction", "Client…", [a] { a->importClient(); }},
          {"importDatabaseAction", "Database…", [a] { a->importDatabase(); }},
          {"importYearAction", "Year…", [a] { a->importYear(); }},
          {"importTabAction", "Tab…", [a] { a->importTab(); }},
          {"importAccountsAction", "Chart of Accounts…", [a] { a->importAccounts(); }}},
         nullptr);
    // The order from here on is Export, Import, the two migration items, a separator, then print.
    file->insertMenu(before, exportMenu);
    file->insertMenu(before, importMenu);
    // Both items call the same method; the tag tells it which one was chosen, 5 being the one for
    // the older folder.
    fill(file,
         {{"migrateAction", "Migrate Version 1 Database…", [m] { m->migrateWithTag(1); }},
          {"migrateOlderFolderAction", "Migrate Version 1 Database from DraviksSelvano…", [m] { m->migrateWithTag(5); }}},
         before);
    // Without a print command nothing follows, and a separator would have nothing to divide.
    if (before)
        file->insertSeparator(before);

    // The Help menu must already exist under the menu bar to be found. Otherwise the item goes to
    // the end of the File menu, so the command can still be reached.
    QMenu* help = window.menuBar()->findChild<QMenu*>(QStringLiteral("helpMenu"));
    if (!help)
        help = file;
    fill(help, {{"migrationHelpAction", "Database Migration Help", [m] { m->openMigrationHelp(); }}}, nullptr);
}

} // namespace selvano

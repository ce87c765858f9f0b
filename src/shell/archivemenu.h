#pragma once
// The File menu's Export and Import submenus (client, database, year, tab,
// chart of accounts), its two commands that migrate the version-1 database
// (from the program's old folder and from the older "DraviksSelvano" folder),
// and the Help menu's migration help. Each item has an object name, listed by
// archiveMenuCommands().
#include <QString>
#include <QStringList>

namespace selvano {

class ArchiveTransfer;
class Localizer;
class MainWindow;
class Migration;

void installArchiveCommands(MainWindow& window, ArchiveTransfer& archives, Migration& migration,
                            const Localizer* localizer);

// The object names of the items, in menu order.
QStringList archiveMenuCommands();

} // namespace selvano

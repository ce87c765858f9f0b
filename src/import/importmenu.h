#pragma once
// The import commands of the File menu's Import submenu: entries from a CSV
// file and files of another program (GrandTotal). Each item has an object name.
#include <QStringList>

class QMenu;

namespace selvano {

class ImportController;
class Localizer;

void installImportCommands(QMenu* importMenu, ImportController* imports, const Localizer* localizer);

// The object names of the items, in menu order.
QStringList importMenuCommands();

} // namespace selvano

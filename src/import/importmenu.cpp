/*
 * Appends the import items to an existing menu and ties them to the import controller. The object
 * names set here are repeated in importMenuCommands, so a renamed or added item must be changed in
 * both places.
 */
#include "import/importmenu.h"

#include "import/csvimport.h"
#include "import/importcontroller.h"
#include "platform/localization.h"

#include <QAction>
#include <QMenu>

namespace selvano {

QStringList importMenuCommands()
{
    return {QStringLiteral("importCSVEntriesAction"), QStringLiteral("importExternalFileAction")};
}

void installImportCommands(QMenu* importMenu, ImportController* imports, const Localizer* localizer)
{
    if (!importMenu || !imports)
        return;
    const auto text = [localizer](const char* key) {
        const QString k = QString::fromUtf8(key);
        return localizer ? localizer->text(k) : k;
    };
    importMenu->addSeparator();
    auto* csv = new QAction(text("Entries From CSV File…"), importMenu);
    csv->setObjectName(QStringLiteral("importCSVEntriesAction"));
    // The controller is also the connection's context, so the connection ends with it and the
    // captured pointer is not used afterwards. csv() is called on the click, not while the menu is
    // built.
    QObject::connect(csv, &QAction::triggered, imports, [imports] { imports->csv().openCSVImport(); });
    importMenu->addAction(csv);
    auto* external = new QAction(text("Aus externem Programm importieren…"), importMenu);
    external->setObjectName(QStringLiteral("importExternalFileAction"));
    QObject::connect(external, &QAction::triggered, imports, &ImportController::importFile);
    importMenu->addAction(external);
}

} // namespace selvano

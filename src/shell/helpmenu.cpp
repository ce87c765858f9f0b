#include "shell/helpmenu.h"

#include "platform/localization.h"
#include "shell/guicontroller.h"
#include "shell/helpcommands.h"
#include "shell/ibookcontroller.h"
#include "shell/mainwindow.h"
#include "shell/menuitems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace selvano {

QStringList helpMenuCommands()
{
    return {QStringLiteral("manualAction"),      QStringLiteral("ebookManualAction"), QStringLiteral("quickGuideAction"),
            QStringLiteral("onlineHelpAction"),  QStringLiteral("zazidWebsiteAction"), QStringLiteral("labelTextsAction"),
            QStringLiteral("aboutAction")};
}

void installHelpCommands(MainWindow& window, HelpCommands& help, iBookController& manual, GUIController& gui,
                         const Localizer* localizer)
{
    QMenu* menu = namedMenu(window.menuBar(), QStringLiteral("helpMenu"), QStringLiteral("Help"), localizer);
    // After the documentation item (or at the top), before what follows it.
    const QList<QAction*> existing = menu->actions();
    QAction* before = existing.isEmpty() ? nullptr : existing.first();
    for (qsizetype i = 0; i < existing.size(); ++i)
        if (existing[i]->objectName() == QLatin1String("docsAction"))
            before = i + 1 < existing.size() ? existing[i + 1] : nullptr;

    HelpCommands* const h = &help;
    iBookController* const m = &manual;
    GUIController* const g = &gui;
    const auto add = [&](const MenuItem& item, QAction* at) { return insertMenuItem(menu, item, at, localizer); };
    menu->insertSeparator(before);
    for (const MenuItem& c : QList<MenuItem>{
             {"manualAction", "Selvano Manual", [m] { m->showWindow(); }},
             {"ebookManualAction", "Manual as E-Book", [h] { h->showIBookWindow(); }},
             {"quickGuideAction", "Quick Guide", [h] { h->openKurzanleitung(); }},
             {"onlineHelpAction", "Online Help", [h] { h->openHelp(); }},
             {"zazidWebsiteAction", "Zazid Website", [h] { h->openZAZid(); }}})
        add(c, before);
    menu->insertSeparator(before);
    add({"labelTextsAction", "Report Label Texts…", [h] { h->showLocPanel(); }}, before);

    QAction* separator = menu->addSeparator();
    separator->setObjectName(QStringLiteral("aboutSeparator"));
    QAction* about = add({"aboutAction", "About Selvano", [g] { g->showAbout(); }}, nullptr);
    about->setMenuRole(QAction::AboutRole);
}

} // namespace selvano

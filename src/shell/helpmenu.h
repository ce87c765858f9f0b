#pragma once
// The Help menu's manual, help pages, label texts and About commands.
//
// Below the documentation item come the manual (the PDF window), the manual
// as an e-book, the quick guide, the online help and the company's site; then
// the report label texts. "About Selvano" ends the menu, after a separator
// named "aboutSeparator". Further commands of the program's own services
// (feedback, the update check) go right before "aboutSeparator".
#include <QStringList>

namespace selvano {

class GUIController;
class HelpCommands;
class iBookController;
class Localizer;
class MainWindow;

void installHelpCommands(MainWindow& window, HelpCommands& help, iBookController& manual, GUIController& gui,
                         const Localizer* localizer);

// The object names of the items installHelpCommands adds, in menu order.
QStringList helpMenuCommands();

} // namespace selvano

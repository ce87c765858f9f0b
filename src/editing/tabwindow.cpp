/*
 * Fills the shared period window with the tab's texts, widget names, pane setting and period
 * names; the behaviour itself comes from the base class.
 */
#include "editing/tabwindow.h"

#include "editing/periodnames.h"
#include "platform/settingkeys.h"

namespace selvano {

// The Config values are given by position, so their order must follow the declaration of Config.
TabWindow::TabWindow(AddController* controller, QWidget* parent)
    : PeriodWindow(controller,
                   Config{false, loc(controller, "Tab"), loc(controller, "Period:"),
                          loc(controller, "Choose the period this tab stands for: the whole year, a quarter or a "
                                          "month. The VAT pre-return of the tab is made for this period. Attached files "
                                          "of the tab are kept in the Files pane."),
                          "listPopUp", "tabDrawer", "tabHelpButton", "changeFilesButton", &settingkeys::selectedTabPane,
                          periodNames()},
                   parent)
{
    setObjectName(QStringLiteral("listWindow"));
}

} // namespace selvano

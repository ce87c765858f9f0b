/*
 * Fills the shared period window with the year's texts, widget names, pane setting and a list of
 * years built around the current one.
 */
#include "editing/yearwindow.h"

#include "editing/periodnames.h"
#include "platform/settingkeys.h"
#include "platform/value.h"

namespace selvano {

// The current year is taken in local time, so at the turn of the year the choices follow the
// user's calendar.
YearWindow::YearWindow(AddController* controller, QWidget* parent)
    : PeriodWindow(controller,
                   Config{true, loc(controller, "Year"), loc(controller, "Year:"),
                          loc(controller, "Choose the calendar year this year stands for. Its tabs hold the entries "
                                          "of its periods. Attached files of the year are kept in the Files pane."),
                          "yearPopUp", "yearDrawer", "yearHelpButton", "changeYearFilesButton", &settingkeys::selectedYearPane,
                          yearChoices(Date::now().toDateTime().toLocalTime().date().year())},
                   parent)
{
    setObjectName(QStringLiteral("yearWindow"));
}

} // namespace selvano

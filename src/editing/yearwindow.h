#pragma once
// The year window: the year popup (`yearPopUp`) sets the selected year's
// `dateValue`; the help drawer is `yearDrawer`, opened by `yearHelpButton`; the
// files pane is refreshed by `changeYearFilesButton`; Done closes through
// Periods::closeYear.
#include "editing/periodwindow.h"

namespace selvano {

class YearWindow : public PeriodWindow {
    Q_OBJECT
public:
    explicit YearWindow(AddController* controller, QWidget* parent = nullptr);
};

} // namespace selvano

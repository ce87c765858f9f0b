#pragma once
// The tab window: the period popup (`listPopUp`) sets the selected tab's
// `title`; the help drawer is `tabDrawer`, opened by `tabHelpButton`; the files
// pane is refreshed by `changeFilesButton`; Done closes through
// Periods::closeList.
#include "editing/periodwindow.h"

namespace selvano {

class TabWindow : public PeriodWindow {
    Q_OBJECT
public:
    explicit TabWindow(AddController* controller, QWidget* parent = nullptr);
};

} // namespace selvano

#pragma once
// The VAT pre-return window's views of the shared popover: its settings (8),
// its help (9), the selected tab's pre-return comment (10) and the tab's open
// items (99). The composition root registers them with the interface controller.
#include <QHash>

class QWidget;

namespace selvano {

class AddController;

QHash<int, QWidget*> makeVoranmeldungPopoverViews(AddController* controller, QWidget* owner);

} // namespace selvano

#pragma once
// The annual-report window's tax-adviser command: the button
// `steuerberaterButton`, and in its place the running indicator
// `steuerberaterIndicator` while the folder is being made.
class QWidget;

namespace selvano {

class JournalController;
class JournalWindow;
class Localizer;

// Adds the button and its indicator to the window's command row; returns their box.
QWidget* addTaxAdviserButton(JournalWindow* window, JournalController* controller, const Localizer* localizer);

} // namespace selvano

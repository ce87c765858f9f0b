#pragma once
// What the application delegate and its features ask of the main window and of
// the running program. The main window and the program implement them; tests fake
// them, so the delegate runs headless.
#include <QString>

class QColor;
class QWidget;

namespace selvano {

// What the delegate asks of the main window and its panels.
class AppWindows {
public:
    virtual ~AppWindows() = default;
    virtual void showMainWindow() = 0; // make key and bring to the front
    virtual void hideMainWindow() = 0; // order out
    virtual bool isMainWindowVisible() const = 0;
    // The first-steps picture: "ja1" to "ja4", or empty for none.
    virtual void setFirstStepsImage(const QString& imageName) = 0;
    // The number the main sum field shows.
    virtual double mainSumValue() const = 0;
    virtual void setMainSumColor(const QColor& color) = 0;
    // The newsletter panel: centred, above normal windows, its address field focused and selected.
    virtual void showSubscribePanel() = 0;
    // The preferences window's new-client field: focused and selected.
    virtual void focusNewClientField() = 0;
    // The window the client delete sheet belongs to.
    virtual QWidget* preferencesWindow() = 0;
    // Saving is switched off for this run, for the reason given (looked up, short):
    // the main window's title says so.
    virtual void showSavingOff(const QString& reason) { (void)reason; }
    // Saving is on again: the title no longer says it is off.
    virtual void showSavingOn() {}
};

// What the delegate asks of the running program.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    // Ends the program (through the orderly quit path).
    virtual void terminate() = 0;
    // Starts the program again, one second later, with an argument list; false when it cannot.
    virtual bool relaunch() = 0;
};

} // namespace selvano

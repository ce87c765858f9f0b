#pragma once
// A sheet: a window-modal dialog on a window, kept as state by the controller
// that opens it, so that its commands run headless in tests. `beginSheet`
// opens it; `endSheet` ends it with a return code, which calls the end handler
// `didEndSheet`: it orders the sheet out (the return code is not looked at) and
// then runs the handler the opener gave, if any. Every sheet of the main
// window's controllers ends this way (the welcome sheet, the tab printout
// sheet, the template sheets).
#include <QObject>

#include <functional>

class QDialog;

namespace selvano {

class SheetState : public QObject {
    Q_OBJECT
public:
    explicit SheetState(QObject* parent = nullptr) : QObject(parent) {}

    bool isOpen() const { return m_open; }

    // Opens the sheet; `ended` runs after it was ordered out. Opening an open
    // sheet keeps it open and only replaces the handler.
    void beginSheet(std::function<void(int returnCode)> ended = {});
    // Ends the open sheet with the return code; nothing when it is not open.
    void endSheet(int returnCode = 0);
    // The end handler: orders the sheet out, then the opener's handler.
    void didEndSheet(int returnCode);

signals:
    // The sheet opened or was ordered out.
    void changed();

private:
    bool m_open = false;
    std::function<void(int)> m_ended;
};

// Binds a dialog to a sheet state: the dialog shows window-modal on its parent
// window while the sheet is open and hides when it is ordered out; Escape and
// the close box end the sheet with `cancelCode`.
void bindSheet(QDialog* dialog, SheetState* state, int cancelCode = 0);

} // namespace selvano

#pragma once
// The four help panels of the Help menu (first steps, set-up, accounts and
// categories, entries and VAT) and the welcome window, run as sheets on the main
// window. Closing and cancelling a panel are the same; openSheet ends the entry
// panel. Every sheet, however it ends, is ordered out by didEndSheet.
#include <QObject>

namespace selvano {

class InterfaceWindows;
enum class InterfaceSheet;

class InterfaceSheets : public QObject {
    Q_OBJECT
public:
    explicit InterfaceSheets(QObject* parent = nullptr) : QObject(parent) {}

    void setWindows(InterfaceWindows* windows) { m_windows = windows; }

    void openSheetFirst();
    void openSheetAssi();
    void openSheetAccount();
    void openSheetEntry();
    void closeSheetFirst();
    void cancelSheetFirst();
    void closeSheetAssi();
    void cancelSheetAssi();
    void closeSheetAccount();
    void cancelSheetAccount();
    void closeSheetEntry();
    void cancelSheetEntry();
    void openSheet();

    // Runs the sheet on the main window (nothing without windows).
    void beginSheet(InterfaceSheet sheet);
    // The end handler of every sheet: orders it out.
    void didEndSheet(InterfaceSheet sheet, int returnCode);

private:
    void endSheet(InterfaceSheet sheet);

    InterfaceWindows* m_windows = nullptr;
};

} // namespace selvano

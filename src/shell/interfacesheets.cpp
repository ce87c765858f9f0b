/*
 * Turns the menu and button actions into the start or end of one sheet, naming the sheet by its
 * enum value. Opening hands InterfaceWindows an end handler; closing merely asks it to end the
 * sheet, and that handler then takes the panel off the screen.
 */
#include "shell/interfacesheets.h"

#include "shell/guicontroller.h"

namespace selvano {

void InterfaceSheets::beginSheet(InterfaceSheet sheet)
{
    // The handler keeps a plain pointer to this object, so the object has to outlive a running
    // sheet.
    if (m_windows)
        m_windows->beginSheet(sheet, [this, sheet](int returnCode) { didEndSheet(sheet, returnCode); });
}

void InterfaceSheets::endSheet(InterfaceSheet sheet)
{
    if (m_windows)
        m_windows->endSheet(sheet);
}

void InterfaceSheets::didEndSheet(InterfaceSheet sheet, int)
{
    if (m_windows)
        m_windows->orderOutSheet(sheet);
}

void InterfaceSheets::openSheetFirst() { beginSheet(InterfaceSheet::First); }
void InterfaceSheets::openSheetAssi() { beginSheet(InterfaceSheet::Assi); }
void InterfaceSheets::openSheetAccount() { beginSheet(InterfaceSheet::Account); }
void InterfaceSheets::openSheetEntry() { beginSheet(InterfaceSheet::Entry); }
void InterfaceSheets::closeSheetFirst() { endSheet(InterfaceSheet::First); }
void InterfaceSheets::cancelSheetFirst() { endSheet(InterfaceSheet::First); }
void InterfaceSheets::closeSheetAssi() { endSheet(InterfaceSheet::Assi); }
void InterfaceSheets::cancelSheetAssi() { endSheet(InterfaceSheet::Assi); }
void InterfaceSheets::closeSheetAccount() { endSheet(InterfaceSheet::Account); }
void InterfaceSheets::cancelSheetAccount() { endSheet(InterfaceSheet::Account); }
void InterfaceSheets::closeSheetEntry() { endSheet(InterfaceSheet::Entry); }
void InterfaceSheets::cancelSheetEntry() { endSheet(InterfaceSheet::Entry); }
// Ends the entry sheet despite its name; the Close button of the entry panel is wired to it.
void InterfaceSheets::openSheet() { endSheet(InterfaceSheet::Entry); }

} // namespace selvano

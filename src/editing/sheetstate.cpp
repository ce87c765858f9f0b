/*
 * Keeps an open flag and a one-shot end handler, and lets a dialog follow the flag: a change
 * signal shows or hides the bound dialog, and a dialog that finishes by itself is reported back as
 * an ended sheet.
 */
#include "editing/sheetstate.h"

#include <QDialog>
#include <QPointer>

#include <utility>

namespace selvano {

void SheetState::beginSheet(std::function<void(int)> ended)
{
    m_ended = std::move(ended);
    if (m_open)
        return;
    m_open = true;
    emit changed();
}

void SheetState::endSheet(int returnCode)
{
    if (m_open)
        didEndSheet(returnCode);
}

void SheetState::didEndSheet(int returnCode)
{
    m_open = false;
    emit changed();
    // Taken out of the member before it runs, the handler runs once and can begin the next sheet
    // without losing the handler it sets.
    if (auto ended = std::exchange(m_ended, {}))
        ended(returnCode);
}

void bindSheet(QDialog* dialog, SheetState* state, int cancelCode)
{
    dialog->setWindowModality(Qt::WindowModal);
    const QPointer<QDialog> sheet(dialog);
    const auto sync = [sheet, state] {
        if (!sheet)
            return;
        if (state->isOpen() && !sheet->isVisible())
            sheet->open();
        else if (!state->isOpen() && sheet->isVisible())
            sheet->hide();
    };
    QObject::connect(state, &SheetState::changed, dialog, sync);
    // Escape and the close box end the dialog; the sheet ends with it.
    QObject::connect(dialog, &QDialog::finished, state, [state, cancelCode](int) { state->endSheet(cancelCode); });
    sync();
}

} // namespace selvano

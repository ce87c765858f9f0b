/*
 * Sends the selected cash book to the printer or to a CSV file. Both routes take the book from the
 * list controller, sort its lines by number and pass them to the cashbook functions, whose result
 * goes to the shared ledger output helpers. Letterhead, print panel and locale are read at the
 * moment of the call, so they must be set before it.
 */
#include "ledgers/cashbookoutput.h"

#include "ledgers/cashbook.h"
#include "ledgers/ledgeroutput.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/settings.h"

#include <algorithm>

namespace selvano {

namespace {

// The lines of a cash book in the order of the lines list: by number.
RecordList linesInOrder(const RecordPtr& cashBook)
{
    RecordList lines = cashBook ? CashbookView(*cashBook).lines() : RecordList();
    // The numbers are compared as numbers, so 10 follows 9, and lines with equal numbers keep
    // their order from the book. Only the local list is sorted.
    std::stable_sort(lines.begin(), lines.end(), [](const RecordPtr& a, const RecordPtr& b) {
        return CashBookItemView(*a).number().toDouble() < CashBookItemView(*b).number().toDouble();
    });
    return lines;
}

} // namespace

CashBookOutput::CashBookOutput(const Services& services, ArrayController* cashBooks, QObject* parent)
    : QObject(parent), m_s(services), m_cashBooks(cashBooks), m_locale(QLocale())
{
}

CashBookOutput::~CashBookOutput() = default;

void CashBookOutput::printKassenbuch()
{
    const RecordPtr book = m_cashBooks ? m_cashBooks->selectedObject() : nullptr;
    if (!book) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    SettingsStore* settings = m_s.settings;
    cashbook::PrintInput input;
    input.cashBook = book;
    input.lines = linesInOrder(book);
    input.letterhead = m_letterhead ? m_letterhead() : QString();
    input.today = Date::now().toDateTime().toLocalTime().date();
    // Without a settings store each lookup gives an empty Value, so the print job can still be
    // built.
    input.setting = [settings](const QString& k) { return settings ? settings->value(k) : Value(); };
    input.locale = m_locale;
    printLedgerPage(cashbook::printJob(input), m_s, m_printPanel);
}

void CashBookOutput::exportKassenbuch()
{
    const RecordPtr book = m_cashBooks ? m_cashBooks->selectedObject() : nullptr;
    if (!book) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    exportLedgerCsv(m_s, cashbook::csvText(linesInOrder(book), m_locale),
                    QStringLiteral("Ledger ") + CashbookView(*book).title());
}

} // namespace selvano

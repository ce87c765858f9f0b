/*
 * Keeps a cash book's stored balance in step with its lines as they are added and deleted, and
 * asks before each deletion. The selection comes from two list controllers held as plain pointers;
 * they are not deleted here, so they must outlive this object. A balance change goes through
 * setBalance, which writes the book and then tells the cash-book list, so that views listening
 * there refresh. Both deletes keep one order: find the selection, ask, then change the data.
 */
#include "ledgers/cashbooklines.h"

#include "ledgers/cashbook.h"
#include "ledgers/ledgeroutput.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "vat/numberformat.h"

#include <cmath>

namespace selvano {

namespace {

const char* const kWatchOut = "Watch Out!";
const char* const kDeleteCashBookQuestion =
    "Deleting complete years is not recommended. Please keep in mind that you probably will have to manually copy "
    "all your entries again. Maybe just creating a single rectification entry is the appropriate action. Do you "
    "really want to delete the entire year?";
const char* const kDeleteLineQuestion =
    "Deleting ledger entries is not recommended. Please keep in mind that you may will have to manually copy the "
    "corresponding tab entry again. Do you really want to delete the ledger entry?";

void beep(const Services& s)
{
    if (s.alerts)
        s.alerts->beep();
}

} // namespace

CashBookLines::CashBookLines(const Services& services, ArrayController* cashBooks, ArrayController* lines,
                             QObject* parent)
    : QObject(parent), m_s(services), m_cashBooks(cashBooks), m_lines(lines), m_locale(QLocale())
{
}

CashBookLines::~CashBookLines() = default;

void CashBookLines::awakeFromNib()
{
    // The ascending order set here is what the rearrangeObjects call in addLine relies on to put a
    // new line in its place.
    if (m_lines)
        m_lines->setSortDescriptors({{QStringLiteral("properties.") + CashBookItemKeys::number(), true}});
}

RecordPtr CashBookLines::selectedCashBook() const
{
    return m_cashBooks ? m_cashBooks->selectedObject() : nullptr;
}

bool CashBookLines::isPresent(const RecordPtr& cashBook) const
{
    // Without a controller, a content list or a book the answer is false.
    const RecordListPtr books = m_cashBooks ? m_cashBooks->content() : nullptr;
    return cashBook && books && books->contains(cashBook);
}

void CashBookLines::addLine(const RecordPtr& cashBook, const RecordPtr& line, float balanceAfter)
{
    // The selected book takes the line through the list controller, so the shown list has it too.
    // Another book, or an addObject that returns false, gets the line appended to its record
    // instead. Both ways end in setBalance, which dereferences the book, so cashBook must not be
    // null.
    if (m_lines && cashBook == selectedCashBook() && m_lines->addObject(line))
        m_lines->rearrangeObjects();
    else
        CashbookEdit(*cashBook).mutableLines().append(line);
    setBalance(cashBook, balanceAfter);
}

void CashBookLines::setBalance(const RecordPtr& cashBook, float balance)
{
    CashbookEdit(*cashBook).setBalance(balance);
    // The record was edited directly, so the list has to be told; the window's balance label
    // listens for this signal.
    if (m_cashBooks)
        m_cashBooks->objectDidChange(cashBook);
}

QString CashBookLines::balanceText() const
{
    const RecordPtr book = selectedCashBook();
    return book ? formatAmount(CashbookView(*book).balance(), AmountRule::Payments, m_locale) : QString();
}

QColor CashBookLines::lineColor(const Record& line)
{
    return cashbook::lineColor(cashbook::lineTint(line.properties()));
}

// ---- Deletes -----------------------------------------------------------------------------

void CashBookLines::deleteCashBook()
{
    const RecordPtr book = selectedCashBook();
    if (!book) {
        beep(m_s);
        return;
    }
    if (!ledgerConfirmCancelDefault(m_s, QString::fromLatin1(kWatchOut), QString::fromUtf8(kDeleteCashBookQuestion),
                                    QStringLiteral("Delete")))
        return;
    // A selected book was found through m_cashBooks, so the pointer cannot be null here.
    m_cashBooks->removeObject(book);
}

void CashBookLines::deleteCashBookItem()
{
    const RecordPtr book = selectedCashBook();
    const RecordPtr line = m_lines ? m_lines->selectedObject() : nullptr;
    if (!book || !line) {
        beep(m_s);
        return;
    }
    // The line's amounts are taken back out of the balance, also when that
    // leaves the till short (a receipt booked by mistake); a negative deposit
    // gives its amount back. An amount that is no number (a damaged file) counts as 0.
    const auto amount = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const float paid = amount(CashBookItemView(*line).payment());
    const float received = amount(CashBookItemView(*line).receipt());
    // A payment of 20 gives +20, a receipt of 50 gives -50, and a receipt of -30 gives +30.
    const double change = double(paid) - double(received);
    if (!ledgerConfirmCancelDefault(m_s, QString::fromLatin1(kWatchOut), QString::fromUtf8(kDeleteLineQuestion),
                                    QStringLiteral("Delete")))
        return;
    if (m_s.log) {
        if (paid != 0.0f)
            m_s.log->line(QString::asprintf("Expense: %lf", double(paid)));
        if (received != 0.0f)
            m_s.log->line(QString::asprintf("Income: %lf", double(received)));
    }
    // Nothing is written until the question is confirmed, so Cancel leaves both the balance and
    // the line as they were.
    setBalance(book, cashbook::balanceAfter(CashbookView(*book).balance(), change));
    m_lines->removeObject(line);
}

} // namespace selvano

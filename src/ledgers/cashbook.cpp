/*
 * Computes balances, line numbers and colours for a cash book and renders its lines as CSV text or
 * a printable page. The functions share no state and only read the records, so storing a result is
 * up to the caller. expenseAllowed() has to be asked before balanceAfter(), which accepts a change
 * that takes the balance below zero. csvText() and printJob() use the same helpers for dates,
 * amounts and rates, but the first replaces awkward characters in free text while the second
 * escapes them for HTML.
 */
#include "ledgers/cashbook.h"

#include "vat/numberformat.h"
#include "vat/tabreport.h"
#include "platform/settingkeys.h"

#include <cmath>

namespace selvano {

namespace cashbook {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

QDate localDate(const Value& v)
{
    // Converted to local time before the day is taken: 23:30 UTC on 31 December is 1 January at
    // UTC+1. A value without a date gives an invalid QDate.
    const auto d = v.toDate();
    return d ? d->toDateTime().toLocalTime().date() : QDate();
}

// Cell styles of the printed table.
const QString kLeftTop = QStringLiteral("text-align: left;vertical-align: top;");
const QString kRightTop = QStringLiteral("text-align: right;vertical-align: top;");

} // namespace

bool expenseAllowed(float balance, float amount)
{
    // The tolerance lets rounding noise pass but not a missing cent: 10.00 less 10.00 is allowed,
    // 10.00 less 10.01 leaves about −0.01 and is refused.
    const float after = balance - amount;
    // Written so that a balance or amount that is no number is refused too.
    return after >= -kShortfallTolerance;
}

float balanceAfter(float balance, double change)
{
    // Widened before the addition, so the sum is not rounded to single precision first. A balance
    // of 0.70, held as about 0.69999999, less 0.70 gives a tiny negative number that rounds to
    // zero cents.
    const double exact = double(balance) + change;
    // + 0.0 turns a rounded −0 into 0.
    return float(std::round(exact * 100.0) / 100.0 + 0.0);
}

bool isCopied(const Record& entry)
{
    // Just the length is tested, so a mark other than kCopiedMark counts too.
    return ItemView(entry).cashBookMark().size() >= 4;
}

LineTint lineTint(const Value& properties)
{
    return properties.isDict() ? lineTint(properties.toDict()) : LineTint::Black;
}

LineTint lineTint(const Dict& d)
{
    LineTint tint = LineTint::Black;
    if (d.value(CashBookItemKeys::payment()).toFloat() > 0.0f)
        tint = LineTint::Red;
    // Tested last so that a receipt wins: payment 5 with receipt 3 is green. A negative receipt
    // without a payment stays black.
    if (d.value(CashBookItemKeys::receipt()).toFloat() > 0.0f)
        tint = LineTint::Green;
    return tint;
}

QColor lineColor(LineTint tint)
{
    switch (tint) {
    case LineTint::Red: return QColor::fromRgbF(0.52844f, 0.083141f, 0.088046f, 1.0f);
    case LineTint::Green: return QColor::fromRgbF(0.172f, 0.506f, 0.094f, 1.0f);
    // Leaves the switch so that the last return also covers a value outside the enum.
    case LineTint::Black: break;
    }
    return QColor(Qt::black);
}

QColor lineColor(const Value& properties)
{
    return lineColor(lineTint(properties));
}

qint32 nextNumber(const RecordList& lines)
{
    // Starting from 0 makes the first number 1, also when the lines hold nothing but negative
    // numbers. Gaps are not filled: 1, 2 and 7 give 8. A fraction is cut first, so 4.7 gives 5.
    double highest = 0.0;
    for (const RecordPtr& line : lines)
        if (line)
            highest = std::max(highest, std::floor(CashBookItemView(*line).number().toDouble()));
    // The cap leaves room for the + 1 below, so the result ends at 2147483647, the largest qint32.
    if (!(highest < 2147483647.0)) // keeps a broken number from overflowing
        highest = 2147483646.0;
    return qint32(highest) + 1;
}

QString amountOrEmpty(float value, const QLocale& locale)
{
    // Two comparisons instead of a test against 0, so that a value that is no number comes out
    // empty as well.
    return value > 0.0f || value < 0.0f ? formatAmount(value, AmountRule::Payments, locale) : QString();
}

QString rateOrEmpty(float rate, const QLocale& locale)
{
    return rate > 0.0f ? formatRate(rate, locale) + QLatin1Char(' ') : QString();
}

QString lineDate(const Record& line, const QLocale& locale)
{
    return shortDateString(localDate(CashBookItemView(line).date()), locale);
}

QString theCSVReplacedStringFromString(const QString& text)
{
    QString out = text;
    const QString bar = QStringLiteral(" | ");
    const QString blank = QStringLiteral(" ");
    // No replacement contains a character that another step looks for, so the steps don't disturb
    // each other. "a,b" becomes "a | b", and a carriage return with line feed becomes two blanks.
    const std::pair<QString, QString> steps[] = {
        {QStringLiteral(","), bar},      {QString(QChar(0x201A)), bar},   {QString(QChar(0x2028)), blank},
        {QStringLiteral("\""), blank},   {QStringLiteral("\n"), blank},   {QStringLiteral("\r"), blank},
    };
    for (const auto& [from, to] : steps)
        if (!out.isEmpty())
            out.replace(from, to);
    return out;
}

QString csvText(const RecordList& lines, const QLocale& locale)
{
    QString text;
    for (const RecordPtr& line : lines) {
        if (!line)
            continue;
        const CashBookItemView view(*line);
        // The order follows the printed columns, with the rate in a field of its own. Amounts skip
        // the replacement, so a decimal comma of the locale survives inside its quoted field.
        text += ledgerCsvRecord({
            QString::number(view.number().toInt64()),
            lineDate(*line, locale),
            theCSVReplacedStringFromString(view.voucher()),
            theCSVReplacedStringFromString(view.transaction()),
            theCSVReplacedStringFromString(view.account()),
            amountOrEmpty(view.receipt(), locale),
            amountOrEmpty(view.payment(), locale),
            amountOrEmpty(view.taxAmount(), locale),
            rateOrEmpty(view.taxRate(), locale),
        });
    }
    return text;
}

LedgerPrintJob printJob(const PrintInput& in)
{
    // A missing reader yields an empty Value for each setting, so the page can still be built.
    const auto setting = [&in](const auto& k) { return in.setting ? in.setting(k.name()) : Value(); };
    const auto label = [&setting](const StringSetting& k) { return setting(k).displayText(); };
    // For text placed in the page; the footer takes the plain label() instead.
    const auto html = [&label](const StringSetting& k) { return htmlEscaped(label(k)); };
    // On paper the amounts keep the pattern's own separators.
    const QLocale paper = QLocale::c();

    const QString title = in.cashBook ? CashbookView(*in.cashBook).title() : QString();
    const float balance = in.cashBook ? CashbookView(*in.cashBook).balance() : 0.0f;
    const QString currency = setting(settingkeys::printCurrency).toBool() ? label(settingkeys::currency) : QString();
    const bool unshortened = setting(settingkeys::printUnshortened).toBool();

    LedgerTable table(QStringLiteral("text-align: left; width: 475px; height: 65px; font-size: 7px;"),
                      setting(settingkeys::printBorder).toBool());
    // The eight headings must match the cells of each row below in number and order. The voucher
    // stands under locReceipt, the receipt under locIncrease and the payment under locDecrease.
    table.addHeaderCell(QStringLiteral("height: 24px; text-align: left; width: 26px; font-weight: bold;"), html(settingkeys::locNo));
    table.addHeaderCell(QStringLiteral("height: 24px; text-align: left; width: 36px; font-weight: bold;"), html(settingkeys::locDate));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 54px; font-weight: bold;"), html(settingkeys::locReceipt));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 194px; font-weight: bold;"), html(settingkeys::locTransaction));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 54px; font-weight: bold;"), html(settingkeys::locAccount));
    table.addHeaderCell(QStringLiteral("text-align: right; width: 66px; font-weight: bold;"), html(settingkeys::locIncrease));
    table.addHeaderCell(QStringLiteral("text-align: right; width: 66px; font-weight: bold;"), html(settingkeys::locDecrease));
    table.addHeaderCell(QStringLiteral("text-align: right; width: 66px; font-weight: bold;"), html(settingkeys::locTaxes),
                        html(settingkeys::locRate));

    for (const RecordPtr& line : in.lines) {
        if (!line)
            continue;
        const CashBookItemView view(*line);
        table.beginRow();
        table.addCell(QStringLiteral("height: 16px; text-align: left;vertical-align: top;"),
                      QString::number(view.number().toInt64()));
        table.addCell(kLeftTop, htmlEscaped(lineDate(*line, in.locale)));
        table.addCell(kLeftTop, htmlEscaped(view.voucher()));
        // Shortened before escaping, so the cut can't fall inside an entity such as &amp;.
        table.addCell(kLeftTop, htmlEscaped(ledgerShortened(view.transaction(), 21, unshortened)));
        table.addCell(kRightTop, htmlEscaped(view.account()));
        table.addCell(kRightTop, amountOrEmpty(view.receipt(), paper));
        table.addCell(kRightTop, amountOrEmpty(view.payment(), paper));
        // The tags are markup and stay unescaped; a line without VAT leaves them around empty
        // text.
        table.addCell(kRightTop, amountOrEmpty(view.taxAmount(), paper) + QStringLiteral("<br><small>") +
                                     htmlEscaped(rateOrEmpty(view.taxRate(), paper)) + QStringLiteral("</small>"));
    }

    // The balance is the one stored in the cash book, not a sum of the lines passed in, so
    // printing a selection of lines doesn't change it.
    const QString headings = QStringLiteral("<h3><b>") + html(settingkeys::locLedger) + QStringLiteral(", ") + htmlEscaped(title) +
                             QStringLiteral("</b></h3><h4><b>") + html(settingkeys::locCashBalance) + QStringLiteral(": ") +
                             formatAmount(balance, AmountRule::Payments, paper) + QLatin1Char(' ') +
                             htmlEscaped(currency) + QStringLiteral("</b></h4>");
    // A caller can fix the date of the page; an invalid one falls back to the current local day.
    const QDate today = in.today.isValid() ? in.today : Date::now().toDateTime().toLocalTime().date();

    LedgerPrintJob job;
    job.fileName = key(kPageFile);
    job.html = ledgerPage(ledgerPageHead(in.setting, in.letterhead, today, in.locale), headings, table.html());
    job.footer = ledgerFooter({label(settingkeys::company), label(settingkeys::locLedger) + QStringLiteral(", ") + title, label(settingkeys::locPage)});
    job.failureMessage = QStringLiteral(
        "Something went wrong while generating the ledger. If this happens again, please contact the Dravik Support.");
    return job;
}

} // namespace cashbook

} // namespace selvano

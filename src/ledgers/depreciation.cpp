/*
 * Works out the yearly depreciation of an asset and writes the asset list as CSV text or as a
 * print job. The calculations depend on their arguments alone and change no record. Both outputs
 * draw on columnTexts, so a row has the same nine values in the same order in each; CSV then
 * doubles the quotes, while print shortens the long texts and escapes them for HTML. Apart from
 * the local time zone and today's date as a fallback, nothing is read from outside the arguments.
 */
#include "ledgers/depreciation.h"

#include "platform/dateutilities.h"
#include "platform/settingkeys.h"
#include "vat/numberformat.h"
#include "vat/tabreport.h"

#include <algorithm>

namespace selvano {

namespace depreciation {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

QDate localDate(const Value& v)
{
    // A value that holds no date becomes an invalid QDate, which yearText tests for.
    const auto d = v.toDate();
    return d ? d->toDateTime().toLocalTime().date() : QDate();
}

// The longest title or comment printed whole; longer ones keep 28 characters and " …".
constexpr int kPrintedLength = 29;

// Cell styles of the printed rows.
const QString kFirstCell = QStringLiteral("height: 16px; text-align: left;vertical-align: top;");
const QString kLeftTop = QStringLiteral("text-align: left;vertical-align: top;");
const QString kRightTop = QStringLiteral("text-align: right;vertical-align: top;");

// The header marks of the years of acquisition and of the end of the life.
const QString kStartMark = QStringLiteral("|\u2192");
const QString kEndMark = QStringLiteral("\u2190| ");

// The nine values of an asset, in column order, as they are written.
QStringList columnTexts(const Record& record, const QLocale& locale)
{
    const AllowanceView asset(record);
    // printJob addresses the title as index 1 and the comment as index 8 and lines up its header
    // cells with this order, so a new or moved column must be changed there too.
    return {
        rowDate(asset.acquired(), locale),
        asset.title(),
        amountText(asset.netCost()),
        taxText(asset.taxAmount()),
        asset.lifeTitle(),
        asset.firstYear(),
        asset.lastYear(),
        amountText(asset.perYear()),
        asset.comment(),
    };
}

QString quotesDoubled(const QString& field)
{
    QString out = field;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return out;
}

} // namespace

// Expenses come in negative and are turned positive. For -1200 over 4 years the net cost is 1200
// and the yearly rate 300. The compensation amount is the net cost less the first year's share:
// 900 after a whole year, 1050 after half a year, and 975 for split 4, which counts nine months of
// 25.
Figures calculate(float expenseWithout, float taxFee, qint64 years, qint64 split, float previousCompensation)
{
    Figures f;
    f.netto = expenseWithout * -1.0f + 0.0f; // + 0 keeps an entry without amounts at 0, not −0
    f.tax = taxFee;
    if (years < 1)
        return f; // no life chosen: nothing to divide by
    const float n = float(years);
    f.rate = f.netto / n;
    // A split that matches no case below keeps the compensation passed in.
    f.compensationAmount = previousCompensation;
    if (split == 1 || split == kWholeYear) {
        f.compensationAmount = f.netto - f.rate;
    } else if (split >= 2 && split <= 12) {
        const float perMonth = f.rate / 12.0f;
        // The starting month counts in full: split 2 gives 11 months and split 12 gives 1.
        const float share = perMonth * float(13 - split);
        f.compensationAmount = f.netto - share;
    } else if (split == kHalfYear) {
        const float half = f.rate / 2.0f;
        f.compensationAmount = f.netto - half;
    }
    return f;
}

bool isValidSplit(qint64 split)
{
    return split >= 1 && split <= kHalfYear;
}

Date endDate(const Date& acquired, qint64 years)
{
    // A life read from a broken setting may be any number; far beyond any date it changes nothing.
    const qint64 life = std::clamp<qint64>(years, -1'000'000'000'000, 1'000'000'000'000);
    // The first year counts as part of the life, so 1 year ends on the day of acquisition and 4
    // years add 3 * 365 = 1095 days. Leap days are not made up for: 15 March 2021 plus 1095 days
    // is 14 March 2024. The clamp above keeps this product within 64 bits.
    return dateByAddingDays(acquired, (life - 1) * 365);
}

QString yearText(const Value& date)
{
    const QDate d = localDate(date);
    // Years are padded to four digits, so 850 becomes 0850; no valid date gives an empty text.
    return d.isValid() ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) : QString();
}

bool isUsed(const Record& entry)
{
    // Only the length of the mark counts, not its content: fewer than four characters means
    // unused.
    return ItemView(entry).depreciationMark().size() >= 4;
}

bool isBalancingEntry(const Record& entry, const QString& balancingLabel)
{
    const ItemView view(entry);
    if (view.accountNumber() == key(kBalancingAccountNumber))
        return true;
    // Every string starts with the empty string, so without the first test an empty label would
    // turn each entry into a balancing entry.
    return !balancingLabel.isEmpty() && view.title().startsWith(balancingLabel);
}

QString amountText(float value)
{
    // Amounts use the C locale whatever the user's is; of the row's values only the date follows
    // the locale passed in.
    return formatAmount(value, AmountRule::AssetList, QLocale::c());
}

QString taxText(float value)
{
    // A tax of 0 or below is left blank.
    return value > 0.0f ? formatAmount(value, AmountRule::Payments, QLocale::c()) : QString();
}

QString rowDate(const Value& date, const QLocale& locale)
{
    return mediumDateString(localDate(date), locale);
}

// Writes one record per asset without a heading line and skips null entries. No assets give an
// empty text.
QString csvText(const RecordList& assets, const QLocale& locale)
{
    QString text;
    for (const RecordPtr& asset : assets) {
        if (!asset)
            continue;
        QStringList fields = columnTexts(*asset, locale);
        for (QString& field : fields)
            field = quotesDoubled(field);
        text += ledgerCsvRecord(fields);
    }
    return text;
}

LedgerPrintJob printJob(const PrintInput& in)
{
    // Takes a setting key of any type by its name; without a lookup function each setting reads as
    // an empty Value.
    const auto setting = [&in](const auto& k) { return in.setting ? in.setting(k.name()) : Value(); };
    const auto label = [&setting](const StringSetting& k) { return setting(k).displayText(); };
    // Text for the page is escaped here, while the footer below gets the plain labels.
    const auto html = [&label](const StringSetting& k) { return htmlEscaped(label(k)); };
    const bool unshortened = setting(settingkeys::printUnshortened).toBool();

    LedgerTable table(QStringLiteral("text-align: left; width: 575px; height: 65px; font-size: 7px;"),
                      setting(settingkeys::printBorder).toBool());
    table.addHeaderCell(QStringLiteral("height: 24px; text-align: left; width: 118px; font-weight: bold;"), html(settingkeys::locDate));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 224px; font-weight: bold;"), html(settingkeys::locDescription));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 72px; font-weight: bold;"), html(settingkeys::locAmount));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 66px; font-weight: bold;"), html(settingkeys::locTaxes));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 118px; font-weight: bold;"), html(settingkeys::locPeriod));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 32px; font-weight: bold;"), kStartMark);
    table.addHeaderCell(QStringLiteral("text-align: right; width: 32px; font-weight: bold;"), kEndMark);
    table.addHeaderCell(QStringLiteral("text-align: right; width: 66px; font-weight: bold;"), html(settingkeys::locPA));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 224px; font-weight: bold;"), html(settingkeys::locComment));

    for (const RecordPtr& asset : in.assets) {
        if (!asset)
            continue;
        QStringList values = columnTexts(*asset, in.locale);
        // Shortening comes before escaping; the other way round, the cut could fall inside an
        // entity such as &amp; and its characters would count towards the length.
        values[1] = ledgerShortened(values[1], kPrintedLength, unshortened);
        values[8] = ledgerShortened(values[8], kPrintedLength, unshortened);
        table.beginRow();
        for (int column = 0; column < values.size(); ++column) {
            // Column 0 also carries the row height, columns 1 to 6 stand on the left, and 7 and 8
            // on the right.
            const QString& style = column == 0 ? kFirstCell : column < 7 ? kLeftTop : kRightTop;
            table.addCell(style, htmlEscaped(values[column]));
        }
    }

    const QString headings = QStringLiteral("<h3><b>") + html(settingkeys::locDepreciations) + QStringLiteral("</b></h3>");
    // A caller can fix the printed date; an invalid one means the current local day.
    const QDate today = in.today.isValid() ? in.today : Date::now().toDateTime().toLocalTime().date();

    LedgerPrintJob job;
    job.fileName = key(kPageFile);
    job.html = ledgerPage(ledgerPageHead(in.setting, in.letterhead, today, in.locale), headings, table.html());
    job.footer = ledgerFooter({label(settingkeys::locDepreciations), label(settingkeys::company), label(settingkeys::locPage)});
    job.failureMessage = QStringLiteral("Something went wrong while generating the depreciations report. If this happens "
                                        "again, please contact the Dravik Support.");
    return job;
}

} // namespace depreciation

} // namespace selvano

/*
 * Turns expense entries into inventory items and inventory items into CSV text or a printable
 * page. An entry's amounts are negative for a cost, and their sign is turned when an item is
 * filled, so the output functions use the stored values as they are. Both outputs walk the items
 * in the given order, skip null records and pass their text to the shared ledger helpers. Nothing
 * is kept between calls; apart from the clock, which stands in for a missing print time, results
 * depend on the arguments.
 */
#include "ledgers/inventory.h"

#include "platform/dateutilities.h"
#include "platform/settingkeys.h"

#include "vat/numberformat.h"
#include "vat/tabreport.h"

#include <tuple>

namespace selvano {

namespace inventory {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

QDateTime localDateTime(const Value& v)
{
    const auto d = v.toDate();
    // A value without a date gives an invalid QDateTime, whose date() is an invalid QDate.
    return d ? d->toDateTime().toLocalTime() : QDateTime();
}

// Cell styles of the printed table.
const QString kRowTop = QStringLiteral("text-align: left;vertical-align: top;");

} // namespace

// ---- Age ----------------------------------------------------------------------------------

// The lists' age rule (the calendar's whole years in local time), so the
// inventory window, its printout and the lists agree.
int wholeYearsBetween(const QDateTime& from, const QDateTime& to)
{
    // An age needs both moments; with either missing it counts as 0 years.
    if (!from.isValid() || !to.isValid())
        return 0;
    // The qualified name picks the function for Date values in the outer namespace, not this one
    // for QDateTime.
    return int(selvano::wholeYearsBetween(Date::fromDateTime(from), Date::fromDateTime(to)));
}

QString ageText(const Value& date, const QDateTime& now, const QString& yearLabel, const QString& yearsLabel)
{
    return ageInYearsText(date, Date::fromDateTime(now), yearLabel, yearsLabel);
}

// ---- Items from entries -------------------------------------------------------------------

bool isUsedForInventory(const Record& entry)
{
    // A mark counts from four characters on: "yes" does not, "true" does.
    return ItemView(entry).inventoryMark().size() > 3;
}

// Turns the sign and does not clamp, so the result is positive only for a negative expense: −119
// gives 119, but 20 gives −20. The product is formed in double, which holds any float exactly, so
// nothing is lost on the way back.
float positiveValue(float expense)
{
    // + 0.0 turns −0 (an entry without a kind) into 0.
    return float(double(expense) * -1.0 + 0.0);
}

// Overwrites the item's amounts, date and title and leaves its category and comment alone. The
// entry is only read, so marking it as used is up to the caller.
void fillFromEntry(Record& item, const Record& entry)
{
    const ItemView from(entry);
    InventoryItemEdit to(item);
    to.setGross(positiveValue(from.grossExpense()));
    to.setNet(positiveValue(from.netExpense()));
    to.setDate(from.date());
    to.setTitle(from.title());
}

// ---- Printout and CSV ---------------------------------------------------------------------

QString amountText(float value, const QLocale& locale)
{
    return formatAmount(value, AmountRule::AssetList, locale);
}

QString csvField(const QString& text)
{
    QString out = text;
    // A quote inside a field is doubled so that it does not end the field: 19" screen becomes 19""
    // screen. The enclosing quotes are not added here.
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return out;
}

QString csvText(const RecordList& items, const QLocale& locale)
{
    QString text;
    for (const RecordPtr& item : items) {
        if (!item)
            continue;
        const InventoryItemView view(*item);
        // There is no heading row, so a reader of the file knows the six fields by their order
        // alone. Dates follow the user's locale, while amounts use the C locale and look the same
        // for every user.
        text += ledgerCsvRecord({
            mediumDateString(localDateTime(view.date()).date(), locale),
            csvField(view.title()),
            amountText(view.gross(), QLocale::c()),
            amountText(view.net(), QLocale::c()),
            csvField(view.category()),
            csvField(view.comment()),
        });
    }
    return text;
}

QString csvFileName(const QString& company)
{
    return ledgerFileName(QStringLiteral("Inventory ") + company);
}

LedgerPrintJob printJob(const PrintInput& in)
{
    // Without a reader each setting is an empty value, so the page is still built, with empty
    // labels and the options off.
    const auto setting = [&in](const auto& k) { return in.setting ? in.setting(k.name()) : Value(); };
    const auto label = [&setting](const StringSetting& k) { return setting(k).displayText(); };
    // For labels placed straight into markup. Labels that go into ageText() stay plain, because
    // its whole result is escaped later and an "&" would otherwise be escaped twice.
    const auto html = [&label](const StringSetting& k) { return htmlEscaped(label(k)); };
    // On paper the amounts keep the pattern's own separators.
    const QLocale paper = QLocale::c();
    const bool unshortened = setting(settingkeys::printUnshortened).toBool();
    const auto shortened = [unshortened](const QString& text) {
        // Shortened first and escaped afterwards. The other way round, the cut could fall inside
        // an entity such as &amp; and markup would count towards the length.
        return htmlEscaped(ledgerShortened(text, kPrintedTextLength, unshortened));
    };
    // Fixed once before the rows, so that all ages on the page are counted to the same moment.
    const QDateTime now = in.now.isValid() ? in.now : Date::now().toDateTime();

    LedgerTable table(QStringLiteral("text-align: left; width: 575px; height: 65px; font-size: 7px;"),
                      setting(settingkeys::printBorder).toBool());
    // The six headings stand in the order of the cells added per row below; a column must be added
    // or moved in both places.
    table.addHeaderCell(QStringLiteral("height: 24px; text-align: left; width: 86px; font-weight: bold;"), html(settingkeys::locAge));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 196px; font-weight: bold;"), html(settingkeys::locDescription));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 72px; font-weight: bold;"), html(settingkeys::locGros));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 72px; font-weight: bold;"), html(settingkeys::locNet));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 112px; font-weight: bold;"), html(settingkeys::locCategory));
    table.addHeaderCell(QStringLiteral("text-align: left; width: 196px; font-weight: bold;"), html(settingkeys::locComment));

    const QString yearLabel = label(settingkeys::locYear);
    const QString yearsLabel = label(settingkeys::locYears);
    for (const RecordPtr& item : in.items) {
        if (!item)
            continue;
        const InventoryItemView view(*item);
        // Begun after the null check, so a skipped record leaves no empty row.
        table.beginRow();
        table.addCell(QStringLiteral("height: 16px; text-align: left;vertical-align: top;"),
                      htmlEscaped(ageText(view.date(), now, yearLabel, yearsLabel)));
        table.addCell(kRowTop, shortened(view.title()));
        table.addCell(kRowTop, amountText(view.gross(), paper));
        table.addCell(kRowTop, amountText(view.net(), paper));
        table.addCell(kRowTop, shortened(view.category()));
        table.addCell(kRowTop, shortened(view.comment()));
    }

    const QString headings = QStringLiteral("<h3><b>") + html(settingkeys::locInventory) + QStringLiteral("</b></h3>");
    // Without a given day the page bears the local day of the moment the ages are counted to.
    const QDate today = in.today.isValid() ? in.today : now.toLocalTime().date();

    LedgerPrintJob job;
    job.fileName = key(kPageFile);
    job.html = ledgerPage(ledgerPageHead(in.setting, in.letterhead, today, in.locale), headings, table.html());
    job.footer = ledgerFooter({label(settingkeys::company), label(settingkeys::locInventory), label(settingkeys::locPage)});
    job.failureMessage = QStringLiteral(
        "Something went wrong while generating the list. If this happens again, please contact the Dravik Support.");
    return job;
}

} // namespace inventory

} // namespace selvano

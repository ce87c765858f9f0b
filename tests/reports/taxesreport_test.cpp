/*
 * Builds small sets of tabs in memory, renders them with buildTaxesReport and checks the HTML that
 * comes back. A test first changes the settings or tabs of its Report and then calls build, which
 * reads both at that moment. Pages are checked whole against stored references, by single
 * fragments, or through rateRows and paymentRows, which cut out the amount rows by their inline
 * style and split them with cellsOf.
 */
#include "reports/taxesreport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

const QString kLetterhead = QStringLiteral("<font face=\"Helvetica\"><b>Muster GmbH</b>");

// An entry with its VAT: the tax tag is the rate slot (4 tax-exempt, 5 not taxable).
RecordPtr vatEntry(int kind, float gross, float vat, int taxTag, bool withVat = true, int day = 1)
{
    // Expenses (kind 1) get a negative gross and net, while the VAT amount stays positive for
    // either sign: expenseAt(59.5, 9.5, 1) has gross -59.5, net -50 and a fee of 9.5.
    const float sign = kind == 1 ? -1.0f : 1.0f;
    RecordPtr e = entry({kind, sign * gross, sign * (gross - vat)});
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, 1, day), QTime(12, 0)))));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(withVat));
    e->setValue(QStringLiteral("taxTag"), Value::int32(taxTag));
    e->setValue(kind == 1 ? QStringLiteral("taxFeeGet") : QStringLiteral("taxFeePay"), Value::float32(vat));
    return e;
}
RecordPtr incomeAt(float gross, float vat, int tag) { return vatEntry(2, gross, vat, tag); }
RecordPtr expenseAt(float gross, float vat, int tag) { return vatEntry(1, gross, vat, tag); }

// Tests fill this by position, and the payment table prints its cells in the same order. The
// balance is a stored figure and is not worked out from the other three: {1, 2, 3, 4} prints 4.00,
// although 1 + 2 - 3 is 0.
struct Booked {
    float payment, additional, refund, balance;
};

RecordPtr filedTab(const QString& title, const RecordList& entries, QDate bookedOn, const Booked& b)
{
    RecordPtr t = tab(title, entries);
    // On a tab this key says that the declaration was filed; on an entry the same key says whether
    // its VAT counts.
    t->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    t->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(bookedOn, QTime(10, 30)))));
    t->setValue(QStringLiteral("payment"), Value::float32(b.payment));
    t->setValue(QStringLiteral("additionalPayment"), Value::float32(b.additional));
    t->setValue(QStringLiteral("rePayment"), Value::float32(b.refund));
    t->setValue(QStringLiteral("balance"), Value::float32(b.balance));
    return t;
}

// The example year: Januar filed with an income at rate 1 and expenses at
// rates 1 and 2, Februar not filed with an expense at rate 1.
RecordList exampleYear()
{
    // The booked figures agree with the entries: output VAT of 190 less input VAT of 16.5 (9.5 +
    // 7) leaves 173.5.
    return {filedTab(QStringLiteral("Januar"),
                     {incomeAt(1190.0f, 190.0f, 1), expenseAt(59.5f, 9.5f, 1), expenseAt(107.0f, 7.0f, 2)},
                     QDate(2015, 2, 10), {190.0f, 0.0f, 16.5f, 173.5f}),
            tab(QStringLiteral("Februar"), {expenseAt(119.0f, 19.0f, 1)})};
}

struct Report {
    Settings settings;
    RecordList tabs = exampleYear();

    Report()
    {
        // With the currency off an amount still ends in one space, so the expected strings read
        // "190.00 ".
        settings.set("prefsPrintCurrency", Value::boolean(false));
        settings.set("prefs1Rate", Value::int32(19));
        settings.set("prefs2Rate", Value::int32(7));
        settings.set("prefs3Rate", Value::int32(5));
    }

    // Renders afresh on each call, so a test may change settings or tabs and build again. The
    // fixed print date keeps the page independent of the day the tests run.
    QString build(const QLocale& locale = english()) const
    {
        return buildTaxesReport({tabs, QStringLiteral("2015"), kLetterhead, QDate(2016, 3, 1), settings.reader(), locale})
            .html;
    }
};

QStringList cellsOf(const QString& rowHtml)
{
    // Inner tags are dropped and the text around them is joined without a gap, which is how
    // "Balance2015" comes about. The dot does not match a line break, so a cell spanning several
    // lines would be missed.
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    static const QRegularExpression tagRe(QStringLiteral("<[^>]*>"));
    QStringList cells;
    for (auto c = cellRe.globalMatch(rowHtml); c.hasNext();)
        cells << c.next().captured(1).remove(tagRe);
    return cells;
}

// The amount rows of the rate tables in page order: label, then the three slots.
QList<QStringList> rateRows(const QString& html)
{
    // The 76px first cell marks a rate row; payment rows differ by their 112px. If the report's
    // inline style changes, nothing matches and the comparisons fail even where the amounts are
    // right.
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"height: 24px; width: 76px;.*?</tr>"));
    QList<QStringList> rows;
    for (auto it = rowRe.globalMatch(html); it.hasNext();)
        rows << cellsOf(it.next().captured(0));
    return rows;
}

// The amount rows of the payment tables in page order.
QList<QStringList> paymentRows(const QString& html)
{
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"height: 24px; width: 112px;.*?</tr>"));
    QList<QStringList> rows;
    for (auto it = rowRe.globalMatch(html); it.hasNext();)
        rows << cellsOf(it.next().captured(0));
    return rows;
}

using Rows = QList<QStringList>;

} // namespace

TEST(TaxesReport, PagesMatchTheReferences)
{
    struct Case {
        const char* file;
        QLocale locale;
        bool border;
    };
    const Case cases[] = {{"taxes_en.html", english(), false}, {"taxes_de_border.html", german(), true}};
    for (const Case& c : cases) {
        Report r;
        r.settings.set("prefsPrintCurrency", Value::boolean(true));
        r.settings.set("prefsPrintBorder", Value::boolean(c.border));
        // The empty tab brings the layout without rate tables into the reference page.
        r.tabs.append(tab(QStringLiteral("März"), {}));
        const QString html = r.build(c.locale);
        EXPECT_EQ(html, referencePage(QString::fromLatin1(c.file), html)) << c.file;
    }
}

TEST(TaxesReport, TheExampleYearPerTabAndRate)
{
    Report r;
    const QString html = r.build();
    EXPECT_TRUE(html.contains(QStringLiteral("<h4>Januar</h4></div>VAT Declaration Created on: Feb 10, 2015<br><br><table")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h4>Februar</h4></div>VAT Declaration not yet declared<br><br><table")));
    // Seven is also the number of amount rows expected below: three for each of the two tabs and
    // one for the year.
    EXPECT_EQ(html.count(QStringLiteral("Rate 1 <br><small>(19,00 %)</small>")), 7);
    EXPECT_EQ(html.count(QStringLiteral("Rate 2 <br><small>(7,00 %)</small>")), 7);
    EXPECT_EQ(html.count(QStringLiteral("Rate 3 <br><small>(5,00 %)</small>")), 7);

    // At rate 1 Januar gives 190 - 9.5 = 180.5 and Februar 0 - 19 = -19, so the year ends at
    // 161.5. The unfiled Februar counts towards the year's VAT just as the filed Januar does.
    EXPECT_EQ(rateRows(html), (Rows{{"Income", "190.00 ", "0.00 ", "0.00 "},
                                    {"Expenses", "9.50 ", "7.00 ", "0.00 "},
                                    {"Balance", "180.50 ", "-7.00 ", "0.00 "},
                                    {"Income", "0.00 ", "0.00 ", "0.00 "},
                                    {"Expenses", "19.00 ", "0.00 ", "0.00 "},
                                    {"Balance", "-19.00 ", "0.00 ", "0.00 "},
                                    {"Balance2015", "161.50 ", "-7.00 ", "0.00 "}}));
    // Januar's booked payments, then the year's: Februar adds nothing.
    EXPECT_EQ(paymentRows(html), (Rows{{"190.00 ", "0.00 ", "16.50 ", "173.50 "}, {"190.00 ", "0.00 ", "16.50 ", "173.50 "}}));
    EXPECT_TRUE(html.contains(QStringLiteral("<h3><b>VAT, 2015</b></h3><br><br><table")));

    // In German the rate is "19.00 %" and the booking date medium style.
    const QString de = r.build(german());
    EXPECT_TRUE(de.contains(QStringLiteral("Rate 1 <br><small>(19.00 %)</small>")));
    EXPECT_TRUE(de.contains(QStringLiteral("Created on: 10.02.2015")));
}

TEST(TaxesReport, AnEmptyTabShowsOnlyItsHeadingAndStatus)
{
    Report r;
    // Neither tab has entries and only the second is filed, which separates two conditions:
    // entries bring the rate tables, the filed mark brings the payment row.
    r.tabs = {tab(QStringLiteral("Leer"), {}),
              filedTab(QStringLiteral("Gebucht"), {}, QDate(2015, 3, 10), {1.0f, 2.0f, 3.0f, 4.0f})};
    const QString html = r.build();
    // No rate tables but the year's, one separator only: the report's.
    EXPECT_EQ(rateRows(html), (Rows{{"Balance2015", "0.00 ", "0.00 ", "0.00 "}}));
    // QString::count includes overlapping matches, so 1 means a single run of exactly 96
    // underscores; a run of 97 would count as 2.
    EXPECT_EQ(html.count(QString(96, u'_')), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<h4>Leer</h4></div>VAT Declaration not yet declared<br><br><div")));
    // A filed tab still shows and adds its payments.
    EXPECT_EQ(paymentRows(html), (Rows{{"1.00 ", "2.00 ", "3.00 ", "4.00 "}, {"1.00 ", "2.00 ", "3.00 ", "4.00 "}}));

    // Filed but never booked: zeros.
    RecordPtr never = tab(QStringLiteral("Nie"), {});
    never->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    r.tabs = {never};
    EXPECT_EQ(paymentRows(r.build())[0], (QStringList{"0.00 ", "0.00 ", "0.00 ", "0.00 "}));
}

TEST(TaxesReport, OnlyEntriesWithVatAtTheThreeRatesCount)
{
    struct Case {
        RecordPtr entry;
        QStringList output, input;
    };
    const QStringList zero = {"0.00 ", "0.00 ", "0.00 "};
    // Tags 4, 5 and 0 lie outside the three slots and count nowhere, although the entries carry a
    // VAT amount. The last two have a valid tag but VAT switched off, which excludes them on
    // either side. Kind 0 lands in the Income row like kind 2.
    const Case cases[] = {
        {expenseAt(107.0f, 7.0f, 2), zero, {"0.00 ", "7.00 ", "0.00 "}},
        {expenseAt(105.0f, 5.0f, 3), zero, {"0.00 ", "0.00 ", "5.00 "}},
        {vatEntry(0, 119.0f, 19.0f, 1), {"19.00 ", "0.00 ", "0.00 "}, zero},
        {expenseAt(107.0f, 7.0f, 4), zero, zero},
        {expenseAt(107.0f, 7.0f, 5), zero, zero},
        {expenseAt(107.0f, 7.0f, 0), zero, zero},
        {vatEntry(1, 107.0f, 7.0f, 2, false), zero, zero},
        {vatEntry(2, 107.0f, 7.0f, 2, false), zero, zero},
    };
    for (const Case& c : cases) {
        Report r;
        r.tabs = {tab(QStringLiteral("A"), {c.entry})};
        const Rows rows = rateRows(r.build());
        // A tab with an entry gives three rows and the year one more, even if that entry counts
        // for nothing. Asserting the size first keeps the indexing below within the list.
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].mid(1), c.output) << c.entry->intValue(QStringLiteral("taxTag"));
        EXPECT_EQ(rows[1].mid(1), c.input) << c.entry->intValue(QStringLiteral("taxTag"));
    }
}

// Two number rules meet here: rate cells group thousands by magnitude, so -1500 prints as
// -1,500.00, while payment cells group only from 1000 up, so the same value prints as -1500.00.
TEST(TaxesReport, PaymentsArePlainWhenNegativeVatBalancesByMagnitude)
{
    Report r;
    // Output VAT 1000 at rate 1, input VAT 1500 at rate 2, 999.99 both sides at rate 3.
    r.tabs = {filedTab(QStringLiteral("A"),
                       {incomeAt(6263.16f, 1000.0f, 1), expenseAt(22928.57f, 1500.0f, 2), incomeAt(2000.0f, 999.99f, 3)},
                       QDate(2015, 2, 10), {1000.0f, 999.99f, 0.0f, -1500.0f})};
    const QString html = r.build();
    const Rows rates = rateRows(html);
    ASSERT_EQ(rates.size(), 4);
    // Rate 3 holds an income only, so 999.99 shows under Income and Balance and its expenses cell
    // stays 0.00.
    EXPECT_EQ(rates[0], (QStringList{"Income", "1,000.00 ", "0.00 ", "999.99 "}));
    EXPECT_EQ(rates[1], (QStringList{"Expenses", "0.00 ", "1,500.00 ", "0.00 "}));
    EXPECT_EQ(rates[2], (QStringList{"Balance", "1,000.00 ", "-1,500.00 ", "999.99 "}));
    EXPECT_EQ(rates[3], (QStringList{"Balance2015", "1,000.00 ", "-1,500.00 ", "999.99 "}));
    EXPECT_EQ(paymentRows(html), (Rows{{"1,000.00 ", "999.99 ", "0.00 ", "-1500.00 "},
                                       {"1,000.00 ", "999.99 ", "0.00 ", "-1500.00 "}}));

    // Input VAT of 1000 at one rate: the balance -1000 is grouped too.
    r.tabs = {tab(QStringLiteral("B"), {expenseAt(6263.16f, 1000.0f, 1)})};
    EXPECT_EQ(rateRows(r.build())[2], (QStringList{"Balance", "-1,000.00 ", "0.00 ", "0.00 "}));
}

// From 16,777,216 on, floats are 2 apart, so adding 1 falls halfway and rounds back to the even
// neighbour. A double sum would give 16,777,217.00. Both yearly totals are covered, the VAT
// balance and the payments.
TEST(TaxesReport, YearTotalsAreSinglePrecisionSums)
{
    Report r;
    // 16,777,216 + 1 is 16,777,216 in single precision.
    r.tabs = {filedTab(QStringLiteral("A"), {incomeAt(1.0f, 16777216.0f, 1)}, QDate(2015, 2, 10), {16777216.0f, 0, 0, 0}),
              filedTab(QStringLiteral("B"), {incomeAt(1.0f, 1.0f, 1)}, QDate(2015, 3, 10), {1.0f, 0, 0, 0})};
    const QString html = r.build();
    EXPECT_EQ(rateRows(html).last(), (QStringList{"Balance2015", "16,777,216.00 ", "0.00 ", "0.00 "}));
    EXPECT_EQ(paymentRows(html).last()[0], QStringLiteral("16,777,216.00 "));
}

TEST(TaxesReport, TextsPrintAsTypedAndAMissingRateLeavesEmptyBrackets)
{
    Report r;
    r.settings.set("prefsCurrency", Value::string(QStringLiteral("<€>")));
    // The Report constructor switched the currency off; it has to be on for the escaped sign to
    // reach the page.
    r.settings.set("prefsPrintCurrency", Value::boolean(true));
    r.settings.set("locVAT", Value::string(QStringLiteral("VAT & Co")));
    r.settings.set("prefs3Rate", Value::string(QString()));
    r.tabs = {tab(QStringLiteral("Kabel <5m>"), {incomeAt(119.0f, 19.0f, 1)})};
    const QString html = r.build();
    EXPECT_TRUE(html.contains(QStringLiteral("<h4>Kabel &lt;5m&gt;</h4>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h3><b>VAT &amp; Co, 2015</b></h3>")));
    EXPECT_TRUE(html.contains(QStringLiteral("19.00 &lt;€&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Rate 3 <br><small>()</small>")));
}

// The overview and taxes reports as the user gets them: the PDF of the output chain.
#include <gtest/gtest.h>

#include <QMap>
#include <QPair>

#include <cmath>

#include "reportsfixture.h"
#include "support/pdftext.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

class OverviewTaxesPdfTest : public JournalTest {
protected:
    // Previews the report of the tag and returns the text of its PDF's pages.
    QStringList previewPages(int tag)
    {
        openAndChoose(tag);
        controller->output().previewJournal();
        scheduler.advance(2.0);
        EXPECT_EQ(preview.shown.size(), 1);
        return pdftext::pages(pdfPath());
    }
};

RecordPtr dated(RecordPtr e, const QString& title, int day, int taxTag, float vat)
{
    e->setValue(QStringLiteral("title"), Value::string(title));
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, 1, day), QTime(12, 0)))));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(19.0f));
    e->setValue(QStringLiteral("taxTag"), Value::int32(taxTag));
    const bool isExpense = e->intValue(QStringLiteral("kind")) == 1;
    e->setValue(isExpense ? QStringLiteral("taxFeeGet") : QStringLiteral("taxFeePay"), Value::float32(vat));
    return e;
}

} // namespace

TEST_F(OverviewTaxesPdfTest, OverviewListsEveryEntryNumberedThroughTheYear)
{
    LocaleGuard locale{english()};
    addTabs({tab(QStringLiteral("Januar"), {dated(income(1190.0f, 1000.0f), QStringLiteral("Kabel <5m>"), 3, 1, 190.0f),
                                            dated(expense(-59.5f, -50.0f), QStringLiteral("Papier"), 9, 1, 9.5f)}),
             tab(QStringLiteral("Februar"), {dated(expense(-1190.0f, -1000.0f), QStringLiteral("Laptop"), 20, 1, 190.0f)})});
    const QStringList pages = previewPages(2);
    ASSERT_GE(pages.size(), 1);
    EXPECT_EQ(pdftext::lastLine(pages[0]), QStringLiteral("Muster GmbH · Overview, 2015 · Page 1"));
    const auto words = pdftext::words(pdfPath());
    // (The word boxes come as XML: "<" reads "&lt;" there.)
    EXPECT_EQ(pdftext::rowFrom(words, 1, QStringLiteral("Kabel"), 3.0),
              QStringLiteral("Kabel &lt;5m&gt; 1,000.00 19,00 % 1,190.00 ⇤"));
    EXPECT_EQ(pdftext::rowFrom(words, 1, QStringLiteral("Laptop"), 3.0), QStringLiteral("Laptop -1,000.00 19,00 % -1,190.00 ⇥"));
    const QString text = pages.join(u' ').simplified();
    for (const char* expected : {"Overview, 2015", "Kabel <5m>", "Januar", "Februar", "1/3/15", "1/20/15"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // Each separator line is whole on its line: 96 underscores, none wrapped onto the next.
    QMap<QPair<int, long>, int> separatorLines; // page and line: underscores
    for (const pdftext::Word& w : words)
        if (w.text.startsWith(u'_'))
            separatorLines[{w.page, std::lround((w.yMin + w.yMax) / 2.0)}] += int(w.text.count(u'_'));
    ASSERT_EQ(separatorLines.size(), 3); // after each tab and before the year's balance
    for (int underscores : separatorLines)
        EXPECT_EQ(underscores, 96);
}

TEST_F(OverviewTaxesPdfTest, TaxesShowTheRatesPerTabAndTheYear)
{
    LocaleGuard locale{english()};
    settings.setInteger(QStringLiteral("prefs1Rate"), 19);
    settings.setInteger(QStringLiteral("prefs2Rate"), 7);
    settings.setInteger(QStringLiteral("prefs3Rate"), 5);
    addTabs({tab(QStringLiteral("Januar"), {dated(income(1190.0f, 1000.0f), QStringLiteral("Honorar"), 3, 1, 190.0f),
                                            dated(expense(-107.0f, -100.0f), QStringLiteral("Buch"), 9, 2, 7.0f)}),
             tab(QStringLiteral("Februar"), {dated(expense(-119.0f, -100.0f), QStringLiteral("Laptop"), 20, 1, 19.0f)})});
    const QStringList pages = previewPages(3);
    ASSERT_GE(pages.size(), 1);
    EXPECT_EQ(pdftext::lastLine(pages.last()), QStringLiteral("Muster GmbH · Taxes, %1 · Page %2").arg(2015).arg(pages.size()));
    const QString text = pages.join(u' ').simplified();
    for (const char* expected : {"Taxes, 2015", "VAT Declaration not yet declared", "Rate 1", "(19,00 %)", "VAT, 2015"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // The year's VAT balance per rate: 190 - 19 at rate 1, -7 at rate 2.
    const auto words = pdftext::words(pdfPath());
    int yearPage = 0;
    for (const pdftext::Word& w : words)
        if (w.text == QLatin1String("171.00"))
            yearPage = w.page;
    ASSERT_GT(yearPage, 0);
    EXPECT_TRUE(pdftext::rowFrom(words, yearPage, QStringLiteral("171.00")).startsWith(QStringLiteral("171.00 EUR -7.00 EUR 0.00 EUR")));
}

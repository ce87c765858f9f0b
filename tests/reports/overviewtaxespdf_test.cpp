// The overview and taxes reports as the user gets them: the PDF of the output chain.
#include <gtest/gtest.h>

#include <QMap>
#include <QPair>
#include <QSet>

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

// An entry whose text is longer than a page runs on to the next page between
// two of its lines: each word once in the PDF's text, none below the body.
TEST_F(OverviewTaxesPdfTest, AnEntryLongerThanAPageHasEachLineOnOnePage)
{
    LocaleGuard locale{english()};
    settings.setBool(QStringLiteral("prefsPrintUnshortened"), true);
    addTabs({tab(QStringLiteral("Januar"), {dated(income(119.0f, 100.0f), pdftext::numberedWords(QStringLiteral("Word"), 700), 3, 1, 19.0f),
                                            dated(expense(-59.5f, -50.0f), QStringLiteral("Papier"), 9, 1, 9.5f)})});
    const QStringList pages = previewPages(2);
    ASSERT_GE(pages.size(), 2);
    const pdftext::WordCount count =
        pdftext::countWords(pdftext::words(pdfPath()), QStringLiteral("Word"), 40.0, 842.0 - 60.0);
    EXPECT_EQ(count.times.size(), 700);
    EXPECT_TRUE(count.repeated().isEmpty()) << count.repeated().join(u' ').toStdString();
    EXPECT_TRUE(count.outsideTheBody.isEmpty()) << count.outsideTheBody.join(u' ').toStdString();
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pdftext::lastLine(pages[p]), QStringLiteral("Muster GmbH · Overview, 2015 · Page %1").arg(p + 1));
    EXPECT_TRUE(pages.join(u' ').contains(QStringLiteral("Papier")));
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

// Wherever the first tab's list ends, the next tab's heading is on the page of
// its sums and its first entry, and the taxes report's year heading on the
// page of the year's payments. A shortened title keeps its " …" on its line,
// and the text layer reads "(Offener Posten)" in plain letters.
TEST_F(OverviewTaxesPdfTest, HeadingsStayWithTheirTablesAndTitlesWithTheirEllipsis)
{
    LocaleGuard locale{english()};
    const QString shortened = QStringLiteral("Honorar Müller; \"Beratung\" Grundgebühr Januar");
    QSet<int> taxesHeadingPages;
    for (int count = 14; count <= 34; count += 2) {
        RecordList januar;
        januar << dated(income(119.0f, 100.0f, true), shortened, 2, 1, 19.0f);
        // A longer number in its row narrows the column of the titles.
        januar.last()->setValue(QStringLiteral("number"), Value::string(QStringLiteral("R") + QString(6 + (count - 14) / 2, u'1')));
        for (int i = 1; i < count; ++i)
            januar << dated(income(119.0f, 100.0f), QStringLiteral("Honorar %1").arg(i), 3 + i % 20, 1, 19.0f);
        RecordList tabs = {tab(QStringLiteral("Januar"), januar),
                           tab(QStringLiteral("Februar"), {dated(expense(-119.0f, -100.0f), QStringLiteral("Laptop"), 20, 1, 19.0f)})};
        // The taxes report's sections are shorter: more tabs bring its year's heading down the page.
        for (int t = 0; t < count / 4; ++t)
            tabs << tab(QStringLiteral("Tab%1").arg(t), {dated(expense(-119.0f, -100.0f), QStringLiteral("Papier"), 9, 1, 19.0f)});
        if (const auto shown = ctl.listController->content())
            ctl.listController->removeObjects(RecordList(*shown));
        addTabs(tabs);

        const QString at = QStringLiteral("%1 entries").arg(count);
        preview.shown.clear();
        const QStringList overview = previewPages(2);
        ASSERT_FALSE(overview.isEmpty()) << at.toStdString();
        auto words = pdftext::words(pdfPath());
        const pdftext::Word* heading = nullptr;
        const pdftext::Word* laptop = nullptr;
        const pdftext::Word* g = nullptr;
        const pdftext::Word* ellipsis = nullptr;
        for (const pdftext::Word& w : words) {
            if (!heading && w.text == QLatin1String("Februar"))
                heading = &w;
            if (!laptop && w.text == QLatin1String("Laptop"))
                laptop = &w;
            if (!g && (w.text == QLatin1String("G") || (w.text.startsWith(u'G') && w.text.contains(QChar(0x2026)))))
                g = &w; // the title's last letter
            if (!ellipsis && w.text.contains(QChar(0x2026)))
                ellipsis = &w;
        }
        ASSERT_TRUE(heading && laptop && g && ellipsis) << at.toStdString();
        EXPECT_EQ(heading->page, laptop->page) << at.toStdString();
        EXPECT_EQ(g->page, ellipsis->page) << at.toStdString();
        EXPECT_NEAR((g->yMin + g->yMax) / 2.0, (ellipsis->yMin + ellipsis->yMax) / 2.0, 1.0) << at.toStdString();
        EXPECT_TRUE(overview.join(u' ').contains(QLatin1String("(Offener Posten)"))) << at.toStdString();

        preview.shown.clear();
        const QStringList taxes = previewPages(3);
        ASSERT_FALSE(taxes.isEmpty()) << at.toStdString();
        words = pdftext::words(pdfPath());
        const pdftext::Word* vat = nullptr;
        const pdftext::Word* payment = nullptr;
        for (const pdftext::Word& w : words) {
            if (w.text == QLatin1String("VAT,"))
                vat = &w;
            if (vat && !payment && w.text == QLatin1String("Payment"))
                payment = &w;
        }
        ASSERT_TRUE(vat && payment) << at.toStdString();
        EXPECT_EQ(vat->page, payment->page) << at.toStdString();
        taxesHeadingPages.insert(vat->page);
    }
    // The year's heading came down to the foot of a page and went on to the next.
    EXPECT_GE(taxesHeadingPages.size(), 2u);
}

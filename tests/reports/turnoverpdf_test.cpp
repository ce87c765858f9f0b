// The turnover report as the user gets it: the PDF of the output chain.
#include <gtest/gtest.h>

#include "reportsfixture.h"
#include "support/pdftext.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

class TurnoverPdfTest : public JournalTest {};

} // namespace

TEST_F(TurnoverPdfTest, PdfShowsTheFooterTheRowsAndTheBalances)
{
    LocaleGuard locale{english()};
    settings.setString(QStringLiteral("prefsCompany"), QStringLiteral("Müller & Söhne"));
    addTabs(exampleTabs());
    openAndChoose(1);
    controller->output().previewJournal();
    scheduler.advance(2.0);
    ASSERT_EQ(preview.shown.size(), 1);

    const QStringList pages = pdftext::pages(pdfPath());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pdftext::lastLine(pages[0]), QStringLiteral("Müller & Söhne · Turnover, 2015 · Page 1"));
    const QString text = pages[0].simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Müller & Söhne"))) << text.toStdString();
    // Amounts and their currency share narrow cells and may wrap: read each row by position.
    const auto words = pdftext::words(pdfPath());
    EXPECT_EQ(pdftext::rowFrom(words, 1, QStringLiteral("Januar")),
              QStringLiteral("Januar -59.50 EUR -50.00 EUR 1,190.00 EUR 1,000.00 EUR"));
    EXPECT_EQ(pdftext::rowFrom(words, 1, QStringLiteral("Februar")),
              QStringLiteral("Februar -1,190.00 EUR -1,000.00 EUR 0.00 EUR 0.00 EUR"));
    EXPECT_TRUE(text.contains(QStringLiteral("-59.50")) && text.contains(QStringLiteral("-50.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Turnover, 2015"))) << text.toStdString();
}

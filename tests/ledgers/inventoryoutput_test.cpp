/*
 * Checks what leaves the inventory as a file or on paper. The CSV tests queue a path or a cancel,
 * run exportInventory and read the file back, both through Python's csv reader and byte by byte.
 * The print tests look at the generated HTML, either from inventory::printJob directly or from the
 * Inventory.html that printInventory leaves in the support folder, and at the text of the PDF that
 * the print panel writes. For both outputs a failed write must end in exactly one alert.
 */
#include "ledgers/inventory.h"
#include "ledgers/inventorycontroller.h"
#include "ledgers/ledgeroutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "inventoryfixture.h"
#include "support/pythoncsv.h"
#include "support/pdftext.h"

using namespace selvano;
using namespace inventoryfixture;

namespace {


// These two sit on either side of the print limit: 29 characters are printed whole, 30 are
// shortened. The CSV export has no such limit.
const QString k30 = QStringLiteral("123456789012345678901234567890");
const QString k29 = QStringLiteral("12345678901234567890123456789");

} // namespace

// ---- The CSV file ----------------------------------------------------------------------------

TEST(InventoryCsv, PythonReadsSixFieldsAndAnEmptySeventhWithTextsUnchanged)
{
    InventoryWorld w(german());
    w.setLabels();
    // The texts hold the characters that could break a CSV row: a quote, a comma, a line feed and
    // the semicolon that separates the fields.
    const QString cable = QStringLiteral("Kabel 5\" Zoll, grau");
    const QString twoLines = QStringLiteral("erste Zeile\nzweite; Zeile");
    w.addItem({cable, 1000.0f, 840.34f, QDateTime(QDate(2014, 3, 5), QTime(9, 30)), QStringLiteral("Büro"), twoLines});
    w.addItem({k30, 1000.01f, 0.0f, QDateTime(QDate(2013, 12, 31), QTime(23, 30)), k30, QString()});
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("inventory.csv"));
    QFile::remove(path);
    // The answer has to be queued before the export, which asks for the path while it runs.
    w.panels.queuePath(path);

    w.controller->exportInventory();
    ASSERT_EQ(w.panels.count(), 1);
    const SavePanelOptions& options = w.panels.last().save;
    EXPECT_EQ(options.title, QStringLiteral("Export CSV"));
    EXPECT_EQ(options.proposedName, QStringLiteral("Inventory Muster"));
    EXPECT_EQ(options.requiredExtension, QStringLiteral("csv"));
    EXPECT_TRUE(options.canCreateDirectories);
    EXPECT_EQ(w.alerts.count(), 0);

    // Every field is followed by a semicolon, the sixth as well, so a reader finds an empty
    // seventh field at the end of each row. The line feed inside twoLines is quoted and must not
    // start a third row.
    const QList<QStringList> rows = testsupport::pythonCsvRows(path);
    ASSERT_EQ(rows.size(), 2) << testsupport::readFile(path).toStdString();
    // Medium dates of the locale; amounts with the pattern's own separators, grouped above 1000; texts whole.
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("05.03.2014"), cable, QStringLiteral("1000.00"),
                                             QStringLiteral("840.34"), QStringLiteral("Büro"), twoLines, QString()}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("31.12.2013"), k30, QStringLiteral("1,000.01"),
                                             QStringLiteral("0.00"), k30, QString(), QString()}));
    // The file's bytes: quoted fields, each with its semicolon, a line feed after each item.
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(path)),
              QStringLiteral("\"05.03.2014\";\"Kabel 5\"\" Zoll, grau\";\"1000.00\";\"840.34\";\"Büro\";\"erste Zeile\n"
                             "zweite; Zeile\";\n\"31.12.2013\";\"") +
                  k30 + QStringLiteral("\";\"1,000.01\";\"0.00\";\"") + k30 + QStringLiteral("\";\"\";\n"));
}

// Runs the same export twice, first cancelled and then with a path. A cancel must leave no file
// behind. With a path the file is created even though there is nothing to write, and its zero
// bytes show that the export has no heading row. The slash is replaced in the proposed name
// because it would separate folders there.
TEST(InventoryCsv, AnEmptyInventoryGivesZeroBytesAndTheCompanysSlashBecomesADash)
{
    InventoryWorld w;
    w.setLabels(QStringLiteral("Muster/Partner"));
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("empty.csv"));
    QFile::remove(path);
    w.panels.queueCancel();
    w.controller->exportInventory();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(w.panels.last().save.proposedName, QStringLiteral("Inventory Muster-Partner"));

    w.panels.queuePath(path);
    w.controller->exportInventory();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(w.alerts.count(), 0);
}

// The path leads through folders that do not exist, and the export does not create them, so
// opening the file fails. The user must then see one alert that contains the full path.
TEST(InventoryCsv, AFailedWriteIsReportedWithTheFileName)
{
    InventoryWorld w;
    w.addItem({});
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("no/such/folder/inventory.csv"));
    w.panels.queuePath(path);
    w.controller->exportInventory();
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Error!"));
    EXPECT_TRUE(w.alerts.last().message.contains(path)) << w.alerts.last().message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// ---- The printout ---------------------------------------------------------------------------

TEST(InventoryPrint, ThePageHoldsAgesAmountsAndEscapedShortenedTexts)
{
    InventoryWorld w;
    w.setLabels(QStringLiteral("Muster & Co"));
    w.settings.setBool(k("prefsPrintBorder"), true);
    inventory::PrintInput in;
    // Builds records that belong to no client, since printJob works only on the input it is handed
    // and needs no controller.
    const auto item = [](const NewItem& i) {
        auto r = Record::create(RecordType::InventoryItem);
        r->setValue(k("title"), Value::string(i.title));
        r->setValue(k("brutto"), Value::float32(i.gross));
        r->setValue(k("netto"), Value::float32(i.net));
        r->setValue(k("date"), Value::date(Date::fromDateTime(i.date)));
        r->setValue(k("category"), Value::string(i.category));
        r->setValue(k("comment"), Value::string(i.comment));
        return r;
    };
    in.items = {
        item({QStringLiteral("Kabel <5m>"), 1000.0f, 1000.01f, QDateTime(QDate(2012, 5, 10), QTime(15, 0)),
              QStringLiteral("A&B"), QStringLiteral("\"quoted\"")}),
        item({k30, 0.0f, 999.99f, QDateTime(QDate(2014, 6, 1), QTime(12, 0)), k29,
              QStringLiteral("123456789012345678901234567\U0001F600xx")}),
    };
    // The day and the time are passed in, so the ages below do not depend on the clock of the
    // machine or of the fixture.
    in.today = QDate(2014, 5, 10);
    in.now = QDateTime(QDate(2014, 5, 10), QTime(16, 0));
    // Looks a setting up at the moment it is asked for. That is why the loop below can switch
    // prefsPrintUnshortened and use the same input again.
    in.setting = [&w](const QString& key) { return w.settings.value(key); };
    in.locale = german();

    // Both modes run through the same checks; only the long texts at the end of the loop may
    // differ between them.
    for (bool unshortened : {false, true}) {
        w.settings.setBool(k("prefsPrintUnshortened"), unshortened);
        const LedgerPrintJob job = inventory::printJob(in);
        const QString& html = job.html;
        EXPECT_EQ(job.fileName, QStringLiteral("Inventory.html"));
        // The footer ends with "Page " and a blank, as the page number is added only when the
        // pages are printed. It is plain text, so the & stays as it is, unlike in the HTML heading
        // below.
        EXPECT_EQ(job.footer, QStringLiteral("Muster & Co \u00B7 Inventory \u00B7 Page "));
        EXPECT_EQ(job.failureMessage, QStringLiteral("Something went wrong while generating the list. If this happens "
                                                     "again, please contact the Dravik Support."));
        EXPECT_TRUE(html.contains(QStringLiteral("<h2>Muster &amp; Co</h2>")));
        // The date follows the German locale, while the amounts further down keep the point for
        // decimals and the comma for groups whatever the locale is.
        EXPECT_TRUE(html.contains(QStringLiteral("<small>Date: 10.05.2014</small>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<h3><b>Inventory</b></h3>")));
        EXPECT_TRUE(html.contains(QStringLiteral("width: 575px; height: 65px; font-size: 7px;\" border=\"1\"")));
        // The six headings in their order.
        const QStringList headings = {QStringLiteral(">Age<br>"),      QStringLiteral(">Description<br>"),
                                      QStringLiteral(">Gross<br>"),    QStringLiteral(">(net)<br>"),
                                      QStringLiteral(">Category<br>"), QStringLiteral(">Comment<br>")};
        // Each search starts where the previous heading was found, so a heading that is missing or
        // out of order gives -1 and fails the check.
        qsizetype at = 0;
        for (const QString& h : headings) {
            const qsizetype next = html.indexOf(h, at);
            EXPECT_GT(next, at) << h.toStdString();
            at = next;
        }
        // One row for the headings and one for each of the two items.
        EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);
        // Ages: bought 10 May 2012 at 15:00 is two years old at 16:00 two years later; a future date is 1 year.
        EXPECT_TRUE(html.contains(QStringLiteral(">2 years<")));
        // Less than one full year also counts as 1, so no item is ever shown with an age of 0.
        EXPECT_TRUE(html.contains(QStringLiteral(">1 year<")));
        // Amounts: 1000 plain, above it grouped, 0 with two decimals.
        EXPECT_TRUE(html.contains(QStringLiteral(">1000.00<")));
        // Grouping starts above 1000, not at it: 1000 prints as 1000.00 and 1000.01 as 1,000.01.
        EXPECT_TRUE(html.contains(QStringLiteral(">1,000.01<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">0.00<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">999.99<")));
        // Values print as typed.
        EXPECT_TRUE(html.contains(QStringLiteral(">Kabel &lt;5m&gt;<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">A&amp;B<")));
        // A quote means the same in HTML text whether it is escaped or not, so both forms are
        // accepted.
        EXPECT_TRUE(html.contains(QStringLiteral(">&quot;quoted&quot;<")) || html.contains(QStringLiteral(">\"quoted\"<")));
        // 29 characters stay whole; 30 become 28 and " …", never cutting a character in two.
        EXPECT_TRUE(html.contains(QStringLiteral(">") + k29 + QStringLiteral("<")));
        if (unshortened) {
            EXPECT_TRUE(html.contains(QStringLiteral(">") + k30 + QStringLiteral("<")));
            EXPECT_FALSE(html.contains(QStringLiteral("\u2026")));
        } else {
            EXPECT_TRUE(html.contains(QStringLiteral(">") + k30.left(28) + QStringLiteral(" \u2026<")));
            EXPECT_FALSE(html.contains(k30));
            // The emoji takes two QChars, at positions 27 and 28 counted from 0, so a cut after 28
            // would leave half of it. The cut moves back by one, and 27 digits remain before the
            // mark.
            EXPECT_TRUE(html.contains(QStringLiteral(">123456789012345678901234567 \u2026<")));
        }
    }
}

// Follows a printout from the controller to the finished PDF. The 90 items fill more than one
// page, which is what makes the footer check on every page meaningful. Since a PDF holds placed
// words and no table cells, the ages have to be found by the position of their words.
TEST(InventoryPrint, ThePrintoutGoesThroughThePrintPanelWithTheFooterOnEveryPage)
{
    InventoryWorld w;
    w.setLabels();
    w.settings.setBool(k("prefsPrintUnshortened"), false);
    w.addItem({QStringLiteral("Kabel <5m>"), 1000.0f, 840.34f, QDateTime(QDate(2013, 6, 14), QTime(12, 0)), k30, k30});
    w.addItem({k30, 1000.01f, 0.0f, QDateTime(QDate(2015, 6, 8), QTime(12, 0)), QString(), QString()});
    // The numbers go on from the two items above, so the last title, "Gegenstand 90", shows that
    // the list was printed to its end.
    for (int i = 3; i <= 90; ++i)
        w.addItem({QStringLiteral("Gegenstand %1").arg(i), 10.0f, 8.4f, QDateTime(QDate(2010, 1, 1), QTime(12, 0)),
                   QString(), QString()});

    w.controller->printInventory();
    ASSERT_EQ(w.printPanel.runs, 1);
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_TRUE(QFile::exists(QDir(w.paths.supportFolder()).filePath(QStringLiteral("Inventory.html"))));
    // The footer text is also stored in the settings, still without a page number.
    EXPECT_EQ(w.settings.stringValue(k("printFooter")), QStringLiteral("Muster \u00B7 Inventory \u00B7 Page "));

    const QStringList pages = pdftext::pages(w.printPanel.outputPath);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Kabel <5m>")));
    EXPECT_TRUE(all.contains(QStringLiteral("1000.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,000.01")));
    // Texts may wrap inside their narrow cells: a shortened title keeps its mark, and each age
    // shows its number with its label beside it or just below it, in the same column.
    EXPECT_TRUE(all.contains(k30.left(28)));
    EXPECT_TRUE(all.contains(QStringLiteral("\u2026")));
    EXPECT_FALSE(all.contains(k30));
    const auto words = pdftext::words(w.printPanel.outputPath);
    // A number alone proves nothing, because "2" also stands in a page footer and "5" in an item's
    // title. It counts as an age only when the label is on the same page and close to it.
    const auto ageShown = [&](const QString& number, const QString& label) {
        for (const auto& n : words) {
            if (n.text != number)
                continue;
            for (const auto& l : words) {
                if (l.page != n.page || l.text != label)
                    continue;
                // Beside means on the same line, within 1 unit of height, and starting less than 6
                // units after the number ends.
                const bool beside = std::abs(l.yMin - n.yMin) < 1.0 && l.xMin > n.xMax && l.xMin - n.xMax < 6.0;
                // Below means the same left edge within 2 units, with the label's top less than 4
                // units under the number's bottom.
                const bool below = std::abs(l.xMin - n.xMin) < 2.0 && l.yMin > n.yMin && l.yMin - n.yMax < 4.0;
                if (beside || below)
                    return true;
            }
        }
        return false;
    };
    // The clock stands at 15 June 2015.
    EXPECT_TRUE(ageShown(QStringLiteral("2"), QStringLiteral("years")));
    // Bought on 8 June 2015, this item is one week old and still counts as 1 year; the one from 14
    // June 2013 is just past two years, and those from January 2010 are 5.
    EXPECT_TRUE(ageShown(QStringLiteral("1"), QStringLiteral("year")));
    EXPECT_TRUE(ageShown(QStringLiteral("5"), QStringLiteral("years")));
    EXPECT_TRUE(all.contains(QStringLiteral("Gegenstand 90")));
    // Pages are indexed from 0 but numbered from 1 in the footer.
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pdftext::lastLine(pages[i]), QStringLiteral("Muster \u00B7 Inventory \u00B7 Page %1").arg(i + 1));
}

// An empty inventory is still printed: the panel runs, and the single page has the headings and
// the footer. No age word may appear, since there is no item to have an age.
TEST(InventoryPrint, AnEmptyInventoryPrintsTheHeaderRowOnly)
{
    InventoryWorld w;
    w.setLabels();
    w.controller->printInventory();
    ASSERT_EQ(w.printPanel.runs, 1);
    const QString html =
        QString::fromUtf8(testsupport::readFile(QDir(w.paths.supportFolder()).filePath(QStringLiteral("Inventory.html"))));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 1);
    const QStringList pages = pdftext::pages(w.printPanel.outputPath);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Description")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("(net)")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("year")));
    EXPECT_EQ(pdftext::lastLine(pages[0]), QStringLiteral("Muster \u00B7 Inventory \u00B7 Page 1"));
}

// The HTML file has to be written before anything can be printed. When that fails, the print panel
// must not open at all, and the job's failure message is shown instead.
TEST(InventoryPrint, APageThatCannotBeWrittenShowsOoopsAndPrintsNothing)
{
    InventoryWorld w;
    w.setLabels();
    w.addItem({});
    // The support folder is a file: nothing can be written into it.
    const QString support = w.paths.supportFolder();
    // The folder has to go first, because a file cannot be created under a name that a folder
    // holds.
    QDir(support).removeRecursively();
    ASSERT_TRUE(testsupport::writeFile(QDir::cleanPath(support), "not a folder"));

    w.controller->printInventory();
    // The folder is put back before the checks, so a failing check cannot leave the tests that
    // follow without a support folder.
    QFile::remove(QDir::cleanPath(support));
    QDir().mkpath(support);
    EXPECT_EQ(w.printPanel.runs, 0);
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Ooops!"));
    EXPECT_EQ(w.alerts.last().message, QStringLiteral("Something went wrong while generating the list. If this happens "
                                                      "again, please contact the Dravik Support."));
}

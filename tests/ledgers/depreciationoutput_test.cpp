/*
 * Checks the two outputs of the depreciation ledger, the HTML printout and the CSV file, against a
 * fixed set of three edge-case assets. One test calls printJob directly and inspects the HTML; the
 * others go through the fixture's controller and then ask its print panel, save panel and alerts
 * what happened. Assets are put straight into the client's records, so contentDidChange follows
 * before the controller is asked to print or export. Answers for the save panel are queued before
 * the command runs.
 */
#include "ledgers/depreciation.h"
#include "ledgers/depreciationcontroller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "depreciationfixture.h"
#include "support/pythoncsv.h"
#include "support/pdftext.h"

using namespace selvano;
using namespace depreciationfixture;

namespace {

// Plain values for one asset, filled by position in sampleAssets, so the order of the fields
// matters: swapping net and vat, or two of the strings, would still compile and quietly change
// what the tests check.
struct AssetSpec {
    QDate acquired;
    QString title;
    float net;
    float vat;
    QString period;
    QString from;
    QString until;
    float perYear;
    QString comment;
};

RecordPtr makeAsset(const AssetSpec& s)
{
    auto a = Record::create(RecordType::Allowance);
    // Noon keeps the record on the intended calendar day: there are about twelve hours to either
    // side before a shift of time zone could turn 15 July into the 14th or the 16th.
    a->setValue(k("dateCreated"), Value::date(Date::fromDateTime(QDateTime(s.acquired, QTime(12, 0)))));
    a->setValue(k("titel"), Value::string(s.title));
    // Amounts are stored as 32-bit floats, so the expected texts depend on the nearest float and
    // not on the decimal literal. 499.995f is held as about 499.994995, which is why the printout
    // shows 499.99 and not 500.00.
    a->setValue(k("sumComplete"), Value::float32(s.net));
    a->setValue(k("taxAmount"), Value::float32(s.vat));
    a->setValue(k("duePeriod"), Value::string(s.period));
    a->setValue(k("creationYear"), Value::string(s.from));
    a->setValue(k("dueYear"), Value::string(s.until));
    a->setValue(k("sumPerYear"), Value::float32(s.perYear));
    a->setValue(k("comment"), Value::string(s.comment));
    return a;
}

// The report labels as the label texts of the program give them.
void setLabels(SettingsStore& s)
{
    // The expected headings and footers repeat these texts, so a label changed here has to be
    // changed in the assertions too.
    const std::pair<const char*, const char*> labels[] = {
        {"locPage", "Page"},          {"locDate", "Date"},       {"locTaxNumber", "Tax number"},
        {"locTaxes", "Taxes"},        {"locAmount", "Amount"},   {"locDescription", "Description"},
        {"locPeriod", "Period"},      {"locPA", "p.a."},         {"locComment", "Comment"},
        {"locDepreciations", "Depreciations"},
    };
    for (const auto& [key, text] : labels)
        s.setString(k(key), QString::fromUtf8(text));
    // Both values are expected in the head of the page. The company also appears in the footer and
    // in the file name proposed for the CSV, where one test replaces it with a name holding a
    // slash.
    s.setString(k("prefsCompany"), QStringLiteral("Muster"));
    s.setString(k("prefsTaxID"), QStringLiteral("123/456/78901"));
}

// Thirty and twenty-nine characters.
const QString kThirty = QStringLiteral("Schreibtisch mit Rollcontaine");
// The trailing blank belongs to the twenty-nine characters. kThirty has twenty-nine on its own and
// reaches thirty with the "r" that sampleAssets and the assertions append, so the two titles sit
// on either side of the shortening limit.
const QString kTwentyNine = QStringLiteral("Regal aus Eiche, hell, 2 m x ");

RecordList sampleAssets()
{
    // The first asset has the title that is just too long, net and VAT of exactly 1000, and markup
    // in its comment. The second has the longest title that stays whole, a net just above 1000 and
    // no VAT. The third stays below 1000 and carries the characters that are awkward in CSV: a
    // quote in the title, a semicolon and a line break in the comment.
    return {
        makeAsset({QDate(2014, 7, 15), kThirty + QStringLiteral("r"), 1000.0f, 1000.0f, QStringLiteral("3 Years"),
                   QStringLiteral("2014"), QStringLiteral("2016"), 1000.01f, QStringLiteral("<b>Büro</b> & Lager")}),
        makeAsset({QDate(2015, 1, 2), kTwentyNine, 1000.01f, 0.0f, QStringLiteral("5 Years"), QStringLiteral("2015"),
                   QStringLiteral("2019"), 200.0f, QString()}),
        makeAsset({QDate(2015, 3, 4), QStringLiteral("Kabel 5\" Zoll"), 999.99f, 999.99f, QStringLiteral("2 Years"),
                   QStringLiteral("2015"), QStringLiteral("2016"), 499.995f, QStringLiteral("a;b\nc")}),
    };
}

// For each row Python reads: field count, title, comment (line breaks as "/"), whether the last field is empty.
QString pythonRows(const QString& path)
{
    // Rows are joined with line breaks at the end, so a break inside a comment is turned into "/"
    // first; otherwise one asset would look like two rows in the comparison.
    QStringList rows;
    // QStringList::value gives an empty string for an index that is not there, so a row that came
    // out too short shows up as a wrong count in the result instead of stopping the test run.
    for (const QStringList& r : testsupport::pythonCsvRows(path))
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(r.size())
                    .arg(r.value(1), QString(r.value(8)).replace(u'\n', u'/'),
                         r.value(r.size() - 1).isEmpty() ? QStringLiteral("empty") : QStringLiteral("full"));
    return rows.join(u'\n');
}

} // namespace

// ---- The printout --------------------------------------------------------------------------

TEST(DepreciationPrint, ThePageHoldsTheColumnsAmountsAndShortenedTexts)
{
    // World and input both use the German locale, yet amounts are expected as 1,000.01: the dates
    // follow the locale (31.12.2015), while amounts keep a comma between groups and a point before
    // the decimals.
    DepreciationWorld w(german());
    setLabels(w.settings);
    w.settings.setBool(k("prefsPrintUnshortened"), false);
    w.settings.setBool(k("prefsPrintBorder"), true);
    depreciation::PrintInput in;
    in.assets = sampleAssets();
    in.today = QDate(2015, 12, 31);
    // The function reads the live settings, which lets the second printJob call below see the
    // changed switches with the same input. It holds w by reference, so w has to outlive the
    // input.
    in.setting = [&w](const QString& key) { return w.settings.value(key); };
    in.locale = german();

    const LedgerPrintJob job = depreciation::printJob(in);
    const QString& html = job.html;
    EXPECT_EQ(job.fileName, QStringLiteral("Depreciations.html"));
    EXPECT_EQ(job.footer, QStringLiteral("Depreciations \u00B7 Muster \u00B7 Page "));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Muster</h2><h3><small>Tax number: 123/456/78901</small></h3>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<small>Date: 31.12.2015</small>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h3><b>Depreciations</b></h3>")));
    EXPECT_TRUE(html.contains(QStringLiteral("width: 575px; height: 65px; font-size: 7px;\" border=\"1\"")));
    // The header: labels over a small blank line, the two year marks.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td style=\"height: 24px; text-align: left; width: 118px; font-weight: bold;\">Date<br><small>&nbsp;</small></td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td style=\"text-align: left; width: 32px; font-weight: bold;\">|\u2192<br><small>&nbsp;</small></td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td style=\"text-align: right; width: 32px; font-weight: bold;\">\u2190| <br><small>&nbsp;</small></td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td style=\"text-align: right; width: 66px; font-weight: bold;\">p.a.<br><small>&nbsp;</small></td>")));
    // Rows: the medium date, the two amount columns grouped only above 1000, the VAT from 1000 on.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<tr><td style=\"height: 16px; text-align: left;vertical-align: top;\">15.07.2014</td>")));
    // Net and VAT are matched as one string to fix their order and their different limits: the
    // same 1000 is ungrouped as net and grouped as VAT.
    EXPECT_TRUE(html.contains(QStringLiteral("<td style=\"text-align: left;vertical-align: top;\">1000.00</td>"
                                             "<td style=\"text-align: left;vertical-align: top;\">1,000.00</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td style=\"text-align: right;vertical-align: top;\">1,000.01</td>")));
    // A VAT of 0 leaves its cell empty instead of printing 0.00.
    EXPECT_TRUE(html.contains(QStringLiteral(">1,000.01</td><td style=\"text-align: left;vertical-align: top;\"></td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">999.99</td><td style=\"text-align: left;vertical-align: top;\">999.99</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">499.99</td>")));
    // Thirty characters keep twenty-eight and " …"; twenty-nine stay whole; values print as typed.
    EXPECT_TRUE(html.contains(QStringLiteral(">Schreibtisch mit Rollcontain \u2026<")));
    EXPECT_TRUE(html.contains(QStringLiteral(">") + kTwentyNine + QStringLiteral("<")));
    // The typed tags and the ampersand arrive escaped, so they show as text and cannot format the
    // page. The quote in the next title is expected unescaped.
    EXPECT_TRUE(html.contains(QStringLiteral(">&lt;b&gt;Büro&lt;/b&gt; &amp; Lager<")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Kabel 5\" Zoll<")));
    // One header row and three assets; a row lost or doubled would change the count.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 4);

    // Printed unshortened and without borders.
    w.settings.setBool(k("prefsPrintUnshortened"), true);
    w.settings.setBool(k("prefsPrintBorder"), false);
    const QString whole = depreciation::printJob(in).html;
    EXPECT_TRUE(whole.contains(QStringLiteral(">") + kThirty + QStringLiteral("r<")));
    EXPECT_TRUE(whole.contains(QStringLiteral("border=\"0\"")));
}

TEST(DepreciationPrint, ThePrintoutGoesThroughThePrintPanelWithTheFooterOnEveryPage)
{
    DepreciationWorld w;
    setLabels(w.settings);
    w.settings.setBool(k("prefsPrintUnshortened"), false);
    RecordList assets = sampleAssets();
    // Ninety more rows make 93 assets, enough to push the table onto a second page, which the
    // check of the footer's page numbers needs.
    for (int i = 1; i <= 90; ++i)
        assets << makeAsset({QDate(2015, 6, 1), QStringLiteral("Stuhl %1").arg(i), 100.0f, 19.0f, QStringLiteral("3 Years"),
                             QStringLiteral("2015"), QStringLiteral("2017"), 33.33f, QString()});
    // The list is replaced directly in the client's records, so the array controller has to be
    // told by hand that its content changed.
    w.client->mutableRecords(k("allowances")) = assets;
    w.ctl.allowancesController->contentDidChange();

    w.controller->printAllowances();
    // The run count is asserted before the output is read, because without a run there would be no
    // printed document to examine.
    ASSERT_EQ(w.printPanel.runs, 1);
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_TRUE(QFile::exists(QDir(w.paths.supportFolder()).filePath(QStringLiteral("Depreciations.html"))));
    // The footer is stored without a number; the page numbers appear only in the printed pages
    // checked below.
    EXPECT_EQ(w.settings.stringValue(k("printFooter")), QStringLiteral("Depreciations \u00B7 Muster \u00B7 Page "));

    const QStringList pages = pdftext::pages(w.printPanel.outputPath);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("1000.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,000.01")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,000.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("|\u2192")));
    EXPECT_TRUE(all.contains(QStringLiteral("\u2190|")));
    // A shortened title may wrap inside its cell: its words, in order, with the mark at the end.
    EXPECT_TRUE(all.simplified().contains(QStringLiteral("Schreibtisch")));
    // Either form passes, since the width of the cell decides whether the mark fits on the line of
    // the last word. On failure the whole page text is printed to show where it broke.
    EXPECT_TRUE(all.contains(QStringLiteral("Rollcontain \u2026")) || all.contains(QStringLiteral("Rollcontain\n"))) << all.toStdString();
    EXPECT_FALSE(all.contains(kThirty + QStringLiteral("r")));
    EXPECT_TRUE(all.contains(QStringLiteral("<b>Büro</b> & Lager")));
    EXPECT_TRUE(all.contains(QStringLiteral("Stuhl 90")));
    // Page numbers start at 1, so the page at index 0 must end with "Page 1".
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pdftext::lastLine(pages[i]), QStringLiteral("Depreciations \u00B7 Muster \u00B7 Page %1").arg(i + 1));

    // On paper: the VAT of 1000 follows the net cost of 1000.00; an asset without VAT goes from its
    // net cost straight to its period.
    const QList<pdftext::Word> words = pdftext::words(w.printPanel.outputPath);
    // Takes the leftmost match on page one, because a text can occur in several columns: 1,000.01
    // is the net of the second asset and also the yearly amount of the first, and the net column
    // lies further left. The pointer refers into words, which stays unchanged.
    const auto first = [&words](const QString& text) {
        const pdftext::Word* found = nullptr;
        for (const pdftext::Word& word : words)
            if (word.page == 1 && word.text == text && (!found || word.xMin < found->xMin))
                found = &word;
        return found;
    };
    // Words count as one line when their tops differ by less than 1; among those starting right of
    // the given word the nearest wins. The argument is dereferenced at once, so callers assert
    // that first found something.
    const auto nextOnLine = [&words](const pdftext::Word* left) {
        const pdftext::Word* found = nullptr;
        for (const pdftext::Word& word : words)
            if (word.page == 1 && std::abs(word.yMin - left->yMin) < 1.0 && word.xMin > left->xMax &&
                (!found || word.xMin < found->xMin))
                found = &word;
        return found ? found->text : QString();
    };
    ASSERT_TRUE(first(QStringLiteral("1000.00")));
    EXPECT_EQ(nextOnLine(first(QStringLiteral("1000.00"))), QStringLiteral("1,000.00"));
    ASSERT_TRUE(first(QStringLiteral("1,000.01")));
    // The empty VAT cell leaves no word on paper, so the next one after the net is the "5" of "5
    // Years".
    EXPECT_EQ(nextOnLine(first(QStringLiteral("1,000.01"))), QStringLiteral("5"));
}

TEST(DepreciationPrint, APageThatCannotBeWrittenShowsOoopsAndPrintsNothing)
{
    DepreciationWorld w;
    setLabels(w.settings);
    // A plain file is put where the support folder was, so writing the page beneath that path must
    // fail. cleanPath drops a trailing slash, with which the path could not name a file.
    const QString support = w.paths.supportFolder();
    QDir(support).removeRecursively();
    ASSERT_TRUE(testsupport::writeFile(QDir::cleanPath(support), "not a folder"));

    w.controller->printAllowances();
    // The folder is restored before the assertions, because a failing ASSERT leaves the test at
    // once and would leave the plain file in place.
    QFile::remove(QDir::cleanPath(support));
    QDir().mkpath(support);
    EXPECT_EQ(w.printPanel.runs, 0);
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Ooops!"));
    EXPECT_EQ(w.alerts.last().message,
              QStringLiteral("Something went wrong while generating the depreciations report. If this happens again, "
                             "please contact the Dravik Support."));
    // The alert text must be one of the localizer's keys, so rewording the message in one place
    // alone fails here.
    EXPECT_TRUE(w.localizer.keys().contains(w.alerts.last().message));
}

// ---- The CSV file ----------------------------------------------------------------------------

TEST(DepreciationCsv, NineQuotedFieldsPerAssetThatPythonReadsWithQuotesKept)
{
    DepreciationWorld w(german());
    setLabels(w.settings);
    // The slash would act as a folder separator in a file name; the proposed name is expected with
    // a hyphen, "Muster A-B".
    w.settings.setString(k("prefsCompany"), QStringLiteral("Muster A/B"));
    w.client->mutableRecords(k("allowances")) = sampleAssets();
    w.ctl.allowancesController->contentDidChange();
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("assets.csv"));
    // A file left by an earlier run could otherwise be read as this export's result.
    QFile::remove(path);
    w.panels.queuePath(path);

    w.controller->exportAllowances();
    ASSERT_EQ(w.panels.count(), 1);
    const SavePanelOptions& options = w.panels.last().save;
    EXPECT_EQ(options.title, QStringLiteral("Export CSV"));
    EXPECT_EQ(options.proposedName, QStringLiteral("Depreciations Muster A-B"));
    EXPECT_EQ(options.requiredExtension, QStringLiteral("csv"));

    const QString text = QString::fromUtf8(testsupport::readFile(path));
    // Splitting at line breaks is good enough for the first two assets only: the third has a break
    // inside its comment, so its row is checked at the end of the text and through Python instead.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Texts are written whole; amounts with the pattern's separators, dates medium in the locale.
    EXPECT_EQ(lines.value(0), QStringLiteral("\"15.07.2014\";\"Schreibtisch mit Rollcontainer\";\"1000.00\";\"1,000.00\";"
                                             "\"3 Years\";\"2014\";\"2016\";\"1,000.01\";\"<b>Büro</b> & Lager\";"));
    // As in the printout, a VAT of 0 is written as an empty field, but the field keeps its quotes
    // so the columns do not shift.
    EXPECT_EQ(lines.value(1), QStringLiteral("\"02.01.2015\";\"Regal aus Eiche, hell, 2 m x \";\"1,000.01\";\"\";"
                                             "\"5 Years\";\"2015\";\"2019\";\"200.00\";\"\";"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"a;b\nc\";\n")));
    // Nine quoted fields each followed by a semicolon read as ten, the tenth being empty.
    EXPECT_EQ(pythonRows(path),
              QStringLiteral("10|Schreibtisch mit Rollcontainer|<b>Büro</b> & Lager|empty\n"
                             "10|Regal aus Eiche, hell, 2 m x ||empty\n"
                             "10|Kabel 5\" Zoll|a;b/c|empty"));
}

TEST(DepreciationCsv, NoAssetsGiveAnEmptyFileCancelWritesNothingAndAFailedWriteIsReported)
{
    DepreciationWorld w;
    setLabels(w.settings);
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("none.csv"));
    QFile::remove(path);
    // The cancelled run comes first, while the file is known to be absent; after the second run
    // its existence would prove nothing.
    w.panels.queueCancel();
    w.controller->exportAllowances();
    EXPECT_FALSE(QFile::exists(path));

    w.panels.queuePath(path);
    w.controller->exportAllowances();
    ASSERT_TRUE(QFile::exists(path));
    // Zero bytes also means that no header row is written.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(w.alerts.count(), 0);

    w.client->mutableRecords(k("allowances")) = sampleAssets();
    w.ctl.allowancesController->contentDidChange();
    // The parent folders do not exist and the export is not expected to create them. The earlier
    // runs raised no alert, so the single one counted below belongs to this write, and it names
    // the path.
    const QString nowhere = QDir(testsupport::home()).filePath(QStringLiteral("no/such/folder/assets.csv"));
    w.panels.queuePath(nowhere);
    w.controller->exportAllowances();
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Error!"));
    EXPECT_TRUE(w.alerts.last().message.contains(nowhere));
}

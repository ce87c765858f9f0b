/*
 * Checks what leaves the program from a cash book: the CSV export, the HTML page with its
 * printout, and the ledger helper functions for records, footers, file names and tables. Lines are
 * built as bare records and put into a book, then either exported through the controller with a
 * scripted save panel, passed straight to the page builder, or printed into a PDF whose text is
 * read back. Expected texts are spelled out in full, so a change of separator, rounding, escaping
 * or shortening shows up here. Labels and print options come from the settings, which a print test
 * fills before it builds the page.
 */
#include "ledgers/cashbook.h"
#include "ledgers/kassenbuchcontroller.h"
#include "ledgers/ledgeroutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "cashbookfixture.h"
#include "support/pythoncsv.h"
#include "support/pdftext.h"

using namespace selvano;
using namespace cashbookfixture;

namespace {

// Filled by position in the tests, so the order of the members matters: receipt comes before
// payment, and the VAT amount before its rate.
struct LineSpec {
    int number;
    QDate date;
    QString voucher;
    QString transaction;
    QString account;
    float receipt;
    float payment;
    float vat;
    float rate;
};

// The record belongs to no book until the caller stores it in one. Noon keeps the time well away
// from either end of the day.
RecordPtr makeLine(const LineSpec& s)
{
    auto line = Record::create(RecordType::CashBookItem);
    line->setValue(k("nummer"), Value::int32(s.number));
    line->setValue(k("date"), Value::date(Date::fromDateTime(QDateTime(s.date, QTime(12, 0)))));
    line->setValue(k("beleg"), Value::string(s.voucher));
    line->setValue(k("vorfall"), Value::string(s.transaction));
    line->setValue(k("konto"), Value::string(s.account));
    line->setValue(k("sumEinnahme"), Value::float32(s.receipt));
    line->setValue(k("sumAusgabe"), Value::float32(s.payment));
    line->setValue(k("taxAmount"), Value::float32(s.vat));
    line->setValue(k("taxRate"), Value::float32(s.rate));
    return line;
}

// The report labels as the label texts of the program give them.
void setLabels(SettingsStore& s)
{
    const std::pair<const char*, const char*> labels[] = {
        {"locPage", "Page"},         {"locDate", "Date"},       {"locTaxNumber", "Tax number"},
        {"locTaxes", "Taxes"},       {"locNo", "No."},          {"locReceipt", "Receipt"},
        {"locAccount", "Account"},   {"locRate", "Rate"},       {"locCashBalance", "Cash Balance"},
        {"locLedger", "Cash Book"},  {"locTransaction", "Transaction"}, {"locIncrease", "Increase"},
        {"locDecrease", "Decrease"},
    };
    for (const auto& [key, text] : labels)
        s.setString(k(key), QString::fromUtf8(text));
    s.setString(k("prefsCompany"), QStringLiteral("Muster"));
    s.setString(k("prefsTaxID"), QStringLiteral("123/456/78901"));
    s.setString(k("prefsCurrency"), QStringLiteral("EUR"));
}

// For each row Python reads: its field count and whether its last field is empty.
QString pythonFieldCounts(const QString& path)
{
    // A row "a";"b"; counts as "3:empty", because the separator after the last field opens one
    // more field. A row without fields gives "0:empty", since value() returns an empty string for
    // an index out of range.
    QStringList counts;
    for (const QStringList& row : testsupport::pythonCsvRows(path))
        counts << QStringLiteral("%1:%2").arg(row.size()).arg(row.value(row.size() - 1).isEmpty() ? "empty" : "full");
    return counts.join(u' ');
}

} // namespace

// ---- The CSV file --------------------------------------------------------------------------

TEST(CashBookCsv, FreeTextsAreCleanedOfCommasQuotesAndLineBreaks)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // A comma becomes a bar with a blank on both sides, so the blank already following it in the
    // first case makes two. U+201A looks like a comma and is treated as one. Quotes and line
    // breaks become one blank per character, which is why "\r\n" leaves two. Semicolons, tabs and
    // a blank at the end stay.
    const Case cases[] = {
        {u"Kaffee, Tee", u"Kaffee |  Tee"},
        {u"a\u201Ab", u"a | b"},
        {u"say \"hi\"", u"say  hi "},
        {u"one\ntwo\r\nthree\u2028four", u"one two  three four"},
        {u"keeps; tabs\tand ", u"keeps; tabs\tand "},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cashbook::theCSVReplacedStringFromString(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

TEST(CashBookCsv, GermanLocaleWritesNineQuotedFieldsPerLineAndPythonReadsThem)
{
    // The world hands the locale to the controller, while the guard changes the program's default.
    // Both are set so that the two agree.
    CashBookWorld w(german());
    LocaleGuard guard(german());
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 1500.0f);
    book->mutableRecords(k("items")) = {
        // Out of order on purpose: the file follows the numbers.
        makeLine({2, QDate(2014, 2, 3), QStringLiteral("B-2"), QStringLiteral("Einlage \"bar\"\nzwei"), QString(), 1000.0f,
                  0.0f, 0.0f, 0.0f}),
        makeLine({1, QDate(2014, 2, 1), QStringLiteral("B-1"), QStringLiteral("Kaffee,Tee"), QStringLiteral("4930"), 0.0f,
                  12.5f, 1.9958f, 19.0f}),
    };
    // The lines were assigned to the record directly, past the controllers, so both have to be
    // told before the export reads them.
    w.ctl.cashBookController->objectDidChange(book);
    w.ctl.cashBookItemsController->contentDidChange();
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("ledger.csv"));
    QFile::remove(path);
    // Answers for the panel are queued in advance and must be there before the export asks for a
    // path.
    w.panels.queuePath(path);

    w.controller->output().exportKassenbuch();
    ASSERT_EQ(w.panels.count(), 1);
    const SavePanelOptions& options = w.panels.last().save;
    EXPECT_EQ(options.title, QStringLiteral("Export CSV"));
    EXPECT_EQ(options.proposedName, QStringLiteral("Ledger 2014"));
    EXPECT_EQ(options.requiredExtension, QStringLiteral("csv"));
    EXPECT_TRUE(options.canCreateDirectories);

    const QByteArray bytes = testsupport::readFile(path);
    // Amounts follow the German locale and are rounded to two places: 1.9958 is written as 2,00
    // and 1000 as 1.000,00. The rate keeps a decimal point and a blank at its end. Zero amounts
    // and a zero rate become empty quoted fields, so each line still has nine.
    EXPECT_EQ(QString::fromUtf8(bytes),
              QStringLiteral("\"1\";\"01.02.14\";\"B-1\";\"Kaffee | Tee\";\"4930\";\"\";\"12,50\";\"2,00\";\"19.00 % \";\n"
                             "\"2\";\"03.02.14\";\"B-2\";\"Einlage  bar  zwei\";\"\";\"1.000,00\";\"\";\"\";\"\";\n"));
    // Nine fields are written, and the separator after the ninth makes Python read a tenth, empty
    // one.
    EXPECT_EQ(pythonFieldCounts(path), QStringLiteral("10:empty 10:empty"));
    // The cash balance is not written.
    EXPECT_FALSE(bytes.contains("1.500"));
}

TEST(CashBookCsv, ABookWithoutLinesGivesAnEmptyFileAndCancelWritesNothing)
{
    CashBookWorld w;
    w.addCashBook(QStringLiteral("2014/15"), 0.0f);
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("empty.csv"));
    QFile::remove(path);
    w.panels.queueCancel();
    w.controller->output().exportKassenbuch();
    EXPECT_FALSE(QFile::exists(path));
    // A "/" in the title would name a folder.
    EXPECT_EQ(w.panels.last().save.proposedName, QStringLiteral("Ledger 2014-15"));

    w.panels.queuePath(path);
    w.controller->output().exportKassenbuch();
    ASSERT_TRUE(QFile::exists(path));
    // No heading line and no byte order mark is written, so a book without lines gives zero bytes.
    // The file is created all the same.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // Neither cancelling nor exporting an empty book counts as an error.
    EXPECT_EQ(w.alerts.count(), 0);
}

TEST(CashBookCsv, AFailedWriteIsReportedWithTheFileName)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 0.0f);
    w.addLine(1, 5.0f, 0.0f);
    // The folders do not exist and the export does not create them, so the file cannot be opened
    // for writing.
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("no/such/folder/ledger.csv"));
    w.panels.queuePath(path);
    w.controller->output().exportKassenbuch();
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Error!"));
    // The full path has to appear in the message, not just the last part of it.
    EXPECT_TRUE(w.alerts.last().message.contains(path)) << w.alerts.last().message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// ---- The printout ---------------------------------------------------------------------------

TEST(CashBookPrint, ThePageHoldsEscapedValuesEmptyZerosAndOnlyTheTransactionShortened)
{
    CashBookWorld w;
    setLabels(w.settings);
    // Shortening has to be switched on explicitly here, since the length checks below depend on
    // it.
    w.settings.setBool(k("prefsPrintUnshortened"), false);
    w.settings.setBool(k("prefsPrintBorder"), true);
    // The angle brackets show where escaping applies: the heading in the page needs it, while the
    // footer and its title stay plain text.
    const RecordPtr book = w.addCashBook(QStringLiteral("20<14>"), -1500.0f);
    cashbook::PrintInput in;
    in.cashBook = book;
    in.lines = {
        makeLine({1, QDate(2014, 2, 1), QStringLiteral("<i>B</i>"), QStringLiteral("<b>Tee</b>"), QStringLiteral("A&B"),
                  0.0f, 12.5f, 0.0f, 0.0f}),
        makeLine({2, QDate(2014, 2, 2), QStringLiteral("A very long receipt number"), QStringLiteral("123456789012345678901"),
                  QString(), 999.99f, 0.0f, 2.0f, 7.0f}),
        makeLine({3, QDate(2014, 2, 3), QString(), QStringLiteral("123456789012345678\u00E4\U0001F600x"), QString(), 1000.0f,
                  0.0f, 0.0f, 0.0f}),
    };
    in.today = QDate(2014, 12, 31);
    // Reads the settings at the time of the call, so the currency switch changed in the loop below
    // reaches the next page.
    in.setting = [&w](const QString& key) { return w.settings.value(key); };
    // The world itself runs in English. The German locale given here shows in the rate, 7,00 %,
    // while the amounts keep their point as decimal separator.
    in.locale = german();

    for (bool currency : {false, true}) {
        w.settings.setBool(k("prefsPrintCurrency"), currency);
        const LedgerPrintJob job = cashbook::printJob(in);
        const QString& html = job.html;
        EXPECT_EQ(job.fileName, QStringLiteral("Cashbook.html"));
        EXPECT_EQ(job.footer, QStringLiteral("Muster \u00B7 Cash Book, 20<14> \u00B7 Page "));
        EXPECT_TRUE(html.contains(QStringLiteral("<h3><b>Cash Book, 20&lt;14&gt;</b></h3>")));
        // A negative balance is never grouped; the currency follows only when asked for.
        EXPECT_TRUE(html.contains(currency ? QStringLiteral("<h4><b>Cash Balance: -1500.00 EUR</b></h4>")
                                           : QStringLiteral("<h4><b>Cash Balance: -1500.00 </b></h4>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<small>Date: 31.12.2014</small>")));
        EXPECT_TRUE(html.contains(QStringLiteral("border=\"1\"")));
        EXPECT_TRUE(html.contains(QStringLiteral(">&lt;b&gt;Tee&lt;/b&gt;<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">&lt;i&gt;B&lt;/i&gt;<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">A&amp;B<")));
        // Only the transaction is shortened: 21 characters stay whole, longer ones keep 20 and " …".
        EXPECT_TRUE(html.contains(QStringLiteral(">A very long receipt number<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">123456789012345678901<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">123456789012345678\u00E4 \u2026<")));
        // Dates short in the rows; amounts with the pattern's separators, zeros empty; rates with a blank.
        EXPECT_TRUE(html.contains(QStringLiteral(">01.02.14<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">999.99<")));
        EXPECT_TRUE(html.contains(QStringLiteral(">1,000.00<")));
        // The VAT amount and its rate share one cell, the rate on a second, smaller line.
        EXPECT_TRUE(html.contains(QStringLiteral(">2.00<br><small>7,00 % </small>")));
        // The first and third line have a zero rate. Their cells keep the empty second line, so
        // there are two of these per page.
        EXPECT_EQ(html.count(QStringLiteral("<br><small></small>")), 2);
        // The leading bracket matters: without it the search would also hit the end of a sum such
        // as 1,000.00.
        EXPECT_FALSE(html.contains(QStringLiteral(">0.00<")));
    }
}

TEST(CashBookPrint, ThePrintoutGoesThroughThePrintPanelWithTheFooterOnEveryPage)
{
    CashBookWorld w;
    setLabels(w.settings);
    w.settings.setBool(k("prefsPrintUnshortened"), false);
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 1500.0f);
    RecordList lines = {
        makeLine({1, QDate(2014, 2, 1), QStringLiteral("B-1"), QStringLiteral("<b>Tee</b>"), QStringLiteral("4930"), 0.0f,
                  999.99f, 0.0f, 0.0f}),
        makeLine({2, QDate(2014, 2, 2), QStringLiteral("B-2"), QStringLiteral("Zweiundzwanzig Zeichen"), QString(), 1000.0f,
                  0.0f, 0.0f, 0.0f}),
    };
    // Adds 118 lines to the two above, enough to fill more than one page, so that the footer can
    // be checked on a later page too.
    for (int i = 3; i <= 120; ++i)
        lines << makeLine({i, QDate(2014, 3, 1), QStringLiteral("B-%1").arg(i), QStringLiteral("Zeile %1").arg(i), QString(),
                           1.0f, 0.0f, 0.0f, 0.0f});
    book->mutableRecords(k("items")) = lines;
    w.ctl.cashBookItemsController->contentDidChange();

    w.controller->output().printKassenbuch();
    ASSERT_EQ(w.printPanel.runs, 1);
    EXPECT_EQ(w.alerts.count(), 0);
    // The page goes to the support folder as a file before it is printed, and its footer is left
    // in the settings.
    EXPECT_TRUE(QFile::exists(QDir(w.paths.supportFolder()).filePath(QStringLiteral("Cashbook.html"))));
    EXPECT_EQ(w.settings.stringValue(k("printFooter")), QStringLiteral("Muster \u00B7 Cash Book, 2014 \u00B7 Page "));

    const QStringList pages = pdftext::pages(w.printPanel.outputPath);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Cash Book, 2014")));
    // A positive balance is grouped by thousands, unlike the negative one in the test above.
    EXPECT_TRUE(all.contains(QStringLiteral("Cash Balance: 1,500.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("999.99")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,000.00")));
    // The text has 22 characters, one more than may stay whole, so the first 20 are kept.
    EXPECT_TRUE(all.contains(QStringLiteral("Zweiundzwanzig Zeich \u2026")));
    // The tags are readable in the PDF because they were escaped in the page. Unescaped they would
    // have turned into bold type and vanished from the text.
    EXPECT_TRUE(all.contains(QStringLiteral("<b>Tee</b>")));
    EXPECT_TRUE(all.contains(QStringLiteral("Zeile 120")));
    // The stored footer ends in "Page " and the number is added while printing, counted from 1.
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pdftext::lastLine(pages[i]), QStringLiteral("Muster \u00B7 Cash Book, 2014 \u00B7 Page %1").arg(i + 1));
}

TEST(CashBookPrint, APageThatCannotBeWrittenShowsOoopsAndPrintsNothing)
{
    CashBookWorld w;
    setLabels(w.settings);
    w.addCashBook(QStringLiteral("2014"), 0.0f);
    // The support folder is a file: nothing can be written into it.
    const QString support = w.paths.supportFolder();
    QDir(support).removeRecursively();
    // cleanPath drops a slash at the end of the path, which would keep the name from being used
    // for a file.
    ASSERT_TRUE(testsupport::writeFile(QDir::cleanPath(support), "not a folder"));

    w.controller->output().printKassenbuch();
    // The folder is put back before the first check. A failing ASSERT leaves the test at once, and
    // later tests would then find a file where they need the folder.
    QFile::remove(QDir::cleanPath(support));
    QDir().mkpath(support);
    // The write comes first, so when it fails the print panel must not even open.
    EXPECT_EQ(w.printPanel.runs, 0);
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Ooops!"));
    EXPECT_EQ(w.alerts.last().message,
              QStringLiteral("Something went wrong while generating the ledger. If this happens again, please contact "
                             "the Dravik Support."));
    // The label of the alert's button is looked up through the localizer as well.
    EXPECT_TRUE(w.localizer.keys().contains(QStringLiteral("OK")));
}

// ---- The shared ledger helper ---------------------------------------------------------------

TEST(LedgerOutput, RecordsFootersFileNamesAndTables)
{
    // Each field is quoted and followed by a semicolon, the last one included. That is where the
    // extra empty field in the CSV tests comes from.
    EXPECT_EQ(ledgerCsvRecord({QStringLiteral("a"), QString(), QStringLiteral("c")}), QStringLiteral("\"a\";\"\";\"c\";\n"));
    EXPECT_EQ(ledgerCsvRecord({}), QStringLiteral("\n"));
    // The parts are joined by a middle dot, and the blank at the end leaves room for the page
    // number.
    EXPECT_EQ(ledgerFooter({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Page")}),
              QStringLiteral("A \u00B7 B \u00B7 Page "));
    // Each slash is replaced, not just the first, since a remaining one would still name a folder.
    EXPECT_EQ(ledgerFileName(QStringLiteral("Inventory A/B/C")), QStringLiteral("Inventory A-B-C"));
    // With a limit of 4, a longer text keeps 3 characters, one less than the limit, followed by a
    // blank and the ellipsis. Passing true as the last argument switches shortening off.
    EXPECT_EQ(ledgerShortened(QStringLiteral("abcdef"), 4, false), QStringLiteral("abc \u2026"));
    EXPECT_EQ(ledgerShortened(QStringLiteral("abcdef"), 4, true), QStringLiteral("abcdef"));

    LedgerTable empty(QStringLiteral("width: 10px;"), false);
    empty.addHeaderCell(QStringLiteral("s"), QStringLiteral("L"));
    // A table without rows still closes properly after its header row. A header cell given no
    // second text gets a non-breaking space there.
    EXPECT_EQ(empty.html(), QStringLiteral("<table style=\"width: 10px;\" border=\"0\" cellpadding=\"2\" cellspacing=\"1\">"
                                           "<tbody><tr><td style=\"s\">L<br><small>&nbsp;</small></td></tr></tbody></table>"));
    LedgerTable rows(QStringLiteral("w"), true);
    rows.beginRow();
    rows.addCell(QStringLiteral("x"), QStringLiteral("1"));
    rows.beginRow();
    rows.addCell(QStringLiteral("x"), QStringLiteral("2"));
    // beginRow opens a row without the caller having to close the one before, and html() closes
    // the last. The leading </tr> ends the header row, which is present even without header cells.
    EXPECT_TRUE(rows.html().endsWith(
        QStringLiteral("</tr><tr><td style=\"x\">1</td></tr><tr><td style=\"x\">2</td></tr></tbody></table>")));

    const PrintParameters p = ledgerPrintParameters();
    // QMarginsF takes left, top, right and bottom, so the bottom margin is the largest.
    EXPECT_EQ(p.margins, QMarginsF(20, 40, 20, 60));
    // An unset orientation differs from portrait: the parameters ask for no particular one.
    EXPECT_FALSE(p.orientation.has_value());
}

// Cash taken out is booked as a negative deposit: the printout and the file show it with
// its sign, so the lines still add up to the balance; a zero stays empty.
TEST(CashBookOutput, ADepositThatTookCashOutKeepsItsSignInPrintAndFile)
{
    CashBookWorld w(german());
    LocaleGuard guard(german());
    setLabels(w.settings);
    // The balance fits the lines below: 120 - 150 + 0 = -30.
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), -30.0f);
    book->mutableRecords(k("items")) = {
        makeLine({1, QDate(2014, 3, 1), QString(), QStringLiteral("Einlage"), QString(), 120.0f, 0.0f, 0.0f, 0.0f}),
        makeLine({2, QDate(2014, 3, 2), QString(), QStringLiteral("Zur Bank"), QString(), -150.0f, 0.0f, 0.0f, 0.0f}),
        makeLine({3, QDate(2014, 3, 3), QString(), QStringLiteral("Leer"), QString(), 0.0f, 0.0f, 0.0f, 0.0f}),
    };
    w.ctl.cashBookController->objectDidChange(book);
    w.ctl.cashBookItemsController->contentDidChange();

    cashbook::PrintInput in;
    in.cashBook = book;
    // The page and the file are made from the same lines, so the two outputs can be compared.
    in.lines = book->records(k("items"));
    in.today = QDate(2014, 12, 31);
    in.setting = [&w](const QString& key) { return w.settings.value(key); };
    in.locale = german();
    const QString html = cashbook::printJob(in).html;
    // The page writes the sum with a decimal point even under the German locale, whereas the file
    // below has a comma.
    EXPECT_TRUE(html.contains(QStringLiteral(">-150.00<"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral(">120.00<")));
    EXPECT_FALSE(html.contains(QStringLiteral(">0.00<")));

    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("out.csv"));
    QFile::remove(path);
    w.panels.queuePath(path);
    w.controller->output().exportKassenbuch();
    // The negative sum stays in the sixth field, the one for receipts, and does not move over to
    // the payments. The third line has zeros throughout, so its last four fields are empty.
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(path)),
              QStringLiteral("\"1\";\"01.03.14\";\"\";\"Einlage\";\"\";\"120,00\";\"\";\"\";\"\";\n"
                             "\"2\";\"02.03.14\";\"\";\"Zur Bank\";\"\";\"-150,00\";\"\";\"\";\"\";\n"
                             "\"3\";\"03.03.14\";\"\";\"Leer\";\"\";\"\";\"\";\"\";\"\";\n"));
}

// The entry workbook, read back with openpyxl: cells, fonts, fills, borders,
// number formats, the sum formulas with their cached results, sheet names,
// and files that cannot be written.
#include "export/workbook.h"
#include "export/xlsxbook.h"
#include "platform/fileio.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exportfixtures.h"
#include "support/pythonxlsx.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace exportfixtures;
using testsupport::XlsxCell;
using testsupport::XlsxSheetDump;

namespace {

// Built-in number format 40 as openpyxl names it.
const QString kFormat40 = QStringLiteral("#,##0.00_);[Red](#,##0.00)");

// Starts the interpreter by its absolute path, so PATH plays no part, and takes exit code 0 as
// proof that the import worked. A missing interpreter and a missing module thus both count as not
// installed.
bool haveOpenpyxl()
{
    QByteArray out;
    return testsupport::runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")},
                                   &out) == 0;
}

// The fixture for tests that write a workbook and look at it from outside. germanNumbers is its
// first member, so the number format is switched before settings is built and is given back after
// settings and folder are gone.
class WorkbookTest : public ::testing::Test {
protected:
    // Every workbook here is written as in a German session whose C library prints "0,7":
    // the files must still hold their numbers with a point.
    testsupport::GermanCNumbers germanNumbers;
    void SetUp() override
    {
        // A skip inside SetUp returns from it at once, and googletest then leaves out the test
        // body. The tests therefore never meet an unset folder or missing labels.
        if (!haveOpenpyxl())
            GTEST_SKIP() << "python3-openpyxl is not installed";
        folder = QDir(testsupport::home()).filePath(QStringLiteral("workbooks"));
        // The folder is emptied before it is made again. The tests on failed writes compare its
        // whole file list, and a leftover of an earlier test would spoil that.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The labels as the first run registers them.
        const char* const labels[][2] = {
            {"locDate", "Date"},         {"locReceipt", "Receipt"},     {"locDescription", "Description"},
            {"locNumber", "Invoice No."}, {"locCategory", "Category"},  {"locAccount", "Account"},
            {"locAccountTitle", "Account Title"}, {"locRate", "Rate"},  {"locAmount", "Amount"},
            {"loc(net)", "(net)"},       {"locComment", "Comment"},     {"locBalance", "Balance"},
            {"locWithTaxes", "incl. VAT"}, {"locWithoutTaxes", "excl. VAT"}, {"locOpenItems", "Open Items"},
            {"locTab", "Tab"}};
        // Keys go in as Latin-1 and labels as UTF-8. The expected cells are put together from
        // these labels: "Balance, incl. VAT:" needs both locBalance and locWithTaxes.
        for (const auto& l : labels)
            settings.setString(QString::fromLatin1(l[0]), QString::fromUtf8(l[1]));
    }

    // Writes the entries to the one path Tab.xlsx and returns the sheet openpyxl finds there. A
    // second call in the same test replaces the first book. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value; value(0) then yields an empty dump if no
    // sheet was read, and the caller's checks fail without an index out of range.
    XlsxSheetDump write(const RecordList& entries, const QString& title = QStringLiteral("Tab"))
    {
        const QString path = folder + QStringLiteral("/Tab.xlsx");
        const Status s = writeWorkbookForItems(entries, title, path, settings, german());
        EXPECT_TRUE(s.ok) << s.error.toStdString();
        const auto sheets = testsupport::readXlsxWithOpenpyxl(path);
        EXPECT_EQ(sheets.size(), 1);
        return sheets.value(0);
    }

    SettingsStore settings{QString()};
    QString folder;
};

// A cell that is absent from the dump gives an empty text here, so a comparison with a non-empty
// text also proves that the cell exists.
QString text(const XlsxSheetDump& s, const char* cell)
{
    return s.cells.value(QString::fromLatin1(cell)).value.toString();
}

} // namespace

TEST_F(WorkbookTest, EmptyListHasTitleHeaderAndBalances)
{
    // The same empty list is written with the open items off and on. The balances must stand in
    // the same rows both times; the option only adds rows below them.
    for (const bool showUnpaid : {false, true}) {
        SCOPED_TRACE(showUnpaid);
        settings.setBool(QStringLiteral("showUnpaidOption"), showUnpaid);
        const XlsxSheetDump s = write({});
        EXPECT_EQ(s.name, QStringLiteral("Tab"));

        const XlsxCell title = s.cells.value(QStringLiteral("B3"));
        EXPECT_EQ(title.value.toString(), QStringLiteral("Tab"));
        EXPECT_EQ(title.font, QStringLiteral("Arial"));
        EXPECT_EQ(title.size, 11.0);
        EXPECT_TRUE(title.bold);

        const QStringList header{"Date", "Receipt", "Description", "Invoice No.", "Category", "Account",
                                 "Account Title", "Rate", "Amount", "(net)", "Comment"};
        for (int i = 0; i < header.size(); ++i) {
            // The column letter is counted up from B: i = 0 gives B5 and i = 10 gives L5, the
            // eleventh and last label.
            const QString address = QString(QChar('B' + i)) + QStringLiteral("5");
            SCOPED_TRACE(address.toStdString());
            const XlsxCell c = s.cells.value(address);
            EXPECT_EQ(c.value.toString(), header[i]);
            EXPECT_TRUE(c.bold);
            EXPECT_EQ(c.font, QStringLiteral("Arial"));
            EXPECT_EQ(c.horizontal, QStringLiteral("center"));
            EXPECT_EQ(c.fillType, QStringLiteral("solid"));
            // openpyxl reports colours with the alpha value in front, so only the end, the RGB
            // part, is compared.
            EXPECT_TRUE(c.fillColour.endsWith(QStringLiteral("C0C0C0"))) << c.fillColour.toStdString();
            for (const QString& b : {c.borderLeft, c.borderRight, c.borderTop, c.borderBottom})
                EXPECT_EQ(b, QStringLiteral("thin"));
        }

        EXPECT_EQ(text(s, "I7"), QStringLiteral("Balance, incl. VAT:"));
        // With no entries the header in row 5 is also the last row, which puts the balances in
        // rows 7 and 8. The sum starts at the header: SUM passes over its text, and the range
        // J5:J5 stays valid although there is nothing to add.
        EXPECT_EQ(text(s, "J7"), QStringLiteral("=SUM(J5:J5)"));
        // openpyxl does not calculate, so the cached value is the one the writer stored beside the
        // formula. The fallback of -1 keeps a missing result from passing as 0.
        EXPECT_EQ(s.cells.value(QStringLiteral("J7")).cached.toDouble(-1), 0.0);
        EXPECT_EQ(text(s, "J8"), QStringLiteral("Balance, excl. VAT:"));
        EXPECT_TRUE(s.cells.value(QStringLiteral("J8")).bold);
        EXPECT_EQ(text(s, "K8"), QStringLiteral("=SUM(K5:K5)"));
        EXPECT_EQ(s.cells.value(QStringLiteral("K8")).numberFormat, kFormat40);

        if (showUnpaid) {
            EXPECT_EQ(text(s, "I10"), QStringLiteral("Open Items:"));
            EXPECT_EQ(s.cells.value(QStringLiteral("I10")).size, 9.0);
            EXPECT_EQ(s.cells.value(QStringLiteral("J10")).value.toDouble(-1), 0.0);
            EXPECT_EQ(text(s, "J11"), QStringLiteral("Open Items:"));
            EXPECT_TRUE(s.cells.value(QStringLiteral("J11")).bold);
            EXPECT_EQ(s.cells.value(QStringLiteral("K11")).value.toDouble(-1), 0.0);
            // One title, eleven labels, four balance cells (I7, J7, J8, K8) and four for the open
            // items (I10, J10, J11, K11). The total catches stray cells that the single checks
            // would not see.
            EXPECT_EQ(s.cells.size(), 1 + 11 + 4 + 4);
        } else {
            EXPECT_EQ(s.maxRow, 8);
            EXPECT_EQ(s.cells.size(), 1 + 11 + 4);
        }
    }
}

TEST_F(WorkbookTest, EntryRowsAndSumsWithTheirResults)
{
    settings.setBool(QStringLiteral("showUnpaidOption"), true);
    RecordList entries;
    double gross = 0.0;
    double net = 0.0;
    // Entry i lands in row 6 + i, so the ten entries fill rows 6 to 15. Those with i divisible by
    // 3 are incomes (kind 2), the others expenses (kind 1). Entry 4 has no VAT and entry 7 is
    // unpaid, so each special case can be found by its row: 10 and 13.
    for (int i = 0; i < 10; ++i) {
        NewEntry s;
        s.kind = i % 3 == 0 ? 2 : 1;
        s.gross = 59.5f + 100.0f * float(i);
        s.date = QDate(2015, 3, 1 + i);
        s.title = QStringLiteral("Posten %1").arg(i);
        s.taxBool = i != 4;
        s.unpaid = i == 7;
        RecordPtr e = entry(s);
        if (i == 7) {
            // The open amounts are set equal to the final ones, which makes entry 7 open in full.
            // The open items at the end must then repeat its signed amounts.
            e->setValue(QStringLiteral("openWith"), e->value(QStringLiteral("finalAmountWith")));
            e->setValue(QStringLiteral("openWithout"), e->value(QStringLiteral("finalAmountWithout")));
        }
        e->setValue(QStringLiteral("comment"), Value::string(QStringLiteral("Notiz %1").arg(i)));
        // The amounts are single precision and are widened before they are added, so the expected
        // sums build up in double. Adding them as floats would round at each step and miss the
        // cached results.
        gross += double(e->floatValue(QStringLiteral("finalAmountWith")));
        net += double(e->floatValue(QStringLiteral("finalAmountWithout")));
        entries << e;
    }
    // Without VAT the rate column is 0, whatever the entry stores.
    entries[4]->setValue(QStringLiteral("taxPerecent"), Value::float32(7.0f));

    const XlsxSheetDump s = write(entries);
    // Row 6 is the first entry (an income of 59.50 on 01.03.15).
    EXPECT_EQ(text(s, "B6"), QStringLiteral("01.03.15"));
    EXPECT_EQ(text(s, "C6"), QStringLiteral("B-001"));
    EXPECT_EQ(text(s, "D6"), QStringLiteral("Posten 0"));
    EXPECT_EQ(text(s, "E6"), QStringLiteral("R-17"));
    EXPECT_EQ(text(s, "G6"), QStringLiteral("4930"));
    EXPECT_EQ(text(s, "H6"), QStringLiteral("Bürobedarf"));
    EXPECT_EQ(s.cells.value(QStringLiteral("I6")).value.toDouble(), 19.0);
    EXPECT_EQ(s.cells.value(QStringLiteral("J6")).value.toDouble(), 59.5);
    EXPECT_EQ(text(s, "L6"), QStringLiteral("Notiz 0"));
    EXPECT_EQ(s.cells.value(QStringLiteral("D6")).borderLeft, QStringLiteral("thin"));
    EXPECT_EQ(s.cells.value(QStringLiteral("D6")).font, QStringLiteral("Arial"));

    // The second entry is an expense of 159.50: negative, format 40, thin left and right.
    const XlsxCell expense = s.cells.value(QStringLiteral("J7"));
    // 59.5 + 100 * 1 = 159.5, and i = 1 is an expense, hence the minus sign in the cell.
    EXPECT_EQ(expense.value.toDouble(), -159.5);
    EXPECT_EQ(expense.numberFormat, kFormat40);
    EXPECT_EQ(expense.borderLeft, QStringLiteral("thin"));
    EXPECT_EQ(expense.borderRight, QStringLiteral("thin"));
    // The expected net amount, about -134.03, is worked out in single precision and widened
    // afterwards. The same sum done in double differs from the seventh or eighth digit on, too
    // much for EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(s.cells.value(QStringLiteral("K7")).value.toDouble(), double(-159.5f * 100.0f / 119.0f));

    EXPECT_EQ(s.cells.value(QStringLiteral("I10")).value.toDouble(-1), 0.0);          // no VAT
    EXPECT_EQ(text(s, "D13"), QStringLiteral("(Offener Posten) Posten 7"));          // unpaid
    EXPECT_EQ(text(s, "D15"), QStringLiteral("Posten 9"));                            // the last entry

    const XlsxCell grossSum = s.cells.value(QStringLiteral("J17"));
    // The last entry stands in row 15, one row stays empty, and the gross balance follows in row
    // 17 with the net balance in row 18. The range again begins at the header row.
    EXPECT_EQ(grossSum.value.toString(), QStringLiteral("=SUM(J5:J15)"));
    EXPECT_DOUBLE_EQ(grossSum.cached.toDouble(), gross);
    EXPECT_EQ(text(s, "I17"), QStringLiteral("Balance, incl. VAT:"));
    const XlsxCell netSum = s.cells.value(QStringLiteral("K18"));
    EXPECT_EQ(netSum.value.toString(), QStringLiteral("=SUM(K5:K15)"));
    EXPECT_DOUBLE_EQ(netSum.cached.toDouble(), net);
    EXPECT_TRUE(netSum.bold);

    // The open items: only entry 7 (an expense of 759.50).
    EXPECT_EQ(text(s, "I20"), QStringLiteral("Open Items:"));
    // 59.5 + 700 = 759.5 for i = 7, negative as an expense. The gross amount stands in row 20 and
    // the net amount, about -638.24, one row lower and one column to the right.
    EXPECT_EQ(s.cells.value(QStringLiteral("J20")).value.toDouble(), -759.5);
    EXPECT_DOUBLE_EQ(s.cells.value(QStringLiteral("K21")).value.toDouble(), double(-759.5f * 100.0f / 119.0f));
}

TEST_F(WorkbookTest, DamagedAmountsAndTextsStillGiveAReadableBook)
{
    NewEntry n;
    RecordPtr e = entry(n);
    // NaN and infinity have no number form in a sheet, so both must arrive as 0. The last check of
    // this test reads the cached sum, because a single NaN added to it would turn the whole sum
    // into NaN.
    e->setValue(QStringLiteral("finalAmountWith"), Value::float32(std::numeric_limits<float>::quiet_NaN()));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(std::numeric_limits<float>::infinity()));
    // Texts with code points XML cannot carry, and control characters.
    e->setValue(QStringLiteral("comment"), Value::string(QStringLiteral("a\uFFFEb\x01" "c") + QChar(0xD800) + QStringLiteral("d\uFFFF")));
    const XlsxSheetDump s = write({e}, QStringLiteral("Tab\uFFFF"));
    EXPECT_EQ(s.name, QStringLiteral("Tab"));
    EXPECT_EQ(text(s, "L6"), QStringLiteral("ab_x0001_cd")); // openpyxl leaves the format's escape as it is
    EXPECT_EQ(s.cells.value(QStringLiteral("I6")).value.toDouble(-1), 0.0);
    EXPECT_EQ(s.cells.value(QStringLiteral("J6")).value.toDouble(-1), 0.0);
    EXPECT_EQ(s.cells.value(QStringLiteral("J8")).cached.toDouble(-1), 0.0);
}

TEST(XlsxSheetName, TitlesBecomeValidSheetNames)
{
    // Every forbidden character becomes one underscore, so "]:" gives two. Apostrophes go at the
    // ends but stay inside, and a title with nothing left becomes Sheet1. The limit is 31 UTF-16
    // units. The last case shows the order: the apostrophe becomes the 31st character only through
    // the cut, so the ends must be trimmed after it.
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {QStringLiteral("Q1/Q2 [Entwurf]: Büro"), QStringLiteral("Q1_Q2 _Entwurf__ Büro")},
        {QStringLiteral("a*b?c\\d"), QStringLiteral("a_b_c_d")},
        {QStringLiteral("'Quartal'"), QStringLiteral("Quartal")},
        {QStringLiteral("Jahr '15"), QStringLiteral("Jahr '15")},
        {QString(), QStringLiteral("Sheet1")},
        {QStringLiteral("''"), QStringLiteral("Sheet1")},
        {QString(40, QLatin1Char('x')), QString(31, QLatin1Char('x'))},
        // Cut on whole characters: the emoji (two UTF-16 units) at 31 goes whole.
        {QString(30, QLatin1Char('y')) + QStringLiteral("\U0001F600z"), QString(30, QLatin1Char('y'))},
        // An apostrophe that comes to the end by the cut goes too.
        {QString(30, QLatin1Char('z')) + QStringLiteral("'abc"), QString(30, QLatin1Char('z'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xlsxSheetName(c.title), c.name) << c.title.toStdString();
}

TEST_F(WorkbookTest, LongAndOddTitlesKeepTheirFullTextInTheTitleCell)
{
    const QString title = QStringLiteral("Q1/Q2 [Entwurf]: Büro und noch viel mehr Text");
    const XlsxSheetDump s = write({}, title);
    // Exactly 31 characters, the last one a space: the cut does not trim blanks. The title cell
    // has no such limit and keeps the slash and the brackets.
    EXPECT_EQ(s.name, QStringLiteral("Q1_Q2 _Entwurf__ Büro und noch "));
    EXPECT_EQ(text(s, "B3"), title);
    EXPECT_EQ(write({}, QString()).name, QStringLiteral("Sheet1"));
}

TEST_F(WorkbookTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    const QString path = folder + QStringLiteral("/Tab.xlsx");
    ASSERT_TRUE(testsupport::writeFile(path, "old"));

    // A folder that is not there.
    const Status missing = writeWorkbookForItems({}, QStringLiteral("Tab"), folder + QStringLiteral("/none/Tab.xlsx"), settings);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(folder + QStringLiteral("/none/Tab.xlsx")));

    // A folder that cannot be written: the old file stays, nothing is added.
    // (The superuser writes anywhere: a folder of /proc stands in for it then.)
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        // The old file itself stays writable and only its folder is closed, so opening it in place
        // would succeed; the failure shows that the writer needs a new name beside it. The mode is
        // given back before the checks, so a failing one cannot leave a folder that the next SetUp
        // is unable to clear.
        const Status readOnly = writeWorkbookForItems({}, QStringLiteral("Tab"), path, settings);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_FALSE(readOnly.ok);
        EXPECT_TRUE(readOnly.error.contains(path)) << readOnly.error.toStdString();
        EXPECT_EQ(testsupport::readFile(path), QByteArray("old"));
    } else {
        const Status readOnly = writeWorkbookForItems({}, QStringLiteral("Tab"), QStringLiteral("/proc/Tab.xlsx"), settings);
        EXPECT_FALSE(readOnly.ok);
        EXPECT_TRUE(readOnly.error.contains(QStringLiteral("/proc/Tab.xlsx"))) << readOnly.error.toStdString();
        EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/Tab.xlsx")));
    }
    // The list must match exactly, so a temporary file left by either failed attempt would show up
    // here under whatever name it has.
    EXPECT_EQ(testsupport::filesIn(folder), QStringList{QStringLiteral("Tab.xlsx")});

    // A book given up without saving leaves nothing either.
    {
        // The inner braces end the book's life before the folder is listed, so its destructor has
        // already cleared up. A sheet with a cell is added first, so there is content to give up.
        XlsxBook book(folder + QStringLiteral("/Other.xlsx"));
        ASSERT_TRUE(book.isOpen());
        book.addSheet(QStringLiteral("x"))->writeString(0, 0, QStringLiteral("y"));
    }
    EXPECT_EQ(testsupport::filesIn(folder), QStringList{QStringLiteral("Tab.xlsx")});

    // Writing over it succeeds and replaces it with an ordinary file mode.
    ASSERT_TRUE(writeWorkbookForItems({}, QStringLiteral("Tab"), path, settings).ok);
    // An xlsx file is a ZIP archive and starts with these two letters, which tells it from the
    // text "old".
    EXPECT_TRUE(testsupport::readFile(path).startsWith("PK"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the file must have mode 0644; a replacement still carrying the 0600 of a private
    // temporary file would fail.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(testsupport::filesIn(folder), QStringList{QStringLiteral("Tab.xlsx")});
}

// A full disk or a limit of the file size, met while the book is written, synced or put in place:
// the failure names the system's reason (not the library's words), and the old file stays.
TEST_F(WorkbookTest, AFailedWriteNamesTheSystemsReason)
{
    const QString path = folder + QStringLiteral("/Tab.xlsx");
    struct Case {
        const char* what;
        std::optional<FileWriteStep> step; // nothing: the size limit
        int code;
    };
    const Case cases[] = {
        {"a limit of the file size", std::nullopt, EFBIG},
        {"the disk full when the book is synced", FileWriteStep::Sync, ENOSPC},
        {"no room for the rename", FileWriteStep::Rename, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old content is laid down anew in each round, so every case proves for itself that
        // the file survived.
        ASSERT_TRUE(testsupport::writeFile(path, "old"));
        Status written;
        if (c.step) {
            // The injected failure outlives this call, so it is cleared straight after the write.
            // An ASSERT further down leaves the test at once and would otherwise hand the failure
            // on to later tests.
            injectFileWriteFailure(*c.step, c.code);
            written = writeWorkbookForItems({}, QStringLiteral("Tab"), path, settings);
            clearFileWriteFailures();
        } else {
            // 512 bytes are too few for a workbook but plenty for "old", which is written before.
            // The limit ends with this branch, also when the ASSERT leaves it, so the checks below
            // run without it.
            const testsupport::FileSizeLimit limit(512);
            ASSERT_TRUE(limit.holds());
            written = writeWorkbookForItems({}, QStringLiteral("Tab"), path, settings);
        }
        ASSERT_FALSE(written.ok);
        // strerror answers in the language and encoding of the session, so the expected text is
        // built from the same call and decoded as local 8-bit. Both arguments go into one arg
        // call, which keeps a percent sign in the path from being taken for a placeholder.
        EXPECT_EQ(written.error, QStringLiteral("Cannot write \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(c.code))))
            << written.error.toStdString();
        EXPECT_EQ(testsupport::readFile(path), QByteArray("old"));
        EXPECT_EQ(testsupport::filesIn(folder), QStringList{QStringLiteral("Tab.xlsx")});
    }
}

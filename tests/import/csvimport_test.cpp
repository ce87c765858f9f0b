// The CSV entry import through its controller: the entries a file gives, the
// sheet and its hint, and a file with a fault that changes nothing.
#include "import/csvimport.h"
#include "import/importcontroller.h"
#include "platform/localization.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// Nine cells in file order: date, misc1, title, number, group, accountNumber, account, VAT rate,
// gross amount. The figures come out even: 119 gross at 19 % is 100 net and 19 tax, and the minus
// makes the row an expense.
const char kRow[] = "01.02.14;B-001;Bürobedarf;R-17;Büro;4930;Bürobedarf;19;-119";

// Varies only the cells the importer has to parse and keeps the other six as in kRow. The
// three-argument arg() fills all markers in one pass, so text put in by one argument is not
// searched for markers again.
QString row(const char* date, const char* rate, const char* amount)
{
    return QStringLiteral("%1;B-001;Bürobedarf;R-17;Büro;4930;Bürobedarf;%2;%3").arg(k(date), k(rate), k(amount));
}

// Imported dates are compared as exact points in time, so the expected value is built in local
// time too; with UTC here the tests would depend on the machine's time zone.
Date localMidnight(int y, int m, int d)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(0, 0), Qt::LocalTime));
}

class CsvImportTest : public ImportFixture {
protected:
    // Imports the lines (nine columns) from a Windows-1252 file; true when entries were added.
    bool importLines(const QStringList& lines, CsvLayout layout = CsvLayout::NineColumns)
    {
        // The layout is state of the importer, not an argument of importFile, and it stays set
        // between calls. Setting it each time keeps an earlier older-layout import from deciding
        // how this file is read.
        imports->csv().setLayout(layout);
        return imports->csv().importFile(writeCsv(k("import.csv"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n')));
    }
    RecordPtr onlyEntry()
    {
        // Gives null for no entry and for several alike, so an ASSERT_TRUE on the result stops the
        // test before anything is read from a wrong or missing entry.
        return entries().size() == 1 ? entries().front() : nullptr;
    }
};

} // namespace

TEST_F(CsvImportTest, TheRowOfAnExpenseWithVat)
{
    ASSERT_TRUE(importLines({k(kRow)}));
    const RecordPtr e = onlyEntry();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->value(k("date")).toDate(), localMidnight(2014, 2, 1));
    // The sign of the amount cell chooses the kind: below zero gives 1, an expense; zero and above
    // gives 2, an income.
    EXPECT_EQ(e->intValue(k("kind")), 1);
    EXPECT_EQ(e->intValue(k("taxTag")), 1);
    EXPECT_TRUE(e->flag(k("taxBool")));
    EXPECT_EQ(e->floatValue(k("taxPerecent")), 19.0f);
    EXPECT_EQ(e->value(k("amount")).kind(), Value::Kind::Float);
    // The amount is stored without its sign. The direction is kept by kind and by the signed
    // fields below, such as expenseWith at -119.
    EXPECT_EQ(e->floatValue(k("amount")), 119.0f);
    // The tax is taken out of the gross amount, not added to it: 119 - 119 / 1.19 = 19. Values
    // that went through this division are compared with EXPECT_FLOAT_EQ, those carried over
    // unchanged with EXPECT_EQ.
    EXPECT_FLOAT_EQ(e->floatValue(k("taxFee")), 19.0f);
    // The tax of an expense goes to taxFeeGet and leaves taxFeePay at zero.
    EXPECT_FLOAT_EQ(e->floatValue(k("taxFeeGet")), 19.0f);
    EXPECT_EQ(e->floatValue(k("taxFeePay")), 0.0f);
    EXPECT_EQ(e->floatValue(k("expenseWith")), -119.0f);
    EXPECT_EQ(e->floatValue(k("finalAmount")), -119.0f);
    EXPECT_EQ(e->floatValue(k("finalAmountWith")), -119.0f);
    EXPECT_FLOAT_EQ(e->floatValue(k("expenseWithout")), -100.0f);
    EXPECT_FLOAT_EQ(e->floatValue(k("finalAmountWithout")), -100.0f);
    EXPECT_EQ(e->floatValue(k("incomeWith")), 0.0f);
    EXPECT_EQ(e->value(k("image")).imageName(), k("miniItemRedTax"));
    EXPECT_EQ(e->text(k("title")), k("Bürobedarf"));
    EXPECT_EQ(e->text(k("misc1")), k("B-001"));
    EXPECT_EQ(e->text(k("number")), k("R-17"));
    EXPECT_EQ(e->text(k("group")), k("Büro"));
    EXPECT_EQ(e->text(k("accountNumber")), k("4930"));
    EXPECT_EQ(e->text(k("account")), k("Bürobedarf"));
    EXPECT_FALSE(e->flag(k("unpaidBool")));
    // Added to the tab through the entries list, and selected there.
    EXPECT_EQ(ctl.itemsController->selectedObject(), e);
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(CsvImportTest, RatesAndAmountsOfARow)
{
    // The tag follows the rate: 19 gives 1, 7 gives 2, 5 gives 3, and an empty, zero or negative
    // rate gives 0 with no VAT. For amounts, a lone comma or dot is the decimal separator, so
    // "1,234" and "1.234" both give 1.234, while in "-1.234,56" the dot groups thousands and the
    // result is 1234.56.
    const struct {
        QString line;
        int kind, tag;
        bool vat;
        float taxPerecent, amount, taxFee, expenseWithout, incomeWithout;
    } cases[] = {
        {row("01.02.14", "5", "-119"), 1, 3, true, 5, 119, 5.6666641f, -113.33334f, 0},
        {row("01.02.14", "7", "-119"), 1, 2, true, 7, 119, 7.7850494f, -111.21495f, 0},
        {row("01.02.14", "19", "-119,50"), 1, 1, true, 19, 119.5f, 19.079834f, -100.420166f, 0},
        {row("01.02.14", "19 %", "-1.234,56"), 1, 1, true, 19, 1234.56f, 197.11462f, -1037.4454f, 0},
        {row("01.02.14", "0", "-119"), 1, 0, false, 0, 119, 0, -119, 0},
        {row("01.02.14", "", "-119"), 1, 0, false, 0, 119, 0, -119, 0},
        {row("01.02.14", "-5", "-119"), 1, 0, false, -5, 119, 0, -119, 0},
        {row("01.02.14", "19", "238"), 2, 1, true, 19, 238, 38, 0, 200},
        {row("01.02.14", "19", "0"), 2, 1, true, 19, 0, 0, 0, 0},
        {row("01.02.14", "19", "-0"), 2, 1, true, 19, 0, 0, 0, 0},
        {row("01.02.14", "0", "1,234"), 2, 0, false, 0, 1.234f, 0, 0, 1.234f},
        {row("01.02.14", "0", "1.234"), 2, 0, false, 0, 1.234f, 0, 0, 1.234f},
    };
    for (const auto& c : cases) {
        tab->mutableRecords(k("items")).clear();
        // The records were cleared directly in the tab, past the controller, so it has to be told
        // before the next import adds to the list through it.
        ctl.itemsController->contentDidChange();
        ASSERT_TRUE(importLines({c.line})) << c.line.toStdString();
        const RecordPtr e = onlyEntry();
        ASSERT_TRUE(e);
        // Names the CSV line in every failure below, since all cases share the same checks.
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(e->intValue(k("kind")), c.kind);
        EXPECT_EQ(e->intValue(k("taxTag")), c.tag);
        EXPECT_EQ(e->flag(k("taxBool")), c.vat);
        // A negative rate is kept as it was read: "-5" gives -5 here although taxBool is false,
        // the tag is 0 and no tax is computed.
        EXPECT_EQ(e->floatValue(k("taxPerecent")), c.taxPerecent);
        EXPECT_FLOAT_EQ(e->floatValue(k("amount")), c.amount);
        EXPECT_FLOAT_EQ(e->floatValue(k("taxFee")), c.taxFee);
        // Net is gross divided by 1 plus the rate: for "19 %" and "-1.234,56" that is 1234.56 /
        // 1.19 = 1037.4454, leaving 197.1146 as tax. Without VAT, net equals gross.
        EXPECT_FLOAT_EQ(e->floatValue(k("expenseWithout")), c.expenseWithout);
        EXPECT_FLOAT_EQ(e->floatValue(k("incomeWithout")), c.incomeWithout);
        // Minus zero compares equal to zero, so the checks above would pass for it. Only the sign
        // bit shows whether the "-0" row left a negative zero in an income.
        EXPECT_FALSE(std::signbit(e->floatValue(k("finalAmount"))) && c.kind == 2) << "an income of minus zero";
    }
}

TEST_F(CsvImportTest, TheOlderEightColumnLayout)
{
    // This layout writes the date with slashes, day first, and has one text column fewer: date,
    // title, number, group, accountNumber, account, rate, amount.
    ASSERT_TRUE(importLines({k("1/02/14;Bürobedarf;B-001;Büro;4930;Bürobedarf;19;-119")}, CsvLayout::OlderEightColumns));
    const RecordPtr e = onlyEntry();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->value(k("date")).toDate(), localMidnight(2014, 2, 1));
    EXPECT_EQ(e->text(k("number")), k("B-001"));
    // No column of this layout feeds misc1, so B-001, which goes to misc1 in the nine-column row,
    // lands in number here and misc1 stays empty.
    EXPECT_EQ(e->text(k("misc1")), QString());
    EXPECT_EQ(e->text(k("title")), k("Bürobedarf"));
    EXPECT_EQ(e->text(k("group")), k("Büro"));
    EXPECT_EQ(e->text(k("accountNumber")), k("4930"));
    EXPECT_EQ(e->intValue(k("taxTag")), 1);
    EXPECT_FLOAT_EQ(e->floatValue(k("expenseWithout")), -100.0f);
    // A nine-column file in the older layout: the date does not read.
    EXPECT_FALSE(importLines({k(kRow)}, CsvLayout::OlderEightColumns));
    // The one entry is that of the first import; the refused file neither added to it nor removed
    // it.
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(CsvImportTest, AFaultInTheThirdRowChangesNothing)
{
    const QString good = k(kRow);
    // One fault for each check on a row: a day that February does not have, a missing cell, a rate
    // that is not configured, an amount that is no number, and an empty amount. The order must
    // match expectedKey, as one index picks from both.
    const QString faults[] = {
        row("31.02.14", "19", "-119"),
        k("01.02.14;B-001;Bürobedarf;R-17;Büro;4930;19;-119"),
        row("01.02.14", "16", "-119"),
        row("01.02.14", "19", "abc"),
        row("01.02.14", "19", ""),
    };
    const char* expectedKey[] = {
        "Row %1: “%2” in column %3 is not a date like %4. Nothing was imported.",
        "Row %1 has %2 cells; every row needs %3. Nothing was imported.",
        "Row %1: the VAT rate %2 % in column %3 is none of the configured VAT rates (%4). Nothing was imported.",
        "Row %1: the amount “%2” in column %3 is not a number. Nothing was imported.",
        "Row %1: the amount in column %2 is empty. Nothing was imported.",
    };
    // One entry from before.
    ASSERT_TRUE(importLines({good}));
    // Taken with one entry already in the tab, so the comparison shows an old entry lost or
    // altered as well as a new one left behind.
    const QByteArray before = tabArchive();
    for (size_t i = 0; i < std::size(faults); ++i) {
        alerts.clear();
        // Valid rows stand on both sides of the fault. Rows one and two would stay in the tab if
        // entries were added while the file is still being checked.
        EXPECT_FALSE(importLines({good, row("02.02.14", "7", "50"), faults[i], good}));
        ASSERT_EQ(alerts.count(), 1) << i;
        EXPECT_EQ(alerts.last().title, k("«Error!»"));
        // In these tests the localizer puts guillemets round the key in place of a translation.
        QString expected = QStringLiteral("«") + k(expectedKey[i]) + QStringLiteral("»");
        // Cuts the key before its first marker and puts the row number there, so "«Row %1: …"
        // becomes "«Row 3". Rows are counted from 1.
        EXPECT_TRUE(alerts.last().message.startsWith(expected.left(expected.indexOf(QLatin1Char('%'))) + QLatin1Char('3')))
            << alerts.last().message.toStdString();
        EXPECT_EQ(tabArchive(), before) << i;
        EXPECT_EQ(entries().size(), 1);
    }
    // The rate message names the rate and the configured rates.
    importLines({good, good, row("01.02.14", "16", "-119")});
    EXPECT_TRUE(alerts.last().message.contains(k("16 %"))) << alerts.last().message.toStdString();
    EXPECT_TRUE(alerts.last().message.contains(k("(19 %, 7 %, 5 %)"))) << alerts.last().message.toStdString();
}

// An amount or a rate that is a number, but far beyond any that can be booked, is told as
// out of range, not as no number; in English and in German.
TEST_F(CsvImportTest, AnAmountOrRateBeyondTheRangeIsToldAsOutOfRange)
{
    const QString good = k(kRow);
    const struct {
        QString fault;
        const char* english;
        const char* german;
    } cases[] = {
        {row("01.02.14", "19", "-1e39"),
         "Row 3: the amount “-1e39” in column 9 is out of range. Nothing was imported.",
         "Zeile 3: Der Betrag „-1e39“ in Spalte 9 liegt außerhalb des zulässigen Bereichs. Es wurde nichts importiert."},
        {row("01.02.14", "19", "1e400"),
         "Row 3: the amount “1e400” in column 9 is out of range. Nothing was imported.",
         "Zeile 3: Der Betrag „1e400“ in Spalte 9 liegt außerhalb des zulässigen Bereichs. Es wurde nichts importiert."},
        {row("01.02.14", "19", "1.000.000.000"),
         "Row 3: the amount “1.000.000.000” in column 9 is out of range. Nothing was imported.",
         "Zeile 3: Der Betrag „1.000.000.000“ in Spalte 9 liegt außerhalb des zulässigen Bereichs. Es wurde nichts "
         "importiert."},
        {row("01.02.14", "1e30", "-119"),
         "Row 3: the VAT rate “1e30” in column 8 is out of range. Nothing was imported.",
         "Zeile 3: Der Steuersatz „1e30“ in Spalte 8 liegt außerhalb des zulässigen Bereichs. Es wurde nichts "
         "importiert."},
    };
    for (const auto language : {Localizer::Language::English, Localizer::Language::German}) {
        Localizer real(language);
        // Points at a local of this loop pass. The next pass replaces it, and after the loop the
        // fixture's own localizer is put back before anything is imported again.
        services.localizer = &real;
        // A controller of its own for each language, declared after the localizer so that it is
        // destroyed first.
        ImportController controller(services, ctl);
        for (const auto& c : cases) {
            alerts.clear();
            controller.csv().setLayout(CsvLayout::NineColumns);
            // Joined without a line break at the end, so the last row here is closed by the end of
            // the file.
            EXPECT_FALSE(controller.csv().importFile(writeCsv(k("range.csv"), QStringList{good, good, c.fault, good}.join(QLatin1Char('\n')))));
            ASSERT_EQ(alerts.count(), 1) << c.english;
            // The whole text is compared, so the row, the column and the cell quoted exactly as
            // written must all be right in both languages.
            EXPECT_EQ(alerts.last().message, k(language == Localizer::Language::German ? c.german : c.english));
            EXPECT_TRUE(entries().isEmpty());
        }
    }
    // Within the range an exponent is a number like any other.
    services.localizer = &localizer;
    // Comma decimals and an exponent together: -1,19E2 is -119, hence an expense of 119.
    ASSERT_TRUE(importLines({row("01.02.14", "19", "-1,19E2")}));
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().front()->floatValue(k("amount")), 119.0f);
    EXPECT_EQ(entries().front()->intValue(k("kind")), 1);
}

TEST_F(CsvImportTest, UTF8AndWindows1252FilesImportAlike)
{
    const QString text = k(kRow) + k("\n") + row("03.02.14", "7", "21,40") + k("\n");
    imports->csv().importFile(writeCsv(k("cp1252.csv"), text, TextEncoding::WindowsCp1252));
    // The archive of the first import is the reference for the other two, so every stored field is
    // compared, not just the title.
    const QByteArray fromCp1252 = tabArchive();
    tab->mutableRecords(k("items")).clear();
    ctl.itemsController->contentDidChange();
    imports->csv().importFile(writeCsv(k("utf8.csv"), text, TextEncoding::Utf8));
    ASSERT_EQ(entries().size(), 2);
    EXPECT_EQ(entries()[0]->text(k("title")), k("Bürobedarf"));
    EXPECT_EQ(tabArchive(), fromCp1252);
    // With its byte-order mark too.
    tab->mutableRecords(k("items")).clear();
    ctl.itemsController->contentDidChange();
    // The mark stands directly before the first date. Left in the text, it would become part of
    // that cell and the date would not read.
    imports->csv().importFile(writeCsv(k("bom.csv"), QChar(0xFEFF) + text, TextEncoding::Utf8));
    EXPECT_EQ(tabArchive(), fromCp1252);
}

TEST_F(CsvImportTest, ARowAfterTheFirstBadOneStillDecidesTheFileIsWindows1252)
{
    // Row 2 cannot be imported, and its amount is valid UTF-8; the byte 0xFC of row 3 is not:
    // the whole file is Windows-1252, so the message quotes the amount as Windows-1252 reads it.
    const QByteArray bytes = "01.02.14;B-001;Buero;R-17;Buero;4930;Buero;19;-119\n"
                             "02.02.14;B-002;Buero;R-18;Buero;4930;Buero;19;-1\xC3\xBC\n"
                             "03.02.14;B-003;B\xFCro;R-19;Buero;4930;Buero;19;-10\n";
    const QString path = testsupport::home() + k("/late.csv");
    ASSERT_TRUE(testsupport::writeFile(path, bytes));
    alerts.clear();
    EXPECT_FALSE(imports->csv().importFile(path));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("Row 2"))) << alerts.last().message.toStdString();
    // The bytes C3 BC are "ü" in UTF-8 but "Ã¼" in Windows-1252. Deciding the encoding row by row,
    // or only up to the first bad row, would quote "-1ü" instead.
    EXPECT_TRUE(alerts.last().message.contains(k("-1Ã¼"))) << alerts.last().message.toStdString();
    EXPECT_TRUE(entries().isEmpty());

    // Without the fault every row comes in, read as Windows-1252.
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray(bytes).replace("-1\xC3\xBC", "-1")));
    alerts.clear();
    ASSERT_TRUE(imports->csv().importFile(path));
    ASSERT_EQ(entries().size(), 3);
    EXPECT_EQ(entries()[2]->text(k("title")), k("Büro"));
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(CsvImportTest, AllRowsGoInAtOnceAndTheListIsArrangedOnce)
{
    QStringList lines;
    // Counts the days down so that file order is the reverse of date order; otherwise the checks
    // below could not tell the two apart. Days below 10 are written with one digit and must read
    // too.
    for (int day = 28; day >= 1; --day)
        lines << row(QStringLiteral("%1.02.14").arg(day).toLatin1().constData(), "19", "-10");
    lines.insert(10, k(";;;;;;;;")); // a blank row is passed over
    // Cells holding only spaces count as blank as well. Neither blank row may become an entry or
    // be refused for its missing date.
    lines.insert(3, k(" ; ;;;;;;; "));
    QSignalSpy arranged(ctl.itemsController, &ArrayController::arrangedObjectsChanged);
    ASSERT_TRUE(importLines(lines));
    // Adding the 28 rows one at a time would rearrange the list for each of them.
    EXPECT_LE(arranged.count(), 2);
    ASSERT_EQ(entries().size(), 28);
    // The tab holds them in file order; the list shows them by date, the last of the file selected.
    EXPECT_EQ(entries().front()->value(k("date")).toDate(), localMidnight(2014, 2, 28));
    EXPECT_EQ(ctl.itemsController->arrangedObjectAt(0)->value(k("date")).toDate(), localMidnight(2014, 2, 1));
    EXPECT_EQ(ctl.itemsController->selectedObject(), entries().back());
    EXPECT_EQ(ctl.itemsController->selectionIndexes().size(), 1u);
}

TEST_F(CsvImportTest, EmptyFilesAndUnreadableFilesAddNothingAndSaySo)
{
    const QString empty = k("«The selected CSV file is either empty, not formatted correctly, or corrupted.»");
    // The last text has a line of only three cells. As all of them are empty it is passed over as
    // blank, not reported for its cell count, and the file counts as empty.
    for (const QString& text : {QString(), k("\n\n"), k(";;;;;;;;\n;;\n")}) {
        alerts.clear();
        EXPECT_FALSE(imports->csv().importFile(writeCsv(k("empty.csv"), text)));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().message, empty);
    }
    alerts.clear();
    EXPECT_FALSE(imports->csv().importFile(testsupport::home() + k("/missing.csv")));
    ASSERT_EQ(alerts.count(), 1);
    // A file that cannot be opened gets the same message as one without rows.
    EXPECT_EQ(alerts.last().message, empty);
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(CsvImportTest, TheRowsReadAreUsedOnce)
{
    ASSERT_TRUE(importLines({k(kRow)}));
    // The import empties the array of rows it has read, so running the import action again cannot
    // book the same rows twice.
    EXPECT_TRUE(imports->csv().csvArray().isEmpty());
    alerts.clear();
    // With no rows waiting, the action adds nothing and shows an alert.
    imports->csv().doTheCSVImportAction();
    EXPECT_EQ(entries().size(), 1);
    ASSERT_EQ(alerts.count(), 1);
    // A refused file leaves nothing behind either.
    importLines({k(kRow), row("x", "19", "1")});
    // The first row was valid and the second was refused for its date; neither may stay behind for
    // a later import action to pick up.
    EXPECT_TRUE(imports->csv().csvArray().isEmpty());
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(CsvImportTest, TheSheetTheHintOnceAndTheOpenPanel)
{
    // Set beforehand so that the reset done by opening the sheet can be seen.
    for (const char* check : {"csv1Check", "csv2Check", "csv3Check", "csv4Check"})
        settings.setBool(k(check), true);
    QSignalSpy sheet(imports.get(), &ImportController::sheetChanged);
    imports->csv().openCSVImport();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«Hint»"));
    EXPECT_TRUE(alerts.last().message.startsWith(k("«There are no standards for CSV files whatsoever.")));
    EXPECT_TRUE(alerts.last().message.endsWith(k("\n\nI recommend that you first test this with an empty dummy tab.»")));
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
    // Remembers that the hint was shown; the second opening further down reads it and stays
    // silent.
    EXPECT_TRUE(settings.boolValue(k("1CSVBOOL")));
    for (const char* check : {"csv1Check", "csv2Check", "csv3Check", "csv4Check"})
        EXPECT_FALSE(settings.boolValue(k(check))) << check;
    EXPECT_TRUE(imports->isSheetOpen(ImportController::kCSVImportSheet));
    EXPECT_EQ(sheet.count(), 1);

    // Cancelling the open panel leaves the sheet open.
    panels.queueCancel();
    // The sheet is ended only once a file has been chosen, so after a cancelled panel the user can
    // try again from the same sheet.
    imports->csv().loadCSV();
    EXPECT_TRUE(imports->isSheetOpen(ImportController::kCSVImportSheet));
    ASSERT_EQ(panels.count(), 1);
    EXPECT_EQ(panels.last().open.extensions, (QStringList{k("csv"), k("CSV")}));
    EXPECT_TRUE(entries().isEmpty());
    // A chosen file ends it and is imported.
    panels.queuePath(writeCsv(k("a.csv"), k(kRow)));
    imports->csv().loadCSV();
    EXPECT_FALSE(imports->isSheetOpen(ImportController::kCSVImportSheet));
    EXPECT_EQ(entries().size(), 1);

    // The hint only once; the older layout through its own action and file.
    imports->csv().openCSVImport();
    // Still the one alert from the first opening: neither the import in between nor this opening
    // added another.
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(imports->csv().layout(), CsvLayout::NineColumns);
    panels.queuePath(writeCsv(k("b.csv"), k("1/02/14;Bürobedarf;B-001;Büro;4930;Bürobedarf;19;-119")));
    // Asks for a file like loadCSV but reads it in the eight-column layout, although the layout
    // was nine columns just before. The number checked below comes from the third column, which is
    // the title in the other layout.
    imports->csv().doTheCSVImport();
    EXPECT_EQ(entries().size(), 2);
    EXPECT_EQ(entries().back()->text(k("number")), k("B-001"));
    // Cancel ends the sheet.
    imports->csv().openCSVImport();
    imports->csv().cancelCSVImport();
    EXPECT_FALSE(imports->isSheetOpen(ImportController::kCSVImportSheet));
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(CsvImportTest, WithoutATabTheImportIsRefusedBeforeAFileIsRead)
{
    // The tab still exists but is no longer selected, and the import needs a selected tab to add
    // to.
    ctl.listController->setSelectionIndexes({});
    ASSERT_FALSE(ctl.listController->selectedObject());
    imports->csv().openCSVImport();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«Error!»"));
    EXPECT_EQ(alerts.last().message, k("«You need to create a tab first.»"));
    EXPECT_TRUE(imports->openSheet().isEmpty());
    // The refusal comes before the hint, so the hint is not marked as shown and still appears once
    // a tab is there.
    EXPECT_FALSE(settings.boolValue(k("1CSVBOOL")));
    panels.queuePath(writeCsv(k("a.csv"), k(kRow)));
    // Importing directly, without the sheet, makes the same check itself and raises the second
    // alert.
    EXPECT_FALSE(imports->csv().importFile(writeCsv(k("a.csv"), k(kRow))));
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_TRUE(tab->records(k("items")).isEmpty());
}

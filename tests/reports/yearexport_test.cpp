// The year export: the annual-report window's Export, from the report to the file.
#include "reports/yearexport.h"

#include "export/datevbatch.h"
#include "export/exportwriters.h"
#include "model/archive.h"
#include "platform/settingkeys.h"
#include "platform/testing/scriptedpanels.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "reportsfixture.h"
#include "support/pdftext.h"
#include "support/pythonxlsx.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Drives the annual report's export from the chosen report and file kind to the finished file,
// with scripted save panels in place of real ones. The fixture builds a year of two tabs whose
// stored order differs from their date order, so the files reveal which order each kind uses.
// exportAs() sets the kind, queues the panel's answer, opens the report, exports and lets
// scheduled work finish. The tests then read the file back and check the panel's options, the
// alerts and the flags left behind. Text kinds are compared with the writers' own strings, while
// the others are read back in their own format.
RecordPtr described(RecordPtr e, const QString& title, int month, int day)
{
    e->setValue(QStringLiteral("title"), Value::string(title));
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, month, day), QTime(12, 0)))));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    e->setValue(QStringLiteral("taxTag"), Value::int32(1));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(19.0f));
    return e;
}

class YearExportTest : public JournalTest {
protected:
    // Every workbook here is written as in a German session whose C library prints "0,7":
    // the files must still hold their numbers with a point.
    testsupport::GermanCNumbers germanNumbers;
    YearExportTest()
    {
        // The scripted panels must be in place before the writers and the controller are built
        // from services.
        services.panels = &panels;
        writers = std::make_unique<ExportWriters>(services, ctl);
        // The writers get English explicitly, apart from the German C number format that is active
        // at the same time.
        writers->setLocale(english());
        controller = std::make_unique<JournalController>(services, ctl);
        controller->output().chain().setPreview(&preview);
        controller->output().chain().setLetterhead([] { return QStringLiteral("<font face=\"Helvetica\"><b>Letterhead</b>"); });
        controller->output().chain().setExportWriters(writers.get());
        // Called after the preview, letterhead and writers have been handed to the output chain.
        controller->output().awakeFromNib();

        // Januar holds an entry of February and Februar one of January: the
        // tab order and the date order differ.
        RecordPtr januar = tab(QStringLiteral("Januar"), {described(income(1190.0f, 1000.0f), QStringLiteral("Honorar A"), 1, 20),
                                                          described(expense(-59.5f, -50.0f), QStringLiteral("Papier €"), 2, 3)});
        RecordPtr file = Record::create(RecordType::File);
        file->setValue(QStringLiteral("fileTitle"), Value::string(QStringLiteral("beleg.pdf")));
        // One file record on the first tab, so that the archive test can tell whether nested
        // records survive.
        januar->mutableRecords(QStringLiteral("files")) = {file};
        // The group carries an umlaut, a euro sign and a check mark: the first two exist in
        // Windows-1252, the third does not.
        januar->records(QStringLiteral("items"))[1]->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Büro € ✓")));
        RecordPtr februar = tab(QStringLiteral("Februar"), {described(expense(-119.0f, -100.0f), QStringLiteral("Kabel ✓"), 1, 5)});
        addTabs({januar, februar});

        folder = QDir(testsupport::home()).filePath(QStringLiteral("yearexport"));
        // Leftovers of an interrupted run would break the checks that the folder is empty, so it
        // is cleared before the test as well as after.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    ~YearExportTest() override { QDir(folder).removeRecursively(); }

    // The report of the tag exported in the kind, the panel answered with the file name.
    void exportAs(int tag, int kind, const QString& fileName)
    {
        // The kind and the panel's answer must be set before the export starts, because the panel
        // is answered from the queue while exportJournal() runs or in the scheduled work after it.
        settings.set(settingkeys::selectedYearExport, kind);
        if (fileName.isEmpty())
            panels.queueCancel();
        else
            panels.queuePath(QDir(folder).filePath(fileName));
        openAndChoose(tag);
        controller->output().exportJournal();
        // Part of the work may be delayed on the test scheduler; without this step the file checks
        // could come too early.
        scheduler.advance(2.0);
    }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }
    // A missing file reads as empty, so a comparison with an expected text proves something only
    // if that text is not empty.
    QByteArray bytes(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Holds after success, cancelling and failure alike: the export leaves its own flag set, the
    // preview and print flags off, and the window no longer busy.
    void expectFlagsAfterExport()
    {
        EXPECT_FALSE(flag(settingkeys::journalShowPreview));
        EXPECT_FALSE(flag(settingkeys::journalPrint));
        EXPECT_TRUE(flag(settingkeys::journalExport));
        EXPECT_FALSE(controller->output().windowState().busy());
    }

    ScriptedPanels panels;
    std::unique_ptr<ExportWriters> writers;
    QString folder;
};

} // namespace

TEST_F(YearExportTest, TextKindsProposeTheReportsNameAndWriteTheYearInTheirEncoding)
{
    struct Case {
        int kind;
        const char* title;
        const char* extension;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {2, "Export CSV", "csv", TextEncoding::WindowsCp1252},
        {9, "Export CSV", "csv", TextEncoding::WindowsCp1252},
        {3, "Export XML", "xml", TextEncoding::Utf8},
        {7, "Export CSV", "csv", TextEncoding::WindowsCp1252}, // an unknown code writes the CSV
    };
    // The loop variable must stay a reference: the address arithmetic below gets the case's
    // position from it, and a copy would have an unrelated address.
    for (const Case& c : cases) {
        exportAs(1, c.kind, QStringLiteral("year"));
        // One panel for each export: the third case, at position 2, expects a count of 3.
        ASSERT_EQ(panels.count(), 1 + int(&c - cases)) << c.kind;
        const SavePanelOptions& asked = panels.last().save;
        EXPECT_EQ(asked.title, QLatin1String(c.title));
        EXPECT_EQ(asked.proposedName, QStringLiteral("2015 | Turnover"));
        EXPECT_EQ(asked.requiredExtension, QLatin1String(c.extension));
        EXPECT_TRUE(asked.canCreateDirectories);

        // The panel is answered with "year" alone, so the extension on the written file must come
        // from the export.
        const QString written = QStringLiteral("year.") + QLatin1String(c.extension);
        const QString expected = c.kind == 3 ? writers->yearXmlString()
                                 : c.kind == 9 ? writers->yearCsvStringMac()
                                               : writers->yearCsvString();
        // Guards the next comparison, which would otherwise accept a missing file against an empty
        // text.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(bytes(written), encodeText(expected, c.encoding)) << c.kind;
        expectFlagsAfterExport();
        // Three of the four cases write year.csv. Removing it keeps an earlier file from passing
        // for a later one.
        QFile::remove(path(written));
    }
    // Windows-1252 has the umlaut and the euro sign but no check mark: that one becomes "?".
    exportAs(1, 2, QStringLiteral("year"));
    const QByteArray csv = bytes(QStringLiteral("year.csv"));
    // In C++ a hex escape runs on through all hex digits that follow. Here "r" and the space end
    // the two escapes; a letter from a to f in their place would be swallowed.
    EXPECT_TRUE(csv.contains("\"B\xfcro \x80 ?\"")) << csv.toStdString();
    // The year lists the tabs in stored order, each by date.
    EXPECT_LT(csv.indexOf("Honorar A"), csv.indexOf("Papier"));
    EXPECT_LT(csv.indexOf("Papier"), csv.indexOf("Kabel"));
}

TEST_F(YearExportTest, DatevListsTheYearInOneDateOrderTheWorkbookTabByTab)
{
    // Without both numbers the DATEV export stops with an alert before any panel opens.
    settings.set(settingkeys::datevConsultantNumber, QStringLiteral("1234567"));
    settings.set(settingkeys::datevClientNumber, QStringLiteral("12345"));
    exportAs(1, 99, QStringLiteral("2015 | Turnover.csv"));
    EXPECT_EQ(panels.last().save.title, QStringLiteral("Export DATEV"));
    // The file gets the EXTF_ prefix, and nothing may be written under the name as chosen.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("2015 | Turnover.csv"))));
    const QString datev = QString::fromLatin1(bytes(QStringLiteral("EXTF_2015 | Turnover.csv")));
    ASSERT_FALSE(datev.isEmpty());
    // Two leading lines, the DATEV header and the column captions, then one line for each of the
    // three entries.
    EXPECT_EQ(datev.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 2 + 3);
    // By date across both tabs: Kabel on 5 January, Honorar A on 20 January, Papier on 3 February.
    // The titles searched for are plain ASCII, so decoding as Latin-1 does not affect the search.
    EXPECT_LT(datev.indexOf(QStringLiteral("Kabel")), datev.indexOf(QStringLiteral("Honorar A")));
    EXPECT_LT(datev.indexOf(QStringLiteral("Honorar A")), datev.indexOf(QStringLiteral("Papier")));
    expectFlagsAfterExport();

    exportAs(1, 5, QStringLiteral("2015 | Turnover"));
    EXPECT_EQ(panels.last().save.title, QStringLiteral("Export Excel"));
    // An independent reader opens the workbook, so a file that just the program's own code could
    // read would fail here.
    const auto sheets = testsupport::readXlsxWithOpenpyxl(path(QStringLiteral("2015 | Turnover.xlsx")));
    ASSERT_FALSE(sheets.isEmpty()) << "openpyxl cannot read the workbook";
    EXPECT_EQ(sheets[0].name, QStringLiteral("2015 | Turnover"));
    EXPECT_EQ(sheets[0].cells.value(QStringLiteral("B3")).value.toString(), QStringLiteral("2015 | Turnover"));
    QStringList descriptions;
    // The entries start in row 6. They follow the stored tab order, unlike DATEV, so Kabel comes
    // last despite having the earliest date.
    for (int row = 6; row <= 8; ++row)
        descriptions << sheets[0].cells.value(QStringLiteral("D%1").arg(row)).value.toString();
    // The check mark survives here, whereas the Windows-1252 CSV replaces it.
    EXPECT_EQ(descriptions, (QStringList{"Honorar A", "Papier €", "Kabel ✓"}));
}

TEST_F(YearExportTest, TheYearArchiveReadsBackWithItsTabsEntriesAndFiles)
{
    exportAs(1, 4, QStringLiteral("Jahr"));
    EXPECT_EQ(panels.last().save.requiredExtension, QStringLiteral("kxdby"));
    EXPECT_EQ(panels.last().save.title, QStringLiteral("Export brevalo"));
    // The archive holds the year under the key "year"; reading it back takes the same key and the
    // matching record type.
    const auto back = unarchiveRecordUnderKey(bytes(QStringLiteral("Jahr.kxdby")), QStringLiteral("year"), RecordType::Year);
    ASSERT_TRUE(back) << back.error().toStdString();
    const RecordPtr& y = *back;
    EXPECT_EQ(y->text(QStringLiteral("dateValue")), QStringLiteral("2015"));
    const RecordList& tabs = y->records(QStringLiteral("thelists"));
    // The size is asserted before the tabs are indexed, so a short list ends the test instead of
    // reading past its end.
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0]->text(QStringLiteral("title")), QStringLiteral("Januar"));
    EXPECT_EQ(tabs[0]->records(QStringLiteral("items")).size(), 2);
    EXPECT_EQ(tabs[1]->records(QStringLiteral("items"))[0]->text(QStringLiteral("title")), QStringLiteral("Kabel ✓"));
    ASSERT_EQ(tabs[0]->records(QStringLiteral("files")).size(), 1);
    EXPECT_EQ(tabs[0]->records(QStringLiteral("files"))[0]->text(QStringLiteral("fileTitle")), QStringLiteral("beleg.pdf"));
    expectFlagsAfterExport();
}

TEST_F(YearExportTest, ThePdfKindCopiesTheReportJustMade)
{
    exportAs(3, 0, QStringLiteral("Steuern"));
    EXPECT_EQ(panels.last().save.proposedName, QStringLiteral("2015 | Taxes"));
    EXPECT_EQ(panels.last().save.title, QStringLiteral("Export PDF"));
    const QString text = pdftext::pages(path(QStringLiteral("Steuern.pdf"))).join(u' ');
    EXPECT_TRUE(text.contains(QStringLiteral("Taxes, 2015"))) << text.toStdString();
    // The exported PDF must be byte for byte the report's own file. That one lies outside the test
    // folder, so the bytes() helper cannot read it. The text check above already rules out two
    // empty results being equal.
    EXPECT_EQ(bytes(QStringLiteral("Steuern.pdf")), [&] {
        QFile f(pdfPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    expectFlagsAfterExport();
}

TEST_F(YearExportTest, TheRtfKindConvertsTheReportPageJustMade)
{
    exportAs(2, 1, QStringLiteral("Overview"));
    EXPECT_EQ(panels.last().save.title, QStringLiteral("Export RTF"));
    EXPECT_EQ(panels.last().save.proposedName, QStringLiteral("2015 | Overview"));
    const QByteArray rtf = bytes(QStringLiteral("Overview.rtf"));
    // An RTF document opens with this group; the texts below then show that the heading, an entry
    // and a tab title came through the conversion.
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.left(40).toStdString();
    for (const char* text : {"Overview, 2015", "Honorar A", "Februar"})
        EXPECT_TRUE(rtf.contains(text)) << text;
    EXPECT_EQ(alerts.count(), 0);
    expectFlagsAfterExport();
}

TEST_F(YearExportTest, CancelledPanelOrMissingDatevNumbersWriteNothing)
{
    exportAs(1, 2, QString());
    // The panel was shown and cancelled, which is different from an export that never asked.
    // Cancelling raises no alert.
    EXPECT_EQ(panels.count(), 1);
    EXPECT_TRUE(testsupport::entriesIn(folder).isEmpty());
    EXPECT_EQ(alerts.count(), 0);
    expectFlagsAfterExport();

    // No DATEV numbers: the alert, and no panel.
    panels.queuePath(path(QStringLiteral("x.csv")));
    settings.set(settingkeys::selectedYearExport, 99);
    openAndChoose(1);
    controller->output().exportJournal();
    scheduler.advance(2.0);
    // The count is still that of the cancelled panel. The path queued above would have let a
    // wrongly opened panel write a file, which the empty-folder check would also catch.
    EXPECT_EQ(panels.count(), 1);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, QStringLiteral("Please provide valid DATEV numbers in the Preferences."));
    EXPECT_TRUE(testsupport::entriesIn(folder).isEmpty());
    expectFlagsAfterExport();
}

TEST_F(YearExportTest, AFailedWriteIsReported)
{
    // The subfolder "gone" is never created, so opening the file for writing fails.
    const QString missing = QDir(folder).filePath(QStringLiteral("gone/year"));
    settings.set(settingkeys::selectedYearExport, 2);
    panels.queuePath(missing);
    openAndChoose(1);
    controller->output().exportJournal();
    scheduler.advance(2.0);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    // Just the fixed beginning is compared, because the reason after the colon depends on the
    // system. The path appears with native separators and with the extension the export added.
    EXPECT_TRUE(alerts.last().message.startsWith(QStringLiteral("The file \"%1.csv\" could not be written: ")
                                                      .arg(QDir::toNativeSeparators(missing))))
        << alerts.last().message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing + QStringLiteral(".csv")));
    // A failed write must also release the window from its busy state.
    expectFlagsAfterExport();
}

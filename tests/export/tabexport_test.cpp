// The tab export: the sheet's checks and life, every kind's file through the
// save panel, which entries each kind takes, the DATEV file beside the chosen
// one, the RTF against the PDF, and failed writes.
#include "export/datevbatch.h"
#include "export/entrylists.h"
#include "export/exportwriters.h"
#include "export/tabexport.h"
#include "model/archive.h"
#include "model/archivefiles.h"
#include "platform/settingkeys.h"
#include "platform/testing/scriptedpanels.h"
#include "platform/textcodec.h"
#include "vat/taboverviewcontroller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

#include "exportfixtures.h"
#include "support/pdftext.h"
#include "support/pythonxlsx.h"
#include "support/testsupport.h"
#include "vat/controllerfixture.h"

using namespace selvano;

namespace {

using exportfixtures::NewEntry;

// An entry with every amount key the overview and the writers read.
RecordPtr booked(const NewEntry& s)
{
    RecordPtr e = exportfixtures::entry(s);
    const float gross = e->floatValue(QStringLiteral("finalAmountWith"));
    const float net = e->floatValue(QStringLiteral("finalAmountWithout"));
    const float vat = std::abs(gross - net);
    e->setValue(QStringLiteral("finalAmount"), Value::float32(gross));
    if (s.kind == 1) {
        e->setValue(QStringLiteral("expenseWith"), Value::float32(gross));
        e->setValue(QStringLiteral("expenseWithout"), Value::float32(net));
        e->setValue(QStringLiteral("taxFeeGet"), Value::float32(s.taxBool ? vat : 0.0f));
    } else {
        e->setValue(QStringLiteral("incomeWith"), Value::float32(gross));
        e->setValue(QStringLiteral("incomeWithout"), Value::float32(net));
        e->setValue(QStringLiteral("taxFeePay"), Value::float32(s.taxBool ? vat : 0.0f));
    }
    return e;
}

class TabExportTest : public vatfixtures::ControllerTest {
protected:
    // Every workbook here is written as in a German session whose C library prints "0,7":
    // the files must still hold their numbers with a point.
    testsupport::GermanCNumbers germanNumbers;
    TabExportTest()
    {
        services.alerts = &alerts;
        services.panels = &panels;
        settings.setValue(QStringLiteral("prefs1Rate"), Value::real(19));
        settings.setValue(QStringLiteral("prefs2Rate"), Value::real(7));
        settings.setValue(QStringLiteral("prefs3Rate"), Value::real(0));
        settings.setBool(QStringLiteral("prefsExportPrintWithList"), true);
        settings.setString(QStringLiteral("locTab"), QStringLiteral("Tab"));
        settings.setString(QStringLiteral("locDate"), QStringLiteral("Date"));
        settings.set(settingkeys::selectedTabExport, 2);
        ctl.yearController->setSelectedObjects({year});

        writers = std::make_unique<ExportWriters>(services, ctl);
        writers->setLocale(exportfixtures::german());
        overview = std::make_unique<TabOverviewController>(services, ctl, controller.get());
        tabExport = std::make_unique<TabExportController>(services, ctl, writers.get(), overview.get());

        folder = QDir(testsupport::home()).filePath(QStringLiteral("tabexports"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    ~TabExportTest() override { QDir(folder).removeRecursively(); }

    // A tab "Januar" of four entries: two incomes, an unpaid expense and one without VAT.
    RecordPtr addJanuary()
    {
        NewEntry a;
        a.kind = 2;
        a.gross = 1190.0f;
        a.date = QDate(2015, 1, 20);
        a.title = QStringLiteral("Honorar Müller");
        a.receipt = QStringLiteral("A-2");
        NewEntry b;
        b.kind = 1;
        b.gross = 59.5f;
        b.date = QDate(2015, 1, 5);
        b.title = QStringLiteral("Bürobedarf");
        b.receipt = QStringLiteral("A-1");
        b.unpaid = true;
        NewEntry c;
        c.kind = 2;
        c.gross = 238.0f;
        c.date = QDate(2015, 1, 12);
        c.title = QStringLiteral("Beratung");
        c.receipt = QStringLiteral("A-3");
        NewEntry d;
        d.kind = 1;
        d.gross = 12.34f;
        d.taxBool = false;
        d.date = QDate(2015, 1, 28);
        d.title = QStringLiteral("Porto");
        d.receipt = QStringLiteral("A-4");
        return addTab(QStringLiteral("Januar"), {booked(a), booked(b), booked(c), booked(d)});
    }

    // The export with the kind, the panel answering with the path.
    void exportKind(int code, const QString& path)
    {
        settings.set(settingkeys::selectedTabExport, code);
        tabExport->openTabJournalExport();
        ASSERT_TRUE(tabExport->sheet().isOpen());
        panels.queuePath(path);
        tabExport->closeTabJournalExport();
        EXPECT_FALSE(tabExport->sheet().isOpen());
    }

    QString file(const QString& name) const { return QDir(folder).filePath(name); }

    ScriptedPanels panels;
    std::unique_ptr<ExportWriters> writers;
    std::unique_ptr<TabOverviewController> overview;
    std::unique_ptr<TabExportController> tabExport;
    QString folder;
};

} // namespace

TEST_F(TabExportTest, RefusesWithoutFirstEntryOrWithAnEmptyTab)
{
    addJanuary();
    settings.setBool(QStringLiteral("firstStepsDone"), false);
    tabExport->openTabJournalExport();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create at least one entry first."));
    EXPECT_FALSE(tabExport->sheet().isOpen());

    settings.setBool(QStringLiteral("firstStepsDone"), true);
    addTab(QStringLiteral("Februar"), {});
    tabExport->openTabJournalExport();
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create a tab and at least one entry first."));
    EXPECT_FALSE(tabExport->sheet().isOpen());
    EXPECT_TRUE(tabExport->isExportButtonEnabled());
    EXPECT_EQ(panels.count(), 0);
}

TEST_F(TabExportTest, SheetOpensRendersAndCanBeOpenedAgain)
{
    addJanuary();
    QList<bool> buttonStates;
    QObject::connect(tabExport.get(), &TabExportController::exportButtonEnabledChanged,
                     [&](bool enabled) { buttonStates << enabled; });

    tabExport->openTabJournalExport();
    EXPECT_TRUE(tabExport->sheet().isOpen());
    EXPECT_FALSE(tabExport->isExportButtonEnabled());
    EXPECT_FALSE(tabExport->isRendering()); // the indicator stopped once rendered
    EXPECT_TRUE(QFile::exists(tabExport->pdfPath()));
    tabExport->cancelTabJournalExport();
    EXPECT_FALSE(tabExport->sheet().isOpen());
    EXPECT_TRUE(tabExport->isExportButtonEnabled());

    // A second time, and this time the save panel is cancelled: nothing written, sheet closed.
    tabExport->openTabJournalExport();
    EXPECT_TRUE(tabExport->sheet().isOpen());
    panels.queueCancel();
    tabExport->closeTabJournalExport();
    EXPECT_FALSE(tabExport->sheet().isOpen());
    EXPECT_TRUE(tabExport->isExportButtonEnabled());
    EXPECT_TRUE(testsupport::filesIn(folder).isEmpty());
    EXPECT_EQ(buttonStates, (QList<bool>{false, true, false, true}));
}

TEST_F(TabExportTest, EveryKindWritesItsFile)
{
    const RecordPtr tab = addJanuary();
    // The table presents the newest first and hides the entry without VAT.
    ctl.itemsController->setSortDescriptors({{QStringLiteral("properties.date"), false}});
    ctl.itemsController->setFilterPredicate([](const Record& e) { return e.flag(QStringLiteral("taxBool")); });
    const QByteArray presentedCsv = encodeText(writers->csvString(), TextEncoding::WindowsCp1252);
    ASSERT_EQ(presentedCsv.count('\n'), 3);
    ASSERT_TRUE(presentedCsv.startsWith("\"20.01.15\";\"A-2\";"));

    const struct {
        int code;
        const char* name;
        const char* title;
    } kinds[] = {
        {0, "Tab.pdf", "Export PDF"},    {1, "Tab.rtf", "Export RTF"},    {2, "Tab.csv", "Export CSV"},
        {3, "Tab.xml", "Export XML"},    {4, "Tab.kxdbt", "Export brevalo"}, {5, "Tab.xlsx", "Export Excel"},
        {9, "Tab.csv", "Export CSV"},    {6, "Tab.csv", "Export CSV"},    {7, "Tab.csv", "Export CSV"},
        {8, "Tab.csv", "Export CSV"},    {10, "Tab.csv", "Export CSV"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.code);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString path = file(QString::fromLatin1(k.name));
        // The panel gets the name without its type; it adds the required extension.
        exportKind(k.code, file(QStringLiteral("Tab")));
        ASSERT_GT(panels.count(), 0);
        EXPECT_EQ(panels.last().save.title, QString::fromLatin1(k.title));
        EXPECT_EQ(panels.last().save.proposedName, QStringLiteral("Tab"));
        EXPECT_EQ(panels.last().save.requiredExtension, QFileInfo(path).suffix());
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_EQ(testsupport::filesIn(folder).size(), 1);
        const QByteArray bytes = testsupport::readFile(path);

        switch (k.code) {
        case 0:
            EXPECT_EQ(bytes, testsupport::readFile(QDir(paths.supportFolder()).filePath(QStringLiteral("PDFPreviewTab.pdf"))));
            EXPECT_TRUE(bytes.startsWith("%PDF"));
            break;
        case 1:
            EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
            break;
        case 3:
            EXPECT_EQ(bytes, encodeText(writers->xmlString(), TextEncoding::Utf8));
            EXPECT_EQ(bytes.count("<row>"), 3);
            break;
        case 4: {
            const auto back = readArchive(bytes, ArchiveKind::Tab);
            ASSERT_TRUE(back.ok()) << back.error().toStdString();
            EXPECT_EQ(archiveRecord(*back->first()), archiveRecord(*tab));
            EXPECT_EQ(back->first()->records(QStringLiteral("items")).size(), 4);
            break;
        }
        case 5: {
            // Every entry of the tab, by date, under the label "Tab".
            const auto sheets = testsupport::readXlsxWithOpenpyxl(path);
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets[0].name, QStringLiteral("Tab"));
            EXPECT_EQ(sheets[0].cells.value(QStringLiteral("B3")).value.toString(), QStringLiteral("Tab"));
            const QStringList receipts{"A-1", "A-3", "A-2", "A-4"};
            for (int i = 0; i < receipts.size(); ++i)
                EXPECT_EQ(sheets[0].cells.value(QStringLiteral("C%1").arg(6 + i)).value.toString(), receipts[i]);
            EXPECT_EQ(sheets[0].cells.value(QStringLiteral("D6")).value.toString(), QStringLiteral("(Offener Posten) Bürobedarf"));
            EXPECT_EQ(sheets[0].cells.value(QStringLiteral("J11")).value.toString(), QStringLiteral("=SUM(J5:J9)"));
            break;
        }
        case 9:
            EXPECT_EQ(bytes, encodeText(writers->csvStringMac(), TextEncoding::WindowsCp1252));
            EXPECT_TRUE(bytes.startsWith("\"1\";\"20.01.15\";"));
            break;
        default: // 2 and every code not in the table
            EXPECT_EQ(bytes, presentedCsv);
            break;
        }
    }
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(TabExportTest, DatevFileBesideTheChosenOneAfterTheNumberCheck)
{
    addJanuary();
    // Missing numbers: the alert, no panel, no file.
    settings.set(settingkeys::selectedTabExport, 99);
    tabExport->openTabJournalExport();
    tabExport->closeTabJournalExport();
    EXPECT_FALSE(tabExport->sheet().isOpen());
    EXPECT_EQ(panels.count(), 0);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, QStringLiteral("Please provide valid DATEV numbers in the Preferences."));
    EXPECT_TRUE(testsupport::filesIn(folder).isEmpty());

    settings.set(settingkeys::datevConsultantNumber, QStringLiteral("1001"));
    settings.set(settingkeys::datevClientNumber, QStringLiteral("1"));
    settings.set(settingkeys::defaultDatevAccount, QStringLiteral("1000"));
    const int panelsBefore = panels.count();
    exportKind(99, file(QStringLiteral("Tab.csv")));
    EXPECT_EQ(panels.count(), panelsBefore + 1);
    EXPECT_EQ(panels.last().save.title, QStringLiteral("Export DATEV"));
    EXPECT_EQ(testsupport::filesIn(folder), QStringList{QStringLiteral("EXTF_Tab.csv")});
    const QByteArray first = testsupport::readFile(file(QStringLiteral("EXTF_Tab.csv")));
    // Every entry of the tab, the hidden one too, sorted by date.
    ctl.itemsController->setFilterPredicate([](const Record& e) { return e.flag(QStringLiteral("taxBool")); });
    EXPECT_EQ(first.count("\r\n"), 2 + 4);
    EXPECT_LT(first.indexOf("0501"), first.indexOf("2801"));

    // An existing EXTF file is replaced only after "Replace".
    ASSERT_TRUE(testsupport::writeFile(file(QStringLiteral("EXTF_Tab.csv")), "old"));
    alerts.queueAnswer(ScriptedAlerts::kEscape); // Escape answers "Cancel"
    exportKind(99, file(QStringLiteral("Tab.csv")));
    EXPECT_EQ(alerts.last().title, QStringLiteral("\"EXTF_Tab.csv\" already exists. Do you want to replace it?"));
    EXPECT_EQ(alerts.last().buttons, (QStringList{QStringLiteral("Replace"), QStringLiteral("Cancel")}));
    EXPECT_EQ(alerts.last().cancelButton, 1);
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("EXTF_Tab.csv"))), QByteArray("old"));
    const int alertsAfterCancel = alerts.count();
    exportKind(99, file(QStringLiteral("Tab.csv"))); // the default answer: Replace
    EXPECT_EQ(alerts.count(), alertsAfterCancel + 1);
    EXPECT_TRUE(testsupport::readFile(file(QStringLiteral("EXTF_Tab.csv"))).startsWith("\"EXTF\";"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Tab.csv"))));
}

TEST_F(TabExportTest, RtfHoldsTheAmountsOfThePdf)
{
    if (testsupport::runProgram(QStringLiteral("unrtf"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "unrtf is not installed";
    addJanuary();
    exportKind(0, file(QStringLiteral("Tab.pdf")));
    exportKind(1, file(QStringLiteral("Tab.rtf")));
    ASSERT_TRUE(QFile::exists(file(QStringLiteral("Tab.rtf"))));

    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(QStringLiteral("unrtf"), {QStringLiteral("--text"), file(QStringLiteral("Tab.rtf"))}, &out), 0);
    const QString rtfText = QString::fromUtf8(out);
    const QString pdfText = pdftext::pages(file(QStringLiteral("Tab.pdf"))).join(QLatin1Char('\n'));

    static const QRegularExpression amount(QStringLiteral("-?\\d{1,3}(?:[.,]\\d{3})*[.,]\\d\\d\\b"));
    QStringList amounts;
    for (auto it = amount.globalMatch(pdfText); it.hasNext();)
        amounts << it.next().captured(0);
    ASSERT_GE(amounts.size(), 10) << pdfText.toStdString();
    EXPECT_TRUE(amounts.contains(QStringLiteral("1,190.00")) || amounts.contains(QStringLiteral("1.190,00")));
    for (const QString& a : amounts)
        EXPECT_TRUE(rtfText.contains(a)) << a.toStdString();
    // The words of the page (unrtf's text output shows other characters than ASCII as "?").
    EXPECT_TRUE(rtfText.contains(QStringLiteral("Steuernummer: 123/456/78901"))) << rtfText.toStdString();
    EXPECT_TRUE(rtfText.contains(QStringLiteral("bersicht Januar 2015")));
    EXPECT_TRUE(rtfText.contains(QStringLiteral("Voranmeldung noch nicht erstellt")));
}

TEST_F(TabExportTest, PdfReplacesAnAgreedFileAndTextKeepsWhatItsEncodingCannotHold)
{
    const RecordPtr tab = addJanuary();
    ASSERT_TRUE(testsupport::writeFile(file(QStringLiteral("Tab.pdf")), "old"));
    exportKind(0, file(QStringLiteral("Tab.pdf")));
    EXPECT_TRUE(testsupport::readFile(file(QStringLiteral("Tab.pdf"))).startsWith("%PDF"));

    // A category Windows-1252 cannot hold entirely: written with "?".
    tab->records(QStringLiteral("items")).first()->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Büro \u2615")));
    exportKind(2, file(QStringLiteral("Tab.csv")));
    EXPECT_TRUE(testsupport::readFile(file(QStringLiteral("Tab.csv"))).contains("\"B\xFCro ?\""));
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(TabExportTest, FailedWriteShowsTheFileAndTheReasonAndLeavesNoFile)
{
    addJanuary();
    settings.set(settingkeys::datevConsultantNumber, QStringLiteral("1001"));
    settings.set(settingkeys::datevClientNumber, QStringLiteral("1"));
    // A read-only folder (for the superuser, who writes anywhere, one of /proc).
    const bool root = ::geteuid() == 0;
    const QString target = root ? QStringLiteral("/proc") : folder + QStringLiteral("/locked");
    if (!root) {
        QDir().mkpath(target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
    }
    for (const int code : {0, 1, 2, 3, 4, 5, 9, 99}) {
        SCOPED_TRACE(code);
        const QString path = target + (code == 99 ? QStringLiteral("/Tab.csv") : QStringLiteral("/Tab"));
        const int before = alerts.count();
        exportKind(code, path);
        ASSERT_EQ(alerts.count(), before + 1);
        EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
        EXPECT_EQ(alerts.last().cancelAnswer(), std::optional<int>(kAlertDefault)); // Escape is OK
        const QString shownFile = code == 99 ? target + QStringLiteral("/EXTF_Tab.csv")
                                             : withRequiredExtension(path, tabExport->kinds().kind(code).extension);
        EXPECT_TRUE(alerts.last().message.startsWith(QStringLiteral("The file \"%1\" could not be written: ").arg(shownFile)))
            << alerts.last().message.toStdString();
        EXPECT_GT(alerts.last().message.size(), QStringLiteral("The file \"%1\" could not be written: ").arg(shownFile).size());
    }
    if (!root) {
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(testsupport::filesIn(target).isEmpty());
    }
    EXPECT_TRUE(tabExport->isExportButtonEnabled());
}

// The writers as the exports call them: the entries table's entries, the
// selected year's entries, the DATEV number check and the DATEV file; and the
// files read back by Python's own csv and XML readers.
#include "export/datevbatch.h"
#include "export/exportwriters.h"
#include "platform/fileio.h"
#include "platform/settingkeys.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "exportfixtures.h"
#include "support/servicesfixture.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace exportfixtures;

namespace {

RecordPtr dated(int month, int day, const QString& title, bool unpaid = false)
{
    NewEntry s;
    s.date = QDate(2015, month, day);
    s.title = title;
    s.unpaid = unpaid;
    return entry(s);
}

class ExportWritersTest : public ::testing::Test, protected testsupport::TestServices {
protected:
    ExportWritersTest()
    {
        services.localizer = &localizer;
        ctl = makeSharedControllers(&owner);
        client = Record::create(RecordType::Client);
        clients = std::make_shared<RecordList>(RecordList{client});
        ctl.clientController->setContent(clients);
        writers = std::make_unique<ExportWriters>(services, ctl);
        writers->setLocale(german());
        folder = QDir(testsupport::home()).filePath(QStringLiteral("exports"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    // A year 2015 with the tabs, selected with its first tab.
    RecordPtr addYear(const RecordList& tabs)
    {
        const RecordPtr y = year(QStringLiteral("2015"), tabs);
        ctl.yearController->addObject(y);
        ctl.yearController->setSelectedObjects({y});
        return y;
    }

    void setDatevNumbers(const QString& consultant, const QString& client)
    {
        settings.set(settingkeys::datevConsultantNumber, consultant);
        settings.set(settingkeys::datevClientNumber, client);
        settings.set(settingkeys::defaultDatevAccount, QStringLiteral("1000"));
    }

    RecordingLocalizer localizer;
    QObject owner;
    SharedControllers ctl;
    RecordPtr client;
    RecordListPtr clients;
    std::unique_ptr<ExportWriters> writers;
    QString folder;
};

} // namespace

TEST_F(ExportWritersTest, TabVariantsFollowTheTableAndYearVariantsTheTabs)
{
    const RecordPtr jan = tab(QStringLiteral("Januar"), {dated(1, 20, "j20", true), dated(1, 5, "j5")});
    const RecordPtr feb = tab(QStringLiteral("Februar"), {dated(2, 2, "f2")});
    addYear({jan, feb});
    ctl.listController->setSelectedObjects({jan});
    // The table shows the newest first.
    ctl.itemsController->setSortDescriptors({{QStringLiteral("properties.date"), false}});

    const QStringList tabLines = writers->csvString().split(QLatin1Char('\n'));
    ASSERT_EQ(tabLines.size(), 3);
    EXPECT_TRUE(tabLines[0].startsWith(QStringLiteral("\"20.01.15\";\"B-001\";\"(Offener Posten) j20\"")));
    EXPECT_TRUE(tabLines[1].startsWith(QStringLiteral("\"05.01.15\";")));
    EXPECT_TRUE(writers->csvStringMac().startsWith(QStringLiteral("\"1\";\"20.01.15\";\"B-001\";\"(Offener Posten) j20\"")));
    EXPECT_TRUE(writers->xmlString().contains(QStringLiteral("<col0>1</col0>\n\t\t<col1>20.01.15</col1>\n"
                                                             "\t\t<col2>(Offener Posten) j20</col2>")));

    // The year: each tab by date, numbering on across tabs, no prefix.
    const QStringList yearLines = writers->yearCsvStringMac().split(QLatin1Char('\n'));
    ASSERT_EQ(yearLines.size(), 4);
    EXPECT_TRUE(yearLines[0].startsWith(QStringLiteral("\"1\";\"05.01.15\";")));
    EXPECT_TRUE(yearLines[1].startsWith(QStringLiteral("\"2\";\"20.01.15\";\"B-001\";\"j20\"")));
    EXPECT_TRUE(yearLines[2].startsWith(QStringLiteral("\"3\";\"02.02.15\";")));
    EXPECT_EQ(writers->yearCsvString().count(QLatin1Char('\n')), 3);
    EXPECT_FALSE(writers->yearCsvString().contains(QStringLiteral("Offener")));
    EXPECT_TRUE(writers->yearXmlString().contains(QStringLiteral("<col0>3</col0>\n\t\t<col1>02.02.15</col1>")));
}

TEST_F(ExportWritersTest, NothingToWrite)
{
    // No year: the year variants give the empty text, the tab variants have no entries.
    EXPECT_EQ(writers->yearCsvString(), QString());
    EXPECT_EQ(writers->yearCsvStringMac(), QString());
    EXPECT_EQ(writers->yearXmlString(), QString());
    EXPECT_EQ(writers->csvString(), QString());
    EXPECT_EQ(writers->xmlString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document>\n</document>"));

    // A year without entries.
    addYear({tab(QStringLiteral("Januar"), {})});
    EXPECT_EQ(writers->yearCsvString(), QString());
    EXPECT_EQ(writers->yearXmlString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document>\n</document>"));
}

TEST_F(ExportWritersTest, MissingDatevNumberShowsTheAlertAndWritesNothing)
{
    setDatevNumbers(QStringLiteral("1001"), QString());
    EXPECT_FALSE(writers->checkDatevNumbers());
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    EXPECT_EQ(alerts.last().message, QStringLiteral("Please provide valid DATEV numbers in the Preferences."));
    EXPECT_EQ(alerts.last().buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(localizer.keys().contains(QStringLiteral("Please provide valid DATEV numbers in the Preferences.")));

    // The writer refuses as well.
    const QString chosen = folder + QStringLiteral("/Tab.csv");
    const Status s = writers->writeDatevBatchForItems({dated(2, 1, "x")}, nullptr, chosen);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(testsupport::filesIn(folder).isEmpty());

    setDatevNumbers(QString(), QStringLiteral("1"));
    EXPECT_FALSE(writers->checkDatevNumbers());
    setDatevNumbers(QStringLiteral("1001"), QStringLiteral("1"));
    EXPECT_TRUE(writers->checkDatevNumbers());
    EXPECT_EQ(alerts.count(), 2);
}

TEST_F(ExportWritersTest, DatevFileGoesBesideTheChosenOneWithThePrefix)
{
    ManualScheduler clock(double(QDateTime(QDate(2015, 3, 1), QTime(12, 0)).toSecsSinceEpoch()));
    clock.installAsClock();
    setDatevNumbers(QStringLiteral("1001"), QStringLiteral("1"));
    const RecordPtr y = addYear({});

    const QString chosen = folder + QStringLiteral("/Tab.csv");
    const Status s = writers->writeDatevBatchForItems({dated(2, 28, "Honorar"), dated(2, 1, "Bürobedarf")}, y, chosen);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_FALSE(QFile::exists(chosen));
    const QByteArray bytes = testsupport::readFile(folder + QStringLiteral("/EXTF_Tab.csv"));
    EXPECT_TRUE(bytes.startsWith("\"EXTF\";300;21;\"Buchungsstapel\";2;20150301120000000;;\"\";\"\";\"\";1001;1;20150101;8;"
                                 "20150201;20150228;\"Abrechnung Selvano\";\"XY\";1;0;;\"EUR\";;;;\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n119,00;\"S\";\"\";;;\"\";4930;1000;\"9\";0102;\"B-001\";\"R-17\";;\"B\xFCrobedarf\";;\"\";"));
    EXPECT_TRUE(bytes.endsWith(";\"\";;\r\n"));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("error: ")));

    // A folder that is not there: the failure names the file.
    const Status failed = writers->writeDatevBatchForItems({}, y, folder + QStringLiteral("/missing/Tab.csv"));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("EXTF_Tab.csv")));
}

// The adviser's programs read these files with ordinary CSV and XML readers:
// Python's csv and xml.etree stand in for them.
TEST_F(ExportWritersTest, PythonReadersAcceptTheFiles)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "python3 is not installed";

    setDatevNumbers(QStringLiteral("1001"), QStringLiteral("1"));
    // Entries with everything that could break a line or a field.
    NewEntry nasty;
    nasty.title = QStringLiteral("Tee \"fein\", 2\u00BD kg;\r\nneu \u201EBio\u201C \u2013 5 \u20AC & <mehr>\u2028\x01");
    nasty.receipt = QStringLiteral("B;\"1\"\r\n");
    nasty.number = QStringLiteral("R\u201C17\n");
    nasty.group = QStringLiteral("Büro, \"Küche\"\n");
    nasty.account = QStringLiteral("Reise;kosten");
    nasty.accountNumber = QStringLiteral("4930;");
    nasty.gross = 1234.56f;
    NewEntry unpaid;
    unpaid.unpaid = true;
    unpaid.kind = 2;
    unpaid.gross = 0.5f;
    NewEntry plain;
    plain.taxBool = false;
    plain.gross = 0.0f;
    RecordList entries{entry(nasty), entry(unpaid), entry(plain)};
    for (int i = 0; i < 20; ++i) {
        NewEntry s;
        s.date = QDate(2015, 1 + i % 12, 1 + i);
        s.gross = 10.0f * float(i) + 0.99f;
        s.kind = 1 + i % 2;
        s.taxTag = 1 + i % 5;
        entries.append(entry(s));
    }
    addYear({tab(QStringLiteral("Januar"), entries.mid(0, 10)), tab(QStringLiteral("Februar"), entries.mid(10))});

    ASSERT_TRUE(writers->writeDatevBatchForItems(entries, writers->selectedYear(), folder + QStringLiteral("/Year.csv")).ok);
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/year.xml"), encodeText(writers->yearXmlString(), TextEncoding::Utf8)).ok);
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/year.csv"),
                                    encodeText(writers->yearCsvString(), TextEncoding::WindowsCp1252)).ok);
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/year-mac.csv"),
                                    encodeText(writers->yearCsvStringMac(), TextEncoding::WindowsCp1252)).ok);
    const QByteArray script = R"PY(
import csv, re, sys
import xml.etree.ElementTree as ET
folder = sys.argv[1]
# The column names as DATEV's format description prints them (header version 300,
# format version 2), kept here apart from the program's own list.
expected = [
    "Umsatz (ohne Soll/Haben-Kz)", "Soll/Haben-Kennzeichen", "WKZ Umsatz", "Kurs", "Basis-Umsatz",
    "WKZ Basis-Umsatz", "Konto", "Gegenkonto (ohne BU-Schlüssel)", "BU-Schlüssel", "Belegdatum",
    "Belegfeld 1", "Belegfeld 2", "Skonto", "Buchungstext", "Postensperre", "Diverse Adressnummer",
    "Geschäftspartnerbank", "Sachverhalt", "Zinssperre", "Beleglink",
]
for i in range(1, 9):
    expected += ["Beleginfo - Art %d" % i, "Beleginfo - Inhalt %d" % i]
expected += [
    "KOST1 - Kostenstelle", "KOST2 - Kostenstelle", "Kost-Menge", "EU-Land u. UStID", "EU-Steuersatz",
    "Abw. Versteuerungsart", "Sachverhalt L+L", "Funktionsergänzung L+L", "BU 49 Hauptfunktionstyp",
    "BU 49 Hauptfunktionsnummer", "BU 49 Funktionsergänzung",
]
for i in range(1, 21):
    expected += ["Zusatzinformation - Art %d" % i, "Zusatzinformation- Inhalt %d" % i]
expected += ["Stück", "Gewicht", "Zahlweise", "Forderungsart", "Veranlagungsjahr", "Zugeordnete Fälligkeit"]
assert len(expected) == 93

with open(folder + "/EXTF_Year.csv", encoding="latin-1", newline="") as f:
    rows = list(csv.reader(f, delimiter=";"))
assert len(rows[0]) == 26, len(rows[0])
assert rows[0][0] == "EXTF" and rows[0][10] == "1001" and rows[0][11] == "1"
assert rows[1] == expected, rows[1]
records = rows[2:]
assert len(records) == 23, len(records)
for r in records:
    assert len(r) == 93, (len(r), r)
    assert re.match(r"^\d+,\d{2}$", r[0]), r[0]
    assert r[1] in ("S", "H")
    assert re.match(r"^\d{4}$", r[9]), r[9]
    assert len(r[10]) <= 12 and len(r[11]) <= 12
texts = [r[13] for r in records]
assert 'Tee "fein", 2\u00bd kg;  neu "Bio" - 5 EUR & <mehr>?\x01' in texts, texts
assert "(Offener Posten) Bürobedarf" in texts
amounts = sorted(r[0] for r in records)
assert "1234,56" in amounts and "0,50" in amounts and "0,00" in amounts, amounts

for name, width in (("year.csv", 9), ("year-mac.csv", 11)):
    with open(folder + "/" + name, encoding="cp1252", newline="") as f:
        lines = f.read().split("\n")
    assert lines[-1] == ""
    lines = lines[:-1]
    assert len(lines) == 23, len(lines)
    for line in lines:
        cells = next(csv.reader([line], delimiter=";"))
        assert len(cells) == width, (name, cells)

root = ET.parse(folder + "/year.xml").getroot()
assert root.tag == "document"
rows = root.findall("row")
assert len(rows) == 23
assert [r.find("col0").text for r in rows] == [str(i) for i in range(1, 24)]
first = rows[0]
assert len(list(first)) == 10
print("ok")
)PY";
    ASSERT_TRUE(writeFileAtomically(folder + QStringLiteral("/check.py"), script).ok);
    QByteArray out;
    const int rc = testsupport::runProgram(python, {folder + QStringLiteral("/check.py"), folder}, &out);
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains("ok")) << out.toStdString();
}

// What the adviser's DATEV books: expenses at the first two rates with the
// input-VAT keys, incomes with the output-VAT keys, the default contra account
// for every entry without its own DATEV data. Read back by Python's csv.
TEST_F(ExportWritersTest, DatevKeysAndContraAccountsAsPythonReadsThem)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "python3 is not installed";
    setDatevNumbers(QStringLiteral("1001"), QStringLiteral("1"));
    settings.set(settingkeys::defaultDatevAccount, QStringLiteral("1800"));

    struct Case {
        int kind;
        bool taxBool;
        int tag;
        const char* key;
    };
    const Case cases[] = {
        {1, true, 1, "9"}, {1, true, 2, "8"}, {1, true, 3, "50"}, {1, true, 4, "1"}, {1, true, 5, "47"},
        {1, false, 0, "4"}, {2, true, 1, "3"}, {2, true, 2, "2"}, {2, true, 3, "50"}, {2, false, 0, "4"},
    };
    RecordList entries;
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        NewEntry s;
        s.kind = cases[i].kind;
        s.taxBool = cases[i].taxBool;
        s.taxTag = cases[i].tag;
        s.date = QDate(2015, 3, 1 + int(i)); // one a day: the file keeps this order
        s.title = QStringLiteral("Posten %1").arg(i);
        entries.append(entry(s));
    }
    // An expense with its own DATEV data keeps its own account and key.
    NewEntry ownData;
    ownData.date = QDate(2015, 3, 20);
    const RecordPtr own = entry(ownData);
    own->setValue(QStringLiteral("customDatevData"), Value::boolean(true));
    own->setValue(QStringLiteral("customDatevAccount"), Value::string(QStringLiteral("1600")));
    own->setValue(QStringLiteral("customDatevKey"), Value::string(QStringLiteral("3")));
    entries.append(own);
    addYear({tab(QStringLiteral("1. Kalendervierteljahr"), entries)});
    ASSERT_TRUE(writers->writeDatevBatchForItems(entries, writers->selectedYear(), folder + QStringLiteral("/Q1.csv")).ok);

    QByteArray out;
    const QString script = QStringLiteral(
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],encoding='latin-1',newline=''),delimiter=';'))\n"
        "for r in rows[2:]: print(r[1]+'|'+r[6]+'|'+r[7]+'|'+r[8])\n");
    ASSERT_EQ(testsupport::runProgram(python, {QStringLiteral("-c"), script, folder + QStringLiteral("/EXTF_Q1.csv")}, &out), 0)
        << out.toStdString();
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)) + 1) << out.toStdString();
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const QString expected = QStringLiteral("%1|4930|1800|%2").arg(c.kind == 1 ? QStringLiteral("S") : QStringLiteral("H")).arg(QLatin1String(c.key));
        EXPECT_EQ(lines[i], expected) << "kind " << c.kind << " tag " << c.tag;
    }
    EXPECT_EQ(lines.last(), QStringLiteral("S|4930|1600|3"));
}

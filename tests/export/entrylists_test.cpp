// The entry-list CSV, Mac CSV and XML writers.
#include "export/entrylists.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <limits>

#include "exportfixtures.h"

using namespace selvano;
using namespace exportfixtures;

namespace {

// The entry of the adviser's example: 1 Feb 2015, an expense of 119 at 19 %.
NewEntry coffee()
{
    NewEntry s;
    s.title = QStringLiteral("Kaffee, Tee für Büro");
    s.group = QStringLiteral("Büro, Küche");
    return s;
}

const QString kCoffeeFields = QStringLiteral("\"01.02.15\";\"B-001\";\"Kaffee |  Tee fur Buro\";\"R-17\";"
                                             "\"Büro |  Küche\";\"4930\";\"Bürobedarf\";\"19.00 %\";\"-119,00\u00A0€\"");

// The fields of one CSV line, split at the separators (no field may hold '";"').
QStringList csvFields(QString line)
{
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    return line.mid(1, line.size() - 2).split(QStringLiteral("\";\""));
}

} // namespace

TEST(EntryListCsv, WritesTheNineQuotedFieldsInTheLocale)
{
    const RecordList entries{entry(coffee())};
    const QString csv = entryListCsv(entries, UnpaidPrefix::Yes, german());
    EXPECT_EQ(csv, kCoffeeFields + QLatin1Char('\n'));

    // In Windows-1252 the amount ends with the no-break space and the euro sign.
    const QByteArray bytes = encodeText(csv, TextEncoding::WindowsCp1252);
    EXPECT_TRUE(bytes.endsWith(QByteArray("\xA0\x80\"\n", 4))) << bytes.toHex(' ').toStdString();

    const QString mac = entryListCsvMac(entries, UnpaidPrefix::Yes, german());
    EXPECT_EQ(mac, QStringLiteral("\"1\";") + kCoffeeFields + QStringLiteral(";\n"));

    // English: the short date and the currency format of the United States.
    const QStringList en = csvFields(entryListCsv(entries, UnpaidPrefix::Yes, english()));
    ASSERT_EQ(en.size(), 9);
    EXPECT_EQ(en[0], QStringLiteral("2/1/15"));
    EXPECT_EQ(en[7], QStringLiteral("19,00 %"));
    EXPECT_EQ(en[8], QStringLiteral("($119.00)")); // the accounting style of the locale data
}

TEST(EntryListCsv, NoEntryGivesTheEmptyText)
{
    EXPECT_EQ(entryListCsv({}, UnpaidPrefix::Yes, german()), QString());
    EXPECT_EQ(entryListCsvMac({}, UnpaidPrefix::No, german()), QString());
}

TEST(EntryListCsv, UnpaidPrefixOnlyWhereAsked)
{
    NewEntry s = coffee();
    s.title = QStringLiteral("Miete");
    s.unpaid = true;
    const RecordList entries{entry(s)};
    EXPECT_EQ(csvFields(entryListCsv(entries, UnpaidPrefix::Yes, german()))[2], QStringLiteral("(Offener Posten) Miete"));
    EXPECT_EQ(csvFields(entryListCsv(entries, UnpaidPrefix::No, german()))[2], QStringLiteral("Miete"));
    EXPECT_EQ(csvFields(entryListCsvMac(entries, UnpaidPrefix::Yes, german()))[3], QStringLiteral("(Offener Posten) Miete"));
}

TEST(EntryListCsv, EntryWithoutVatHasAnEmptyRate)
{
    NewEntry s = coffee();
    s.taxBool = false;
    const RecordPtr e = entry(s);
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(7.0f)); // ignored without VAT
    const QStringList f = csvFields(entryListCsv({e}, UnpaidPrefix::Yes, german()));
    EXPECT_EQ(f[7], QString());
    EXPECT_EQ(f[8], QStringLiteral("-119,00\u00A0€"));
}

// Whatever the user typed, every entry stays one line of nine fields.
TEST(EntryListCsv, NoTypedTextBreaksALineOrAField)
{
    struct Case {
        const char* key;
        QString typed;
        int field;      // in the CSV line
        QString written;
    };
    const std::vector<Case> cases = {
        // Description: the whole cleaning, then ASCII.
        {"title", QStringLiteral("Tee\r\nKaffee"), 2, QStringLiteral("Tee  Kaffee")},
        {"title", QStringLiteral("a, b"), 2, QStringLiteral("a |  b")},
        {"title", QStringLiteral("Zoll\u201Aamt"), 2, QStringLiteral("Zoll | amt")},
        {"title", QStringLiteral("18\" Monitor"), 2, QStringLiteral("18  Monitor")},
        {"title", QStringLiteral("a\u2028b\u2029c\u0085d\vE\ff"), 2, QStringLiteral("a b c d E f")},
        {"title", QStringLiteral("Straße Öl Éclair"), 2, QStringLiteral("Strasse Ol Eclair")},
        {"title", QStringLiteral("u\u0308ber"), 2, QStringLiteral("uber")}, // ü typed as u and a mark
        {"title", QStringLiteral("5 € \u201EQuote\u201C \U0001F600"), 2, QStringLiteral("5 ? ?Quote? ?")},
        {"title", QStringLiteral("a;b"), 2, QStringLiteral("a;b")},
        // Category and account title: commas, quotes and line feeds; carriage returns and umlauts stay.
        {"group", QStringLiteral("Büro,\r\nKüche \"neu\""), 4, QStringLiteral("Büro | \r Küche  neu ")},
        {"account", QStringLiteral("Reise, Kosten\n"), 6, QStringLiteral("Reise |  Kosten ")},
        // Receipt, invoice and account number: quotes and line breaks.
        {"misc1", QStringLiteral("B\"1\r\n2"), 1, QStringLiteral("B 1  2")},
        {"number", QStringLiteral("R\u20281;7"), 3, QStringLiteral("R 1;7")},
        {"accountNumber", QStringLiteral("49\r30"), 5, QStringLiteral("49 30")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const RecordPtr e = entry(coffee());
        e->setValue(QString::fromLatin1(c.key), Value::string(c.typed));
        for (const QString& text : {entryListCsv({e}, UnpaidPrefix::Yes, german()),
                                    entryListCsvMac({e}, UnpaidPrefix::Yes, german())}) {
            const bool mac = text.startsWith(QStringLiteral("\"1\""));
            EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << text.toStdString();
            EXPECT_TRUE(text.endsWith(mac ? QStringLiteral("\";\n") : QStringLiteral("\"\n")));
            const QStringList f = csvFields(text);
            ASSERT_EQ(f.size(), mac ? 10 : 9) << text.toStdString();
            EXPECT_EQ(f[c.field + (mac ? 1 : 0)], c.written);
            // A double quote appears only around the fields.
            EXPECT_EQ(text.count(QLatin1Char('"')), mac ? 20 : 18);
        }
    }
}

TEST(EntryListCsv, AbsentKeysWriteEmptyTextAndZero)
{
    // An entry from an old archive with none of the keys.
    const RecordPtr bare = Record::createBare(RecordType::Item);
    const QString csv = entryListCsv({bare}, UnpaidPrefix::Yes, german());
    EXPECT_EQ(csv, QStringLiteral("\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"0,00\u00A0€\"\n"));
    EXPECT_FALSE(csv.contains(QStringLiteral("null")));
    const QString xml = entryListXml({bare}, UnpaidPrefix::Yes, german());
    EXPECT_TRUE(xml.contains(QStringLiteral("<col1></col1>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<col9>0,00</col9>")));

    // Amounts that are not numbers read as 0, not as "nan".
    const RecordPtr broken = entry(coffee());
    broken->setValue(QStringLiteral("finalAmount"), Value::float32(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(csvFields(entryListCsv({broken}, UnpaidPrefix::Yes, german()))[8], QStringLiteral("0,00\u00A0€"));
}

TEST(AsciiFolded, KeepsBaseLettersAndMarksTheRest)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Ärger über Öfen"), QStringLiteral("Arger uber Ofen")},
        {QStringLiteral("Façade naïve Ångström"), QStringLiteral("Facade naive Angstrom")},
        {QStringLiteral("Maß"), QStringLiteral("Mass")},
        {QStringLiteral("Ægir Øre Łódź"), QStringLiteral("?gir ?re ?odz")},
        {QStringLiteral("\u0308x"), QStringLiteral("x")}, // a lone mark goes
        {QStringLiteral("日本"), QStringLiteral("??")},
        {QStringLiteral("\U0001F600"), QStringLiteral("?")}, // one character outside the first plane, one "?"
        {QString(QChar(0xD800)), QStringLiteral("?")},       // an unpaired surrogate
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(asciiFolded(in), out) << in.toStdString();
}

TEST(EntryListXml, EmptyListIsADocumentWithoutRows)
{
    EXPECT_EQ(entryListXml({}, UnpaidPrefix::Yes, english()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document>\n</document>"));
}

TEST(EntryListXml, WritesOneRowOfTenColumnsPerEntry)
{
    NewEntry s = coffee();
    s.title = QStringLiteral("Kaffee & <Tee>");
    s.group = QStringLiteral("Büro");
    s.unpaid = true;
    const RecordList entries{entry(s)};
    const QString xml = entryListXml(entries, UnpaidPrefix::Yes, english());
    EXPECT_EQ(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document>\n"
                                  "\t<row>\n"
                                  "\t\t<col0>1</col0>\n"
                                  "\t\t<col1>2/1/15</col1>\n"
                                  "\t\t<col2>(Offener Posten) Kaffee &amp; &lt;Tee&gt;</col2>\n"
                                  "\t\t<col3>R-17</col3>\n"
                                  "\t\t<col4>Büro</col4>\n"
                                  "\t\t<col5>4930</col5>\n"
                                  "\t\t<col6>Bürobedarf</col6>\n"
                                  "\t\t<col7>-100.00</col7>\n"
                                  "\t\t<col8>19,00 %</col8>\n"
                                  "\t\t<col9>-119.00</col9>\n"
                                  "\t</row>\n"
                                  "</document>"));
    EXPECT_TRUE(entryListXml(entries, UnpaidPrefix::No, english())
                    .contains(QStringLiteral("<col2>Kaffee &amp; &lt;Tee&gt;</col2>")));
}

TEST(EntryListXml, AmountsGroupFromAMagnitudeOfAThousand)
{
    struct Case {
        float gross;
        const char* english;
        const char* german;
    };
    const std::vector<Case> cases = {
        {1000.0f, "1,000.00", "1.000,00"},
        {-1000.0f, "-1,000.00", "-1.000,00"},
        {999.999f, "1000.00", "1000,00"}, // below 1000, so plain, even though it rounds to 1000.00
        {0.0f, "0.00", "0,00"},
        {1234567.5f, "1,234,567.50", "1.234.567,50"},
    };
    for (const Case& c : cases) {
        const RecordPtr e = entry(coffee());
        e->setValue(QStringLiteral("finalAmount"), Value::float32(c.gross));
        EXPECT_TRUE(entryListXml({e}, UnpaidPrefix::Yes, english())
                        .contains(QStringLiteral("<col9>%1</col9>").arg(QLatin1String(c.english))))
            << c.english;
        EXPECT_TRUE(entryListXml({e}, UnpaidPrefix::Yes, german())
                        .contains(QStringLiteral("<col9>%1</col9>").arg(QLatin1String(c.german))))
            << c.german;
    }
}

TEST(EntryListXml, EntryWithoutVatHasEmptyNetAndRate)
{
    NewEntry s = coffee();
    s.taxBool = false;
    const QString xml = entryListXml({entry(s)}, UnpaidPrefix::Yes, english());
    EXPECT_TRUE(xml.contains(QStringLiteral("\t\t<col7></col7>\n\t\t<col8></col8>\n\t\t<col9>-119.00</col9>\n")));
}

TEST(EntryListXml, LeavesOutWhatXmlCannotCarry)
{
    EXPECT_EQ(xmlEscaped(QStringLiteral("a&b<c>d\"e'f")), QStringLiteral("a&amp;b&lt;c&gt;d\"e'f"));
    EXPECT_EQ(xmlEscaped(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));
    EXPECT_EQ(xmlEscaped(QStringLiteral("t\tn\nr\r")), QStringLiteral("t\tn\nr\r"));
    EXPECT_EQ(xmlEscaped(QStringLiteral("a\x01\x08\x0B\x0C\x1F" "b\uFFFE\uFFFFc")), QStringLiteral("abc"));
    EXPECT_EQ(xmlEscaped(QStringLiteral("\U0001F600")), QStringLiteral("\U0001F600"));
    EXPECT_EQ(xmlEscaped(QString(QChar(0xDC00)) + QStringLiteral("x") + QChar(0xD800)), QStringLiteral("x"));
}

TEST(YearEntries, TabsInStoredOrderEachByDate)
{
    auto on = [](int month, int day, const char* title) {
        NewEntry s;
        s.date = QDate(2015, month, day);
        s.title = QString::fromLatin1(title);
        return entry(s);
    };
    const RecordPtr y = year(QStringLiteral("2015"),
                             {tab(QStringLiteral("Februar"), {on(2, 20, "f20"), on(2, 3, "f3")}),
                              tab(QStringLiteral("Januar"), {on(1, 31, "j31"), on(1, 2, "j2a"), on(1, 2, "j2b")})});
    QStringList titles;
    for (const RecordPtr& e : yearEntries(*y))
        titles << e->text(QStringLiteral("title"));
    EXPECT_EQ(titles, QStringList({"f3", "f20", "j2a", "j2b", "j31"}));

    // The Mac CSV numbering goes on in the second tab.
    const QStringList lines = entryListCsvMac(yearEntries(*y), UnpaidPrefix::No, german()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"3\";\"02.01.15\";\"B-001\";\"j2a\"")));
    EXPECT_EQ(lines[5], QString());
}

// The locale's currency formatter rounds ties away from zero, the reports half
// to even: the CSV must show the cents the XML list and the reports show.
TEST(EntryListCsv, CentsAgreeWithTheXmlList)
{
    struct Case {
        float amount;
        const char* csv;
        const char* xml;
    };
    const std::vector<Case> cases = {
        {0.125f, "0,12\u00A0€", "0,12"},    {0.375f, "0,38\u00A0€", "0,38"},  {-2.625f, "-2,62\u00A0€", "-2,62"},
        {2.675f, "2,67\u00A0€", "2,67"},    {-0.001f, "0,00\u00A0€", "0,00"}, {1234.5f, "1.234,50\u00A0€", "1.234,50"},
    };
    for (const Case& c : cases) {
        const RecordPtr e = entry(coffee());
        e->setValue(QStringLiteral("finalAmount"), Value::float32(c.amount));
        EXPECT_EQ(csvFields(entryListCsv({e}, UnpaidPrefix::Yes, german()))[8], QString::fromUtf8(c.csv)) << c.amount;
        EXPECT_TRUE(entryListXml({e}, UnpaidPrefix::Yes, german())
                        .contains(QStringLiteral("<col9>%1</col9>").arg(QString::fromUtf8(c.xml))))
            << c.amount;
    }
}

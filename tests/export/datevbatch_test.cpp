// The DATEV batch file: field helpers, header, column row and booking records.
#include "export/datevbatch.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exportfixtures.h"

using namespace selvano;
using namespace exportfixtures;

namespace {

DatevSettings numbers()
{
    DatevSettings s;
    s.consultantNumber = QStringLiteral("1001");
    s.clientNumber = QStringLiteral("1");
    s.defaultAccount = QStringLiteral("1000");
    return s;
}

QDateTime firstOfMarch() { return QDateTime(QDate(2015, 3, 1), QTime(12, 0)); }

// The lines of a file text, each without its CR LF; the text must end with CR LF.
QStringList lines(const QString& text)
{
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

// Fields of one line as DATEV reads them: ";" separates, a field that starts
// with '"' runs to the next '"' not doubled. Quotes are kept.
QStringList datevFields(const QString& line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            current += c;
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"')
                    current += line.at(++i);
                else
                    quoted = false;
            }
        } else if (c == u';') {
            fields << current;
            current.clear();
        } else {
            if (c == u'"')
                quoted = true;
            current += c;
        }
    }
    fields << current;
    return fields;
}

// The booking record of one entry.
QStringList recordOf(const RecordPtr& e, const DatevSettings& s = numbers())
{
    const QStringList l = lines(datevBatchText({e}, QStringLiteral("2015"), s, firstOfMarch()));
    EXPECT_EQ(l.size(), 3);
    return l.size() == 3 ? datevFields(l[2]) : QStringList();
}

} // namespace

TEST(DatevFields, AmountsWithoutSignWithDecimalComma)
{
    const std::vector<std::pair<double, const char*>> cases = {
        {1234.5, "1234,50"}, {-0.5, "0,50"}, {0.0, "0,00"}, {-119.0, "119,00"},
        {0.125, "0,12"}, {0.375, "0,38"}, // half to even
        {1234567.0, "1234567,00"}, {double(-19.99f), "19,99"},
        {std::numeric_limits<double>::quiet_NaN(), "0,00"}, {-INFINITY, "0,00"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(datevCommaStringFromNumber(value), QLatin1String(text)) << value;
}

TEST(DatevFields, AccountAndDocumentNumbers)
{
    EXPECT_EQ(kontoStringFromString(QStringLiteral("ZZ 9999")), QStringLiteral("9999"));
    EXPECT_EQ(kontoStringFromString(QStringLiteral("Kto 12B34 x")), QStringLiteral("12B34"));
    EXPECT_EQ(kontoStringFromString(QStringLiteral("ÄB12")), QStringLiteral("ÄB12")); // only ASCII letters trimmed
    EXPECT_EQ(kontoStringFromString(QString()), QString());

    EXPECT_EQ(belegFeldStringFromString(QStringLiteral("R 2015 0001 A-17")), QStringLiteral("R20150001A-1"));
    EXPECT_EQ(belegFeldStringFromString(QStringLiteral("AB CD EF GHIJKLMN")), QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(belegFeldStringFromString(QStringLiteral("123456789012")), QStringLiteral("123456789012"));
    EXPECT_EQ(belegFeldStringFromString(QString()), QString());
}

TEST(DatevFields, DatesInLocalTime)
{
    const QDateTime t(QDate(2015, 2, 7), QTime(9, 5, 3));
    EXPECT_EQ(creationDateFromDate(t), QStringLiteral("20150207090503000"));
    EXPECT_EQ(beginAndEndDateFromDate(t), QStringLiteral("20150207"));
    EXPECT_EQ(financeYearDateFromDate(t), QStringLiteral("20150207"));
    EXPECT_EQ(itemDateFromDate(t), QStringLiteral("0702"));
    EXPECT_EQ(itemDateFromDate(QDateTime()), QString());
}

TEST(DatevFields, TaxKeys)
{
    for (int kind : {0, 1, 2})
        EXPECT_EQ(datevTaxKey(false, 1, kind), QStringLiteral("4")) << kind;
    // Incomes (and entries without a direction) carry output VAT; expenses at
    // the first two rates input VAT ("Vorsteuer"), whose keys are 9 and 8.
    struct Case {
        int tag;
        const char* income;
        const char* expense;
    };
    const Case cases[] = {{1, "3", "9"}, {2, "2", "8"}, {3, "50", "50"}, {4, "1", "1"},
                          {5, "47", "47"}, {0, "3", "3"}, {9, "3", "3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(datevTaxKey(true, c.tag, 2), QLatin1String(c.income)) << c.tag;
        EXPECT_EQ(datevTaxKey(true, c.tag, 0), QLatin1String(c.income)) << c.tag;
        EXPECT_EQ(datevTaxKey(true, c.tag, 1), QLatin1String(c.expense)) << c.tag;
    }
}

TEST(DatevFields, QuotingAndLatin1)
{
    EXPECT_EQ(datevQuoted(QStringLiteral("Tee \"fein\"")), QStringLiteral("\"Tee \"\"fein\"\"\""));
    EXPECT_EQ(datevQuoted(QStringLiteral("a\r\nb;c")), QStringLiteral("\"a  b;c\""));
    EXPECT_EQ(datevQuoted(QString()), QStringLiteral("\"\""));
    EXPECT_EQ(datevUnquoted(QStringLiteral("12;3\"4\r\n5")), QStringLiteral("12345"));

    const std::vector<std::pair<QString, QString>> latin1 = {
        {QStringLiteral("Müller Straße «x» 5 €"), QStringLiteral("Müller Straße «x» 5 EUR")},
        {QStringLiteral("\u201EZitat\u201C \u201Dx\u201D"), QStringLiteral("\"Zitat\" \"x\"")},
        {QStringLiteral("Peter\u2019s \u201Aa\u2018"), QStringLiteral("Peter's 'a'")},
        {QStringLiteral("1\u20132 \u2014 3\u22124"), QStringLiteral("1-2 - 3-4")},
        {QStringLiteral("usw\u2026"), QStringLiteral("usw...")},
        {QStringLiteral("u\u0308ber \u0141\u00F3d\u017A \U0001F600"), QStringLiteral("über ?ód? ?")},
    };
    for (const auto& [in, out] : latin1)
        EXPECT_EQ(datevLatin1Text(in), out) << in.toStdString();
}

TEST(DatevBatch, HeaderColumnRowAndOneBooking)
{
    NewEntry expense; // an expense of 119 on 1 Feb at rate 1, account 4930, B-001, R-17, "Bürobedarf"
    NewEntry income;
    income.kind = 2;
    income.gross = 50.0f;
    income.date = QDate(2015, 2, 28);
    income.title = QStringLiteral("Honorar");
    // Given out of order: the file sorts by date.
    const QString text = datevBatchText({entry(income), entry(expense)}, QStringLiteral("2015"), numbers(), firstOfMarch());
    const QStringList l = lines(text);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], QStringLiteral("\"EXTF\";300;21;\"Buchungsstapel\";2;20150301120000000;;\"\";\"\";\"\";1001;1;20150101;8;"
                                   "20150201;20150228;\"Abrechnung Selvano\";\"XY\";1;0;;\"EUR\";;;;"));
    EXPECT_EQ(datevFields(l[0]).size(), 26);

    QStringList names;
    for (const char* n : kDatevBookingColumns)
        names << QString::fromUtf8(n);
    EXPECT_EQ(l[1], names.join(QLatin1Char(';')));
    EXPECT_EQ(names[0], QStringLiteral("Umsatz (ohne Soll/Haben-Kz)"));
    EXPECT_EQ(names[7], QStringLiteral("Gegenkonto (ohne BU-Schlüssel)"));
    EXPECT_EQ(names[39], QStringLiteral("EU-Land u. UStID"));
    EXPECT_EQ(names[47], QStringLiteral("Zusatzinformation - Art 1"));
    EXPECT_EQ(names[48], QStringLiteral("Zusatzinformation- Inhalt 1"));
    EXPECT_EQ(names[92], QStringLiteral("Zugeordnete Fälligkeit"));

    EXPECT_TRUE(l[2].startsWith(QStringLiteral("119,00;\"S\";\"\";;;\"\";4930;1000;\"9\";0102;\"B-001\";\"R-17\";;"
                                               "\"Bürobedarf\";;\"\";")))
        << l[2].toStdString();
    EXPECT_TRUE(l[2].endsWith(QStringLiteral(";\"\";;")));
    EXPECT_EQ(datevFields(l[2]).size(), 93);
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("50,00;\"H\";")));

    // The quoted columns of a record, the rest empty.
    const QStringList f = datevFields(l[2]);
    for (int n = 15; n <= 93; ++n) {
        const bool quoted = n == 16 || (n >= 20 && n <= 38) || n == 40 || n == 42 || (n >= 48 && n <= 87) || n == 91;
        EXPECT_EQ(f[n - 1], quoted ? QStringLiteral("\"\"") : QString()) << n;
    }

    // ISO-8859-1 bytes, CR LF line ends.
    const QByteArray bytes = datevBatchBytes(text);
    EXPECT_TRUE(bytes.contains(QByteArray("\"B\xFCrobedarf\"")));
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_EQ(bytes.count('\n'), 4);
}

TEST(DatevBatch, SignAndTaxKeyOfEachEntry)
{
    struct Case {
        NewEntry entry;
        const char* amount;
        const char* mark;
        const char* key;
    };
    NewEntry zero;
    zero.gross = 0.0f;
    NewEntry noVat;
    noVat.taxBool = false;
    NewEntry rate3;
    rate3.kind = 2;
    rate3.taxTag = 3;
    rate3.gross = 1234.5f;
    NewEntry exempt;
    exempt.taxTag = 5;
    exempt.rate = 0.0f;
    NewEntry income;
    income.kind = 2;
    NewEntry expenseRate2;
    expenseRate2.taxTag = 2;
    const std::vector<Case> cases = {
        {zero, "0,00", "\"H\"", "\"9\""},
        {income, "119,00", "\"H\"", "\"3\""},
        {expenseRate2, "119,00", "\"S\"", "\"8\""},
        {noVat, "119,00", "\"S\"", "\"4\""},
        {rate3, "1234,50", "\"H\"", "\"50\""},
        {exempt, "119,00", "\"S\"", "\"47\""},
    };
    for (const Case& c : cases) {
        const QStringList f = recordOf(entry(c.entry));
        ASSERT_EQ(f.size(), 93);
        EXPECT_EQ(f[0], QLatin1String(c.amount));
        EXPECT_EQ(f[1], QLatin1String(c.mark));
        EXPECT_EQ(f[8], QLatin1String(c.key));
    }
}

TEST(DatevBatch, UnpaidEntryAndOwnDatevData)
{
    NewEntry s;
    s.unpaid = true;
    s.receipt = QStringLiteral("B-999");
    const RecordPtr unpaid = entry(s);
    QStringList f = recordOf(unpaid);
    EXPECT_EQ(f[10], QStringLiteral("\"1\""));
    EXPECT_EQ(f[13], QStringLiteral("\"(Offener Posten) Bürobedarf\""));

    // Own DATEV data: the entry's contra account and key, even when empty.
    const RecordPtr own = entry(NewEntry{});
    own->setValue(QStringLiteral("customDatevData"), Value::boolean(true));
    own->setValue(QStringLiteral("customDatevAccount"), Value::string(QStringLiteral("SKR 1200")));
    own->setValue(QStringLiteral("customDatevKey"), Value::string(QStringLiteral("9")));
    f = recordOf(own);
    EXPECT_EQ(f[7], QStringLiteral("1200"));
    EXPECT_EQ(f[8], QStringLiteral("\"9\""));
    own->setValue(QStringLiteral("customDatevAccount"), Value::string(QString()));
    own->setValue(QStringLiteral("customDatevKey"), Value::string(QString()));
    f = recordOf(own);
    EXPECT_EQ(f[7], QString());
    EXPECT_EQ(f[8], QStringLiteral("\"\""));
}

// Nothing the user typed can add a line or a field: DATEV would skip or misread the booking.
TEST(DatevBatch, TypedTextNeverBreaksARecord)
{
    NewEntry s;
    s.title = QStringLiteral("Tee \"fein\";\r\nzweite Zeile \u201Eoffen \u2013 5 \u20AC\u2026");
    s.receipt = QStringLiteral("\u201EB;1\"\r\n2345678901234");
    s.number = QStringLiteral("R\"17;\nx");
    s.accountNumber = QStringLiteral("49;30\"\r\n");
    const RecordPtr e = entry(s);
    e->setValue(QStringLiteral("customDatevData"), Value::boolean(true));
    e->setValue(QStringLiteral("customDatevAccount"), Value::string(QStringLiteral("1;2\"00")));
    e->setValue(QStringLiteral("customDatevKey"), Value::string(QStringLiteral("9\";x")));
    DatevSettings settings = numbers();
    settings.consultantNumber = QStringLiteral("10;01\r\n");
    settings.clientNumber = QStringLiteral("\"1\"");

    const QString text = datevBatchText({e}, QStringLiteral("20;15"), settings, firstOfMarch());
    const QStringList l = lines(text);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(text.count(QLatin1Char('\n')), 3);
    EXPECT_EQ(text.count(QLatin1Char('\r')), 3);
    const QStringList header = datevFields(l[0]);
    ASSERT_EQ(header.size(), 26);
    EXPECT_EQ(header[10], QStringLiteral("1001"));
    EXPECT_EQ(header[11], QStringLiteral("1"));
    EXPECT_EQ(header[12], QStringLiteral("20150101"));

    const QStringList f = datevFields(l[2]);
    ASSERT_EQ(f.size(), 93);
    EXPECT_EQ(f[6], QStringLiteral("4930"));
    EXPECT_EQ(f[7], QStringLiteral("1200"));
    EXPECT_EQ(f[8], QStringLiteral("\"9\"\";x\""));
    // The typographic quote is a plain one before the cut to 12 and the doubling.
    EXPECT_EQ(f[10], QStringLiteral("\"\"\"B;1\"\"  23456\""));
    EXPECT_EQ(f[11], QStringLiteral("\"R\"\"17; x\""));
    EXPECT_EQ(f[13], QStringLiteral("\"Tee \"\"fein\"\";  zweite Zeile \"\"offen - 5 EUR...\""));
}

TEST(DatevBatch, EmptyYearTextAndNoEntries)
{
    const QString text = datevBatchText({}, QString(), numbers(), firstOfMarch());
    const QStringList l = lines(text);
    ASSERT_EQ(l.size(), 2);
    const QStringList header = datevFields(l[0]);
    ASSERT_EQ(header.size(), 26);
    EXPECT_EQ(header[12], QStringLiteral("0101"));
    EXPECT_EQ(header[14], QString());
    EXPECT_EQ(header[15], QString());
    EXPECT_EQ(datevFields(l[1]).size(), 93);
}

TEST(DatevBatch, TargetPathPutsThePrefixBeforeTheChosenName)
{
    EXPECT_EQ(datevTargetPath(QStringLiteral("/home/u/Documents/Tab.csv")), QStringLiteral("/home/u/Documents/EXTF_Tab.csv"));
    EXPECT_EQ(datevTargetPath(QStringLiteral("/tmp/2015 | Turnover.csv")), QStringLiteral("/tmp/EXTF_2015 | Turnover.csv"));
}

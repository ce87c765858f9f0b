#include "platform/plist.h"
#include "platform/xmlplistreader.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <random>

using namespace selvano;

namespace {

// The same value to every reader: kinds (int32 and int64 apart), the bits of every number
// and date, the null and the empty text apart, the order of the keys.
::testing::AssertionResult same(const Value& a, const Value& b, const QString& where = QStringLiteral("root"))
{
    const auto differ = [&](const char* what) {
        return ::testing::AssertionFailure() << what << " differ at " << where.toStdString();
    };
    if (a.kind() != b.kind())
        return differ("kinds");
    switch (a.kind()) {
    case Value::Kind::String:
        if (a.toString() != b.toString() || a.toString().isNull() != b.toString().isNull())
            return differ("texts");
        break;
    case Value::Kind::Double:
    case Value::Kind::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return differ("reals");
        break;
    }
    case Value::Kind::Date: {
        const double x = a.toDate()->seconds, y = b.toDate()->seconds;
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return differ("dates");
        break;
    }
    case Value::Kind::Array: {
        const Array& x = a.toArray();
        const Array& y = b.toArray();
        if (x.size() != y.size())
            return differ("array sizes");
        for (qsizetype i = 0; i < x.size(); ++i)
            if (auto r = same(x[i], y[i], where + QStringLiteral("[%1]").arg(i)); !r)
                return r;
        break;
    }
    case Value::Kind::Dict: {
        const QStringList kx = a.toDict().keys(), ky = b.toDict().keys();
        if (kx != ky)
            return differ("keys");
        for (const QString& k : kx)
            if (auto r = same(a.toDict().value(k), b.toDict().value(k), where + QLatin1Char('.') + k); !r)
                return r;
        break;
    }
    default:
        if (!(a == b))
            return differ("values");
    }
    return ::testing::AssertionSuccess();
}

QByteArray document(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Whatever our reader reads, libplist reads the same; `plain` says whether ours must read it.
::testing::AssertionResult readsAsLibrary(const QByteArray& xml, bool plain)
{
    const std::optional<Value> ours = readPlainXmlPlist(xml);
    if (plain && !ours)
        return ::testing::AssertionFailure() << "not read as the plain form";
    if (!ours)
        return ::testing::AssertionSuccess();
    const Result<Value> library = readPlistThroughLibrary(xml);
    if (!library)
        return ::testing::AssertionFailure() << "libplist refuses what ours reads: " << library.error().toStdString();
    return same(*ours, *library);
}

std::string shown(const QByteArray& xml)
{
    return xml.left(400).toStdString();
}

} // namespace

// The forms writers give, and what lies beside them, read as libplist reads them.
TEST(XmlPlistReader, ReadsThePlainFormAsLibplistDoes)
{
    struct Case {
        const char* body;
        bool plain; // read by our reader; otherwise by whichever reads it
    };
    const Case cases[] = {
        {"<dict><key>a</key><string>x</string><key>b</key><integer>5</integer></dict>", true},
        {"<array><string></string><string/><string> padded\ttext\r\n </string></array>", true},
        {"<dict><key></key><string>empty key</string><key/><string>twice</string></dict>", false},
        {"<dict><key></key><string>empty key</string></dict>", true},
        {"<dict><key/><string>empty key</string></dict>", false},
        {"<array><string>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; f&gt;g</string></array>", true},
        {"<dict><key>&lt;k&amp;&gt;</key><true/><key>f</key><false/></dict>", true},
        {"<array><string>Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80</string></array>", true},
        {"<array><integer>0</integer><integer>-0</integer><integer>2147483647</integer><integer>2147483648</integer>"
         "<integer>-2147483648</integer><integer>-2147483649</integer><integer>999999999999999999</integer>"
         "<integer>-999999999999999999</integer></array>",
         true},
        {"<array><real>0.19</real><real>-50.25</real><real>1.5e3</real><real>1E-5</real><real>119</real>"
         "<real>0</real><real>-0.0</real><real>0.1000000000000000055511151231257827</real>"
         "<real>1.7976931348623157e308</real><real>2.2250738585072014e-308</real><real>123456789.123456789</real></array>",
         true},
        {"<array><date>2015-06-15T10:00:00Z</date><date>1900-01-01T00:00:00Z</date><date>2999-12-31T23:59:59Z</date>"
         "<date>1969-12-31T23:59:59Z</date><date>2000-02-29T12:00:00Z</date><date>1000-01-01T00:00:00Z</date>"
         "<date>9999-12-31T23:59:59Z</date><date>1600-03-01T00:00:00Z</date></array>",
         true},
        {"<dict><key>list</key><array/><key>map</key><dict/><key>nested</key><array><array><dict><key>x</key>"
         "<array/></dict></array></array></dict>",
         true},
        {"<!-- before --><dict><!-- inside --><key>a</key><!-- between --><integer>1</integer><!----></dict>", true},
        {"<dict><key>a</key><integer>1</integer></dict><!-- after -->", false},
        // Beyond the plain form: read by libplist alone.
        {"<array><string>a<!-- c -->b</string></array>", false},
        {"<array><string><![CDATA[<x>]]></string></array>", false},
        {"<array><string>&#65;&#x42;</string></array>", false},
        {"<array><string>&unknown;</string></array>", false},
        {"<array><string>&amp</string></array>", false},
        {"<array><integer> 7</integer><integer>+7</integer></array>", false},
        {"<array><integer>0x10</integer></array>", false},
        {"<array><integer>010</integer></array>", false},
        {"<array><integer>18446744073709551615</integer></array>", false},
        {"<array><real>.5</real></array>", false},
        {"<array><real>1e400</real></array>", false},
        {"<array><real>nan</real></array>", false},
        {"<array><date>2015-02-30T00:00:00Z</date></array>", false},
        {"<array><date>2015-06-15 10:00:00Z</date></array>", false},
        {"<array><date>2015-06-15T24:00:00Z</date></array>", false},
        {"<array><data>AAEC</data></array>", false},
        {"<array><true></true></array>", false},
        {"<array><key>k</key></array>", false},
        {"<dict><string>no key</string></dict>", false},
        {"<dict><key>a</key><key>b</key><string>x</string></dict>", false},
        {"<dict><key>a</key></dict>", false},
        {"<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>", false},
        {"<dict><key>CF$UID</key><integer>3</integer></dict>", false},
        {"<dict attr=\"1\"><key>a</key><integer>1</integer></dict>", false},
        {"<dict ><key>a</key><integer>1</integer></dict >", false},
        {"<string>root text</string>", false},
        {"<dict/>", false},
        {"<array><string>x</string></array><array/>", false},
        {"<array><string>x</string></dict>", false},
        {"<array><string>x</string>", false},
        {"<array><string>M\xfcller</string></array>", false},
        {"<array><unknown/></array>", false},
    };
    for (const Case& c : cases) {
        const QByteArray xml = document(c.body);
        EXPECT_TRUE(readsAsLibrary(xml, c.plain)) << c.body;
    }

    // Prologs: what programs write, and none at all.
    const QByteArray body = "<dict><key>a</key><string>x</string></dict>";
    const QByteArray prologs[] = {
        "",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?xml version='1.0' encoding='UTF-8' standalone=\"yes\" ?>\r\n",
        "\n\t <?xml version=\"1.0\"?>\n<!-- a comment -->\n<!DOCTYPE plist SYSTEM \"file://localhost/PropertyList.dtd\">",
    };
    for (const QByteArray& prolog : prologs) {
        EXPECT_TRUE(readsAsLibrary(prolog + "<plist version=\"1.0\">" + body + "</plist>", true)) << prolog.constData();
        EXPECT_TRUE(readsAsLibrary(prolog + "<plist>\n" + body + "\n</plist>", true)) << prolog.constData();
    }
    const QByteArray beyond[] = {
        "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist>" + body + "</plist>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist><plist><array/></plist>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>trailing",
        "\xef\xbb\xbf<?xml version=\"1.0\"?><plist>" + body + "</plist>",
        "<plist version=\"1.0\"/>",
        "<plist>" + body,
        body,
    };
    for (const QByteArray& xml : beyond)
        EXPECT_TRUE(readsAsLibrary(xml, false)) << shown(xml);
}

namespace {

// A random document of the plain form: nested containers, texts with entities and
// characters of every length of UTF-8, integers and reals across their ranges, dates.
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    QByteArray document()
    {
        QByteArray body;
        container(body, 0);
        return ::document(body);
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QByteArray text()
    {
        static const char* const pieces[] = {"a", "Z", " ", "\t", "\n", "\r", "&amp;", "&lt;", "&gt;", "&quot;",
                                             "&apos;", ">", "\"", "'", "\xc3\xa4", "\xe2\x82\xac",
                                             "\xf0\x9f\x98\x80", "0", ";", "-", "/"};
        QByteArray t;
        const int n = below(4) == 0 ? 0 : below(12);
        for (int i = 0; i < n; ++i)
            t += pieces[below(int(std::size(pieces)))];
        return t;
    }

    QByteArray leaf()
    {
        switch (below(9)) {
        case 0: return "<string>" + text() + "</string>";
        case 1: return below(2) ? "<true/>" : "<false/>";
        case 2: {
            const qint64 magnitude = std::uniform_int_distribution<qint64>(0, 999999999999999999LL)(m_random) >> below(60);
            return "<integer>" + QByteArray::number(below(2) ? -magnitude : magnitude) + "</integer>";
        }
        case 3: {
            quint64 bits = std::uniform_int_distribution<quint64>()(m_random);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            if (!std::isfinite(d) || (d != 0 && std::fabs(d) < 1e-300) || std::fabs(d) > 1e300)
                d = 0.5;
            return "<real>" + QByteArray::number(d, 'g', 17) + "</real>";
        }
        case 4: return "<real>" + QByteArray::number(below(2000000) - 1000000) + "." + QByteArray::number(below(100)) +
                       "</real>";
        case 5: {
            const QDateTime when = QDateTime::fromSecsSinceEpoch(
                std::uniform_int_distribution<qint64>(-30000000000LL, 250000000000LL)(m_random), Qt::UTC);
            return "<date>" + when.toString(Qt::ISODate).toLatin1() + "</date>";
        }
        case 6: return "<string/>";
        default: return "<string>" + text() + "</string>";
        }
    }

    void container(QByteArray& out, int depth)
    {
        const bool dict = below(2) == 0;
        const int n = below(depth == 0 ? 8 : 5);
        out += dict ? "<dict>" : "<array>";
        for (int i = 0; i < n; ++i) {
            out += below(3) == 0 ? "\n\t" : "";
            if (dict)
                out += "<key>k" + QByteArray::number(i) + text().replace("&", "") + "</key>";
            if (depth < 4 && below(4) == 0)
                container(out, depth + 1);
            else
                out += leaf();
        }
        out += dict ? "</dict>" : "</array>";
    }

    std::mt19937 m_random;
};

} // namespace

// Random documents read the same through both readers, and so does every mangled copy of them
// that ours still reads.
TEST(XmlPlistReader, RandomDocumentsAndTheirManglingsReadAsLibplistDoes)
{
    std::mt19937 random(20240611);
    static const char mangles[] = "<>/&;\"' \t\r\n0-.eE+xZT:a!?[]";
    int readPlain = 0;
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        const QByteArray xml = Generator(seed).document();
        ASSERT_TRUE(readsAsLibrary(xml, true)) << shown(xml);
        ++readPlain;
        for (int m = 0; m < 20; ++m) {
            QByteArray mangled = xml;
            for (int times = 1 + int(random() % 3); times > 0; --times) {
                const int at = std::uniform_int_distribution<int>(0, int(mangled.size()) - 1)(random);
                switch (random() % 3) {
                case 0: mangled.remove(at, 1 + int(random() % 3)); break;
                case 1: mangled.insert(at, mangles[random() % (sizeof mangles - 1)]); break;
                default: mangled[at] = mangles[random() % (sizeof mangles - 1)]; break;
                }
            }
            EXPECT_TRUE(readsAsLibrary(mangled, false)) << shown(mangled);
        }
    }
    EXPECT_EQ(readPlain, 1000);
}

// A file of many megabytes is read from its map, its pages given back on the way, with the
// values libplist gives; one beyond the plain form is read by libplist.
TEST(XmlPlistReader, LargeFilesReadThroughTheirMap)
{
    Array invoices;
    for (int i = 0; i < 40000; ++i) {
        invoices.append(Value::dict(Dict{{QStringLiteral("name"), Value::string(QStringLiteral("R-%1 & Söhne").arg(i))},
                                         {QStringLiteral("client"), Value::string(QStringLiteral("Kunde %1").arg(i % 97))},
                                         {QStringLiteral("gross"), Value::real(119.5 + i)},
                                         {QStringLiteral("count"), Value::int32(i)},
                                         {QStringLiteral("paid"), Value::boolean(i % 2 == 0)},
                                         {QStringLiteral("items"), Value::array({Value::string(QStringLiteral("Beratung"))})}}));
    }
    const QByteArray xml = writeXmlPlist(Value::array(invoices));
    ASSERT_GT(xml.size(), 9 << 20); // past the step at which pages are given back

    int calls = 0;
    const std::optional<Value> ours = readPlainXmlPlist(xml, [&calls] { ++calls; });
    ASSERT_TRUE(ours);
    EXPECT_GE(calls, 1);
    const Result<Value> library = readPlistThroughLibrary(xml);
    ASSERT_TRUE(library) << library.error().toStdString();
    EXPECT_TRUE(same(*ours, *library));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Rechnungen.plist"));
    ASSERT_TRUE(testsupport::writeFile(path, xml));
    const Result<Value> read = readPlistFile(path);
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_TRUE(same(*read, *library));

    // A comment inside a text is beyond the plain form: the same file through libplist.
    QByteArray other = xml;
    other.replace("<string>Beratung</string>", "<string>Bera<!-- x -->tung</string>");
    ASSERT_TRUE(testsupport::writeFile(path, other));
    ASSERT_FALSE(readPlainXmlPlist(other));
    const Result<Value> fallback = readPlistFile(path);
    ASSERT_TRUE(fallback) << fallback.error().toStdString();
    EXPECT_TRUE(same(*fallback, *library));
}

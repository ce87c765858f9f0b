/*
 * Holds the XML property list reader to an outside judge: the same bytes go to readPlist and, in
 * one batch, to Python's plistlib, and both answers are turned into one text notation and
 * compared. A refusal is written as an exclamation mark, so accepting and refusing can be checked
 * alongside values. Where no Python answers, the comparing tests skip. Other tests pin values,
 * error texts, the depth limit, repeated keys, the round trip through writeXmlPlist and reading
 * from a file. The random test uses fixed seeds, so a failing document can be made again.
 */
#include "platform/daterange.h"
#include "platform/plist.h"
#include "platform/xmlplistreader.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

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
        // A null QString equals an empty one under ==, so isNull is compared as well to keep the
        // two apart.
        if (a.toString() != b.toString() || a.toString().isNull() != b.toString().isNull())
            return differ("texts");
        break;
    case Value::Kind::Double:
    case Value::Kind::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        // Comparing the bytes tells -0 from 0, which == would take as equal, and lets a NaN match
        // a NaN of the same bits, which == never does.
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
        // keys() gives the keys in their order, so two dictionaries with the same entries in
        // another order differ here. Once the lists are equal, each key of a is in b and the
        // lookups below find a value on both sides.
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
    // The body goes in as raw bytes with nothing escaped, so a case can carry broken markup or
    // bytes that are not UTF-8, such as the lone byte FC in a Latin-1 Müller, under a sound header
    // that declares UTF-8.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

std::string shown(const QByteArray& xml)
{
    return xml.left(400).toStdString();
}

QString hex(const QByteArray& bytes)
{
    // Hex keeps the notation free of ambiguity: a comma, colon or bracket inside a text cannot be
    // mistaken for the punctuation of an array or a dictionary, and a character that prints badly
    // still shows.
    return QString::fromLatin1(bytes.toHex());
}

// A value in the notation the script below gives for what plistlib reads: kinds, the bits of
// every real, dates in whole seconds since 2001, texts and keys as UTF-8, the order of keys.
QString canonical(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Bool: return v.toBool() ? QStringLiteral("t") : QStringLiteral("f");
    // Python has a single integer type, so Int32 and Int64 share the letter i; 5 gives i5 from
    // either. A test that must tell them apart uses same() instead.
    case Value::Kind::Int32:
    case Value::Kind::Int64: return QStringLiteral("i") + QString::number(v.toInt64());
    case Value::Kind::Float:
    case Value::Kind::Double: {
        const double d = v.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        // Sixteen hex digits with leading zeros, the highest byte first, as the script's
        // big-endian pack gives them: 1.0 is r3ff0000000000000 on both sides. The bits also keep
        // -0 and 0 apart.
        return QStringLiteral("r%1").arg(bits, 16, 16, QLatin1Char('0'));
    }
    case Value::Kind::String: return QStringLiteral("s") + hex(v.toString().toUtf8());
    case Value::Kind::Data: return QStringLiteral("x") + hex(v.toData());
    // The cast drops any fraction of a second. 1969-12-31T23:59:59Z gives d-978307201, the same as
    // the script's -11324 days times 86400 plus 86399 seconds.
    case Value::Kind::Date: return QStringLiteral("d") + QString::number(qint64(v.toDate()->seconds));
    case Value::Kind::Array: {
        QStringList parts;
        for (const Value& e : v.toArray())
            parts << canonical(e);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case Value::Kind::Dict: {
        QStringList parts;
        for (const auto& [k, e] : v.toDict())
            parts << QStringLiteral("s") + hex(k.toUtf8()) + QLatin1Char(':') + canonical(e);
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    default: return QStringLiteral("?");
    }
}

// What Python's plistlib reads from each document: its value in the notation of canonical(),
// or "!" and the exception's name. Empty when the system's python is missing.
QStringList readByPlistlib(const QList<QByteArray>& documents)
{
    // The order of the checks matters: Python's bool is a kind of int, so it must be asked about
    // first or true would come out as an integer. None has a letter of its own, so an empty plist
    // element counts as read and not as refused. Each document has its own try, so one refusal
    // does not end the batch.
    static const QString script = QStringLiteral(
        "import sys,json,plistlib,base64,struct,datetime\n"
        "def c(v):\n"
        "  if isinstance(v,bool): return 't' if v else 'f'\n"
        "  if isinstance(v,int): return 'i'+str(v)\n"
        "  if isinstance(v,float): return 'r'+struct.pack('>d',v).hex()\n"
        "  if isinstance(v,str): return 's'+v.encode('utf-8','surrogatepass').hex()\n"
        "  if isinstance(v,bytes): return 'x'+v.hex()\n"
        "  if isinstance(v,datetime.datetime):\n"
        "    d=v-datetime.datetime(2001,1,1); return 'd'+str(d.days*86400+d.seconds)\n"
        "  if isinstance(v,list): return '['+','.join(c(e) for e in v)+']'\n"
        "  if isinstance(v,dict): return '{'+','.join(c(k)+':'+c(e) for k,e in v.items())+'}'\n"
        "  if v is None: return 'n'\n"
        "  return '?'\n"
        "out=[]\n"
        "for d in json.load(sys.stdin):\n"
        "  try: out.append(c(plistlib.loads(base64.b64decode(d))))\n"
        "  except Exception as e: out.append('!'+type(e).__name__)\n"
        "print(json.dumps(out))\n");
    QJsonArray in;
    // Base64 turns arbitrary bytes, among them NULs, UTF-16 and broken UTF-8, into text that JSON
    // can hold; the script decodes it before parsing.
    for (const QByteArray& d : documents)
        in.append(QString::fromLatin1(d.toBase64()));
    QByteArray out;
    // One process reads all documents, which matters for the random test with its 3300. A nonzero
    // exit gives an empty list, which the callers take as no Python and skip; since they never
    // send an empty batch, it cannot be mistaken for an answer.
    if (testsupport::runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script}, &out,
                                QJsonDocument(in).toJson(QJsonDocument::Compact)) != 0)
        return {};
    QStringList answers;
    for (const QJsonValue& a : QJsonDocument::fromJson(out).array())
        answers << a.toString();
    return answers;
}

QString ours(const QByteArray& xml)
{
    // Any error becomes a bare exclamation mark, without its reason. On plistlib's side the
    // exception's name follows the mark, so the two refusals are never equal as texts; callers
    // must look for the mark rather than compare.
    const Result<Value> v = readPlist(xml);
    return v ? canonical(*v) : QStringLiteral("!");
}

} // namespace

// A table of forms read by our reader and by plistlib: the same values, or both refusing; and
// the few that plistlib reads and ours refuses on purpose.
TEST(XmlPlistReader, ReadsWhatPlistlibReadsAndRefusesWhatItRefuses)
{
    // OursRefuses holds the forms where the two part on purpose. There is no outcome for a form
    // that only ours reads, so such a form fails whichever outcome it is given.
    enum Outcome { Same, BothRefuse, OursRefuses };
    struct Case {
        QByteArray xml;
        Outcome outcome;
    };
    const auto in = [](const QByteArray& body) { return document(body); };
    const auto utf16 = [](const QString& text, bool bigEndian) {
        QStringEncoder encode(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                              QStringEncoder::Flag::WriteBom);
        // The call gives only a proxy that refers to the encoder. Turning it into a QByteArray
        // here does the encoding while the encoder still exists; a returned proxy would outlive
        // it.
        return QByteArray(encode(text));
    };
    const QString utf16Doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist version=\"1.0\">"
                                            "<dict><key>Kunde</key><string>M\u00fcller \u20ac</string></dict></plist>");
    // Cases with in() carry the full header and DOCTYPE; those written out test a prolog or
    // encoding of their own, or need the DOCTYPE gone. &unknown; stands twice for that reason:
    // without a DTD both readers refuse it, beside one plistlib drops it and only ours refuses. An
    // integer is bounded by 64 signed bits: 9223372036854775807 is read, one more is refused by
    // ours alone. A literal split after a hex escape, as between byte 9F and the letter e, keeps
    // the letter from joining the escape as a further digit.
    const std::vector<Case> cases = {
        // Texts: entities, character references, CDATA, comments, line ends, a leading U+FEFF.
        {in("<array><string>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;</string></array>"), Same},
        {in("<array><string>&#65;&#x42;&#x20AC;&#128512;&#xFEFF;</string></array>"), Same},
        {in("<array><string>&#xFEFF;x</string><string>\xef\xbb\xbfy</string></array>"), Same},
        {in("<array><string><![CDATA[<x> & y]]></string><string>a<![CDATA[]]>b</string></array>"), Same},
        {in("<!-- c --><dict><!-- d --><key>a<!-- k -->b</key><string>a<!-- c -->b</string></dict>"), Same},
        {in("<array><string> padded\ttext\r\n a\rb </string><string/><string></string></array>"), Same},
        {in("<array><string>Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80</string></array>"), Same},
        {in("<dict><key></key><string>empty key</string><key>b</key><key>c</key></dict>"), BothRefuse},
        {in("<dict><key/><string>empty key</string></dict>"), Same},
        {"<plist><array><string>&unknown;</string></array></plist>", BothRefuse},
        {in("<array><string>&unknown;</string></array>"), OursRefuses}, // expat drops it beside a DTD
        {in("<array><string>&amp</string></array>"), BothRefuse},
        {in("<array><string>M\xfcller</string></array>"), BothRefuse},
        {in("<array><string>a\x01</string></array>"), BothRefuse},
        {"<plist><array><string>a\0b</string></array></plist>" + QByteArray(1, '\0'), BothRefuse},
        // Prologs: DOCTYPE, processing instructions, none at all; what plistlib does not take for XML.
        {"<plist><dict><key>a</key><integer>1</integer></dict></plist>", Same},
        {"<?xml version=\"1.0\"?>\n<?app hint?><plist><dict><?in x?><key>a</key><true/></dict></plist><!-- end -->",
         Same},
        {"<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>", BothRefuse},
        {"<!-- first --><plist><dict/></plist>", BothRefuse},
        {" <?xml version=\"1.0\"?><plist><dict/></plist>", BothRefuse},
        {"<?xml version=\"1.0\"?><plist><dict/></plist>trailing", BothRefuse},
        {"<?xml version=\"1.0\"?><plist><dict/></plist><plist><array/></plist>", BothRefuse},
        // Encodings: a byte order mark, UTF-16 both ways, Latin-1 declared.
        {"\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist><string>\xc3\xa4</string></plist>", Same},
        {utf16(utf16Doc, false), Same},
        {utf16(utf16Doc, true), Same},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>M\xfcller \xa7 1</string></plist>", Same},
        {QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(QStringLiteral("<?xml version=\"1.0\"?><plist><dict/></plist>"))),
         BothRefuse}, // UTF-16 without its byte order mark
        // Integers.
        {in("<array><integer>0</integer><integer>-0</integer><integer>+1</integer><integer>007</integer>"
            "<integer> 12 </integer><integer>\n-7\t</integer><integer>0x1F</integer><integer>0XfF</integer>"
            "<integer>2147483648</integer><integer>-2147483649</integer></array>"),
         Same},
        {in("<array><integer>9223372036854775807</integer><integer>-9223372036854775808</integer></array>"), Same},
        {in("<array><integer>9223372036854775808</integer></array>"), OursRefuses},
        {in("<array><integer>-9223372036854775809</integer></array>"), OursRefuses},
        {in("<array><integer>18446744073709551615</integer></array>"), OursRefuses},
        {in("<array><integer>0x8000000000000000</integer></array>"), OursRefuses},
        {in("<array><integer>1_000</integer></array>"), OursRefuses},
        {in("<array><integer>\xd9\xa1\xd9\xa2</integer></array>"), OursRefuses}, // Arabic-Indic digits
        {in("<array><integer>\xc2\xa0" "12</integer></array>"), OursRefuses},    // a no-break space
        {in("<array><integer></integer></array>"), BothRefuse},
        {in("<array><integer>-</integer></array>"), BothRefuse},
        {in("<array><integer>1.5</integer></array>"), BothRefuse},
        {in("<array><integer>0x</integer></array>"), BothRefuse},
        {in("<array><integer>- 1</integer></array>"), BothRefuse},
        {in("<array><integer> 0x10</integer></array>"), BothRefuse},
        // Reals.
        {in("<array><real>0.19</real><real>-50.25</real><real>1e2</real><real>.5</real><real>5.</real><real>-0</real>"
            "<real>+1</real><real>1E-3</real><real> 1.5 </real><real>119</real><real>1.7976931348623157e308</real>"
            "<real>0.1000000000000000055511151231257827</real><real>4.9e-324</real><real>-.5e+3</real></array>"),
         Same},
        {in("<array><real>nan</real><real>-inf</real><real>Infinity</real><real>+INF</real></array>"), Same},
        {in("<array><real>119,50</real></array>"), BothRefuse},
        {in("<array><real>-50,25</real></array>"), BothRefuse},
        {in("<array><real></real></array>"), BothRefuse},
        {in("<array><real>1e</real></array>"), BothRefuse},
        {in("<array><real>.</real></array>"), BothRefuse},
        {in("<array><real>1.5.2</real></array>"), BothRefuse},
        {in("<array><real>0x10</real></array>"), BothRefuse},
        // Reals beyond a double: too small ones are zeros of their sign (or the smallest
        // denormal they round to), however the text puts them; too large ones are refused.
        {in("<array><real>1e-400</real><real>-1e-400</real><real>2e-324</real><real>3e-324</real>"
            "<real>2.4703282292062327e-324</real><real>1e-99999999999999999999</real><real>0.0e-999</real>"
            "<real>0." + QByteArray(340, '0') + "1e5</real><real>-.000001e-320</real></array>"),
         Same},
        {in("<array><real>1e400</real></array>"), OursRefuses},  // plistlib: infinity
        {in("<array><real>-1e400</real></array>"), OursRefuses},
        {in("<array><real>1" + QByteArray(320, '0') + "e-5</real></array>"), OursRefuses},
        {in("<array><real>1e99999999999999999999</real></array>"), OursRefuses},
        {in("<array><real>1_0.5</real></array>"), OursRefuses},
        {in("<array><real>\xd9\xa1.5</real></array>"), OursRefuses},
        // Dates.
        {in("<array><date>2026-03-31T23:30:00Z</date><date>1000-01-01T00:00:00Z</date>"
            "<date>9999-12-31T23:59:59Z</date><date>2000-02-29T12:00:00Z</date><date>1969-12-31T23:59:59Z</date></array>"),
         Same},
        {in("<array><date>2026Z</date></array>"), BothRefuse},
        {in("<array><date>2026-03Z</date></array>"), BothRefuse},
        {in("<array><date>2026-03-31Z</date><date>2026-03-31T10Z</date>"
            "<date>2026-03-31T10:20Z</date><date>2026-03-31T10:20:30Z\n</date></array>"),
         Same},
        {in("<array><date>2026-03-31T23:30:00+02:00</date></array>"), BothRefuse},
        {in("<array><date>2026-03-31T23:30:00</date></array>"), BothRefuse},
        {in("<array><date>2015-02-30T00:00:00Z</date></array>"), BothRefuse},
        {in("<array><date>2015-06-15T24:00:00Z</date></array>"), BothRefuse},
        {in("<array><date>2015-06-15T10:60:00Z</date></array>"), BothRefuse},
        {in("<array><date>10000-01-01T00:00:00Z</date></array>"), BothRefuse},
        {in("<array><date>0000-01-01T00:00:00Z</date></array>"), BothRefuse},
        {in("<array><date> 2015-06-15T10:00:00Z</date></array>"), BothRefuse},
        {in("<array><date>2015-06-15 10:00:00Z</date></array>"), BothRefuse},
        {in("<array><date>0999-12-31T23:59:59Z</date></array>"), OursRefuses},
        {in("<array><date>2015-06-15T10:00:00Zjunk</date></array>"), OursRefuses},
        // Booleans, data, containers.
        {in("<array><true/><false/><true></true><false> </false></array>"), Same},
        {in("<array><data>\n\tAAEC\n\tAwQ=\n</data><data></data><data>/w==</data></array>"), Same},
        {in("<array><data>AAE</data></array>"), BothRefuse},
        {in("<dict><key>list</key><array/><key>map</key><dict/><key>a</key><array></array><key>d</key><dict></dict>"
            "<key>n</key><array><array><dict><key>x</key><array/></dict></array></array></dict>"),
         Same},
        {in("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer><key>a</key><integer>3</integer>"
            "</dict>"),
         Same}, // a key twice: its first place, its last value
        {in("<dict><key>CF$UID</key><integer>3</integer></dict>"), Same},
        {in("<dict attr=\"1\"><key>a</key><integer>1</integer></dict >"), Same},
        {in("<string>root text</string>"), Same},
        {in("<array><key>k</key></array>"), BothRefuse},
        {in("<dict><string>no key</string></dict>"), BothRefuse},
        {in("<dict><key>a</key></dict>"), BothRefuse},
        {in("<array><string>x</string></dict>"), BothRefuse},
        {in("<array><string>x</string>"), BothRefuse},
        {in("<array><unknown/></array>"), OursRefuses},
        {in("<dict><key>a</key><true>yes</true></dict>"), OursRefuses},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"></plist>", OursRefuses}, // plistlib: None
        {in("<array><string>x</string></array><array/>"), OursRefuses},           // plistlib: the last
    };
    QList<QByteArray> documents;
    for (const Case& c : cases)
        documents << c.xml;
    const QStringList plistlib = readByPlistlib(documents);
    if (plistlib.isEmpty())
        GTEST_SKIP() << "no system python";
    ASSERT_EQ(plistlib.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QString theirs = plistlib[qsizetype(i)];
        const QString mine = ours(c.xml);
        SCOPED_TRACE(shown(c.xml));
        // The exact texts are compared only where both must read; plistlib's refusal is recognised
        // by its first character because the exception's name follows.
        switch (c.outcome) {
        case Same:
            EXPECT_FALSE(theirs.startsWith(u'!')) << "plistlib: " << theirs.toStdString();
            EXPECT_EQ(mine, theirs);
            break;
        case BothRefuse:
            EXPECT_TRUE(theirs.startsWith(u'!')) << "plistlib reads " << theirs.toStdString();
            EXPECT_EQ(mine, QStringLiteral("!"));
            break;
        case OursRefuses:
            EXPECT_FALSE(theirs.startsWith(u'!')) << "plistlib: " << theirs.toStdString();
            EXPECT_EQ(mine, QStringLiteral("!"));
            break;
        }
    }
}

// The numbers and dates that were read wrongly once, with the values they must have or refused.
TEST(XmlPlistReader, NumbersAndDatesAreReadExactlyOrRefused)
{
    // Wraps the leaf in an array and hands back its first element as a copy, so the result does
    // not depend on the document read here, which ends with the call. A refusal is passed on with
    // its error. at(0) needs an element, so a leaf that is read has to yield one.
    const auto first = [](const char* leaf) -> Result<Value> {
        const Result<Value> v = readPlist(document(QByteArray("<array>") + leaf + "</array>"));
        if (!v)
            return v;
        return v->toArray().at(0);
    };
    for (const char* refused :
         {"<real>119,50</real>", "<real>-50,25</real>", "<real></real>", "<integer></integer>", "<integer>-</integer>",
          "<integer>1.5</integer>", "<real>1e</real>", "<integer>18446744073709551615</integer>",
          "<integer>9223372036854775808</integer>", "<date>2026-03-31T23:30:00+02:00</date>",
          "<date>2026-02-30T00:00:00Z</date>", "<date>2026-03-31T24:00:00Z</date>", "<date>10000-01-01T00:00:00Z</date>",
          "<date>0999-12-31T00:00:00Z</date>", "<real>1e400</real>", "<real>-1.8e308</real>"}) {
        const Result<Value> v = first(refused);
        EXPECT_FALSE(v) << refused;
        if (!v) {
            EXPECT_TRUE(v.error().startsWith(QStringLiteral("The property list cannot be read: "))) << refused;
        }
    }
    EXPECT_EQ(first("<real>119.50</real>")->toDouble(), 119.5);
    // Too small for a double: a zero of its sign, as plistlib reads it.
    for (const auto& [tiny, negative] : {std::pair{"<real>1e-400</real>", false}, std::pair{"<real>-1e-400</real>", true},
                                         std::pair{"<real>0.00001e-320</real>", false}}) {
        const Result<Value> v = first(tiny);
        ASSERT_TRUE(v) << tiny << ": " << v.error().toStdString();
        EXPECT_EQ(v->toDouble(), 0.0) << tiny;
        // -0.0 equals 0.0, so the line above passes for either sign and signbit has to tell them
        // apart. 0.00001e-320 is 1e-325, below half of the smallest double of about 4.9e-324, and
        // so rounds to zero although its exponent alone is within reach.
        EXPECT_EQ(std::signbit(v->toDouble()), negative) << tiny;
    }
    // The negative range reaches one further than the positive, so a reader that took the digits
    // as a positive qint64 and negated afterwards would overflow here.
    EXPECT_EQ(first("<integer>-9223372036854775808</integer>")->toInt64(), std::numeric_limits<qint64>::min());
    // 2026-03-31T23:30:00Z, the last half hour of the first quarter in UTC.
    EXPECT_EQ(first("<date>2026-03-31T23:30:00Z</date>")->toDate()->unixSeconds(), 1774999800.0);
}

// What QXmlStreamReader lets through but no XML document holds is refused, with the reason:
// names of attributes and of the document type that are no XML names, characters XML lacks in
// the document type declaration, and a document type declaration anywhere but in the prolog
// (where a key would read "a" and "b" around it as "ab"). Beside each, the sound form is read.
TEST(XmlPlistReader, WhatIsNotXmlIsRefusedWhereverTheStreamReaderLetsItThrough)
{
    // Every document below starts with this declaration, so plistlib takes it for XML and refuses
    // it for what stands further in, not because of how the file begins.
    const QByteArray xmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray doctype = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n";
    const QByteArray keyAB = "<dict><key>ab</key><true/></dict>";
    // Each sound form stays close to its refused one, for instance ver-sion beside ver@sion, and
    // all of them hold the same dictionary. A reader that refused every attribute or every DOCTYPE
    // would therefore fail on the sound side.
    const struct {
        const char* what;
        QByteArray refused;
        const char* reason;
        QByteArray sound;
    } cases[] = {
        {"a control character in an attribute name", xmlDecl + "<plist versi\x03n=\"1.0\">" + keyAB + "</plist>",
         "an attribute name is not an XML name", xmlDecl + "<plist version=\"1.0\">" + keyAB + "</plist>"},
        {"a control character in the attribute name of a value",
         xmlDecl + "<plist><dict><key a\x01z=\"1\">ab</key><true/></dict></plist>", "an attribute name is not an XML name",
         xmlDecl + "<plist><dict><key a\xc3\xa9z=\"1\">ab</key><true/></dict></plist>"},
        {"U+FFFE in an attribute name", xmlDecl + "<plist ver\xef\xbf\xbesion=\"1.0\">" + keyAB + "</plist>",
         "an attribute name is not an XML name", xmlDecl + "<plist ver\xc3\xa4sion=\"1.0\">" + keyAB + "</plist>"},
        {"a character no name holds in an attribute name", xmlDecl + "<plist ver@sion=\"1.0\">" + keyAB + "</plist>",
         "an attribute name is not an XML name", xmlDecl + "<plist ver-sion=\"1.0\">" + keyAB + "</plist>"},
        {"a control character in the document type's name", xmlDecl + "<!DOCTYPE pl\x03ist>\n<plist>" + keyAB + "</plist>",
         "the document type declaration is not well-formed", xmlDecl + "<!DOCTYPE plist>\n<plist>" + keyAB + "</plist>"},
        {"a control character ending the document type's name",
         xmlDecl + "<!DOCTYPE plist\x0c>\n<plist>" + keyAB + "</plist>", "the document type declaration is not well-formed",
         xmlDecl + "<!DOCTYPE plist >\n<plist>" + keyAB + "</plist>"},
        {"a character no name holds in the document type's name",
         xmlDecl + "<!DOCTYPE pl@ist>\n<plist>" + keyAB + "</plist>", "the document type declaration is not well-formed",
         xmlDecl + "<!DOCTYPE pl.ist>\n<plist>" + keyAB + "</plist>"},
        {"a control character in a declaration of the document type",
         xmlDecl + "<!DOCTYPE plist [<!ELEMENT plist\x03 ANY>]>\n<plist>" + keyAB + "</plist>",
         "the document type declaration is not well-formed",
         xmlDecl + "<!DOCTYPE plist [<!ELEMENT plist ANY>]>\n<plist>" + keyAB + "</plist>"},
        {"a document type declaration inside a key",
         xmlDecl + "<plist><dict><key>a<!DOCTYPE plist PUBLIC \"x\" \"y\">b</key><true/></dict></plist>",
         "a document type declaration outside the prolog",
         xmlDecl + "<!DOCTYPE plist PUBLIC \"x\" \"y\"><plist><dict><key>a<!-- c -->b</key><true/></dict></plist>"},
        {"a document type declaration inside the root", xmlDecl + "<plist><!DOCTYPE plist>" + keyAB + "</plist>",
         "a document type declaration outside the prolog", xmlDecl + "<!DOCTYPE plist><plist>" + keyAB + "</plist>"},
        {"a document type declaration after the root", xmlDecl + "<plist>" + keyAB + "</plist><!DOCTYPE plist>",
         "a document type declaration outside the prolog", xmlDecl + "<plist>" + keyAB + "</plist><!-- c -->"},
        {"a second document type declaration", xmlDecl + doctype + doctype + "<plist>" + keyAB + "</plist>",
         "a document type declaration outside the prolog", xmlDecl + "<!-- c -->" + doctype + "<?pi?><plist>" + keyAB + "</plist>"},
    };
    // A key with a comment between a and b reads as ab too, so one value serves for every sound
    // form.
    const Value expected = Value::dict(Dict{{QStringLiteral("ab"), Value::boolean(true)}});
    QList<QByteArray> refusedDocuments;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refusedDocuments << c.refused;
        const Result<Value> refused = readPlist(c.refused);
        EXPECT_FALSE(refused) << "read as " << (refused ? canonical(*refused).toStdString() : std::string());
        if (!refused) {
            EXPECT_TRUE(refused.error().startsWith(QStringLiteral("The property list cannot be read: ") +
                                                   QString::fromUtf8(c.reason)))
                << refused.error().toStdString();
        }
        const Result<Value> sound = readPlist(c.sound);
        ASSERT_TRUE(sound) << sound.error().toStdString();
        EXPECT_TRUE(same(*sound, expected));
    }
    // Python's plistlib (expat) refuses every one of them too.
    const QStringList plistlib = readByPlistlib(refusedDocuments);
    if (plistlib.isEmpty())
        GTEST_SKIP() << "no system python";
    ASSERT_EQ(plistlib.size(), refusedDocuments.size());
    for (qsizetype i = 0; i < plistlib.size(); ++i)
        EXPECT_TRUE(plistlib[i].startsWith(u'!')) << cases[i].what << ": plistlib reads " << plistlib[i].toStdString();
}

// A file nested deeper than the limit is refused without recursion, closed or not; one at the
// limit is read.
TEST(XmlPlistReader, DeepDocumentsAreRefusedWithoutRecursion)
{
    const auto nested = [](int depth, bool closed) {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
        xml += QByteArray("<array>").repeated(depth);
        if (closed)
            xml += QByteArray("</array>").repeated(depth) + "</plist>";
        return xml;
    };
    for (bool closed : {true, false}) {
        // 200000 levels would be likely to exhaust the stack of a reader that called itself for
        // each level.
        const Result<Value> deep = readPlist(nested(200000, closed));
        ASSERT_FALSE(deep);
        // Even the unclosed document must be refused for its depth, so the check has to come while
        // the start tags are read, before the missing end is noticed. The number is spelled out
        // here, while the checks below follow kMaxXmlPlistDepth.
        EXPECT_TRUE(deep.error().contains(QStringLiteral("nested more than 512 levels deep"))) << deep.error().toStdString();
    }
    const Result<Value> limit = readPlist(nested(kMaxXmlPlistDepth, true));
    ASSERT_TRUE(limit) << limit.error().toStdString();
    int depth = 0;
    // Walks down the first elements and counts the arrays. For two nested arrays the outer makes
    // 1, the step goes to the inner, which makes 2 and, being empty, breaks. The break comes
    // before the step, so v is not null when the condition is tested.
    for (const Value* v = &*limit; v->isArray(); v = v->toArray().isEmpty() ? nullptr : &v->toArray().at(0)) {
        ++depth;
        if (v->toArray().isEmpty())
            break;
    }
    EXPECT_EQ(depth, kMaxXmlPlistDepth);
    EXPECT_FALSE(readPlist(nested(kMaxXmlPlistDepth + 1, true)));
}

// A dictionary of many keys is read in time linear in its keys, a key given twice among them
// keeping its first place and its last value.
TEST(XmlPlistReader, ManyKeysAndAKeyGivenTwice)
{
    QByteArray body = "<dict>";
    for (int i = 0; i < 60000; ++i)
        body += "<key>k" + QByteArray::number(i) + "</key><integer>" + QByteArray::number(i) + "</integer>";
    // k7 also changes from an integer to a text, so the later entry has to replace the value as a
    // whole. One repeated key lies near the front and one far back, both well before the place
    // where they come again.
    body += "<key>k7</key><string>again</string><key>k40000</key><string>later</string></dict>";
    const Result<Value> v = readPlist(document(body));
    ASSERT_TRUE(v) << v.error().toStdString();
    const Dict& d = v->toDict();
    ASSERT_EQ(d.size(), 60000);
    // Index 7 counts from 0, where k7 came first; had the repeat moved it to the end, k8 would
    // stand here.
    EXPECT_EQ(d.keys().at(7), QStringLiteral("k7"));
    EXPECT_EQ(d.value(QStringLiteral("k7")).toString(), QStringLiteral("again"));
    EXPECT_EQ(d.value(QStringLiteral("k40000")).toString(), QStringLiteral("later"));
    EXPECT_EQ(d.value(QStringLiteral("k59999")).toInt64(), 59999);
}

// Whatever the program writes (through libplist) reads back with the same values: every kind
// of value, and texts of every sort.
TEST(XmlPlistReader, WhatTheProgramWritesReadsBackTheSame)
{
    // The values sit at edges: both ends of the 64-bit range, the smallest and largest double, the
    // earliest date and the last second before kDateEndSeconds. A parser turns a raw CR into LF,
    // so the text under lines comes back the same only if the writer puts each CR in another form.
    // The data starts with a zero byte, so its length of 10 is given; without it the literal would
    // end at once.
    const Value all = Value::dict(Dict{
        {QStringLiteral("text"), Value::string(QStringLiteral("a & b <c> \"d\" 'e' M\u00fcller \u20ac \U0001F600 \t\n end "))},
        {QStringLiteral("lines"), Value::string(QStringLiteral("Musterstr. 1\r\n12345 Musterstadt\rZeile\n"))},
        {QStringLiteral("empty"), Value::string(QString())},
        {QStringLiteral("bom"), Value::string(QStringLiteral("\uFEFFx"))},
        {QStringLiteral("int"), Value::int32(-7)},
        {QStringLiteral("big"), Value::int64(std::numeric_limits<qint64>::max())},
        {QStringLiteral("small"), Value::int64(std::numeric_limits<qint64>::min())},
        {QStringLiteral("real"), Value::real(0.19)},
        {QStringLiteral("tiny"), Value::real(4.9e-324)},
        {QStringLiteral("huge"), Value::real(1.7976931348623157e308)},
        {QStringLiteral("yes"), Value::boolean(true)},
        {QStringLiteral("no"), Value::boolean(false)},
        {QStringLiteral("date"), Value::date(Date{796606200})},
        {QStringLiteral("early"), Value::date(Date{kEarliestDateSeconds})},
        {QStringLiteral("late"), Value::date(Date{kDateEndSeconds - 1})},
        {QStringLiteral("data"), Value::data(QByteArray("\x00\x01\xff binary", 10))},
        {QStringLiteral("list"), Value::array({Value::string(QStringLiteral("x")), Value::array(Array()), Value::dict(Dict())})},
        {QString(), Value::string(QStringLiteral("empty key"))},
    });
    const QByteArray xml = writeXmlPlist(all);
    const Result<Value> back = readPlist(xml);
    ASSERT_TRUE(back) << back.error().toStdString() << "\n" << shown(xml);
    // canonical() gives Int32 and Int64 the same letter and a null text the same as an empty one,
    // so this comparison asks for equal values, not for equal integer kinds.
    EXPECT_EQ(canonical(*back).toStdString(), canonical(all).toStdString());
}

namespace {

// A random document of the plain form: nested containers, texts with entities and
// characters of every length of UTF-8, integers and reals across their ranges, dates.
class Generator {
public:
    // With a given standard library the seed alone decides the document, so a failing index in the
    // random test leads back to its seed: index i belongs to seed i / 11 + 1.
    explicit Generator(unsigned seed) : m_random(seed) {}

    QByteArray document()
    {
        QByteArray body;
        container(body, 0);
        // The leading :: picks the free function; the member of the same name takes no argument
        // and would hide it.
        return ::document(body);
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QByteArray text()
    {
        // Entities are single pieces, and a bare ampersand or opening angle bracket is not among
        // them, so any row of pieces is sound text. The bytes of a longer UTF-8 character also
        // stay together. Raw tabs, CR and LF are included, so the handling of white space and line
        // ends is compared too.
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
            // The shift spreads the sizes: without it nearly all numbers would have 17 or 18
            // digits. The top, just under 10^18, is below 2^60, so a shift by 59 leaves 0 or 1.
            // Changing the sign cannot overflow.
            const qint64 magnitude = std::uniform_int_distribution<qint64>(0, 999999999999999999LL)(m_random) >> below(60);
            return "<integer>" + QByteArray::number(below(2) ? -magnitude : magnitude) + "</integer>";
        }
        case 3: {
            // Random bits reach all exponents evenly, which a uniform draw of values would not.
            // They also make infinities, NaNs and values near the ends of the range; those are
            // replaced by 0.5, and the fixed table covers such values. Zero is let through.
            quint64 bits = std::uniform_int_distribution<quint64>()(m_random);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            if (!std::isfinite(d) || (d != 0 && std::fabs(d) < 1e-300) || std::fabs(d) > 1e300)
                d = 0.5;
            return "<real>" + QByteArray::number(d, 'g', 17) + "</real>";
        }
        // Plain decimals, from -1000000 up to 999999 before the point. The second number has no
        // leading zero: 5 gives .5 and 50 gives .50.
        case 4: return "<real>" + QByteArray::number(below(2000000) - 1000000) + "." + QByteArray::number(below(100)) +
                       "</real>";
        case 5: {
            // The bounds fall in the years 1019 and 9892, inside the years 1000 to 9999 that both
            // readers accept. In UTC the ISO form ends in Z, which both demand.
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
            // The number makes the keys of one dictionary differ: with at most seven entries it is
            // a single digit, so k1 followed by a text beginning with 0 cannot meet a k10.
            // Dropping the ampersand leaves amp; and the like as plain characters.
            if (dict)
                out += "<key>k" + QByteArray::number(i) + text().replace("&", "") + "</key>";
            // About one entry in four is a container until depth 4, where only leaves follow, so
            // the recursion ends after five levels with the root.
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

// Random documents read as plistlib reads them, and every mangled copy of them that ours still
// reads, plistlib reads the same.
TEST(XmlPlistReader, RandomDocumentsAndTheirManglingsReadAsPlistlibDoes)
{
    std::mt19937 random(20240611);
    static const char mangles[] = "<>/&;\"' \t\r\n0-.eE+xZT:a!?[]";
    QList<QByteArray> documents;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const QByteArray xml = Generator(seed).document();
        documents << xml;
        for (int m = 0; m < 10; ++m) {
            QByteArray mangled = xml;
            for (int times = 1 + int(random() % 3); times > 0; --times) {
                // Drawn anew for each edit, as the length changes. The header alone is far longer
                // than the nine bytes three edits can take away, so the range is not empty.
                const int at = std::uniform_int_distribution<int>(0, int(mangled.size()) - 1)(random);
                switch (random() % 3) {
                case 0: mangled.remove(at, 1 + int(random() % 3)); break;
                case 1: mangled.insert(at, mangles[random() % (sizeof mangles - 1)]); break;
                default: mangled[at] = mangles[random() % (sizeof mangles - 1)]; break;
                }
            }
            documents << mangled;
        }
    }
    const QStringList plistlib = readByPlistlib(documents);
    if (plistlib.isEmpty())
        GTEST_SKIP() << "no system python";
    ASSERT_EQ(plistlib.size(), documents.size());
    int read = 0;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const QString mine = ours(documents[i]);
        // An unmangled document is read; a mangled one that ours reads, plistlib reads the same.
        if (i % 11 == 0 || mine != QStringLiteral("!")) {
            // Each seed gave one original and ten mangled copies, so the originals are at 0, 11,
            // 22 and so on. If ours refuses an original, its bare ! cannot equal plistlib's
            // answer, which is a value or a ! with a name, and the check fails. Mangled copies
            // that ours refuses are not compared, so stricter reading passes.
            EXPECT_EQ(mine, plistlib[i]) << shown(documents[i]);
        }
        read += mine != QStringLiteral("!");
    }
    // The originals alone make 300, so at least one mangled copy has to be read too; otherwise no
    // mangled copy would have been compared at all.
    EXPECT_GT(read, 300);
}

// A file of many megabytes is read from its map, its pages given back on the way, with the
// values read from the bytes in memory.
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
    const Result<Value> fromMemory = readXmlPlist(xml, [&calls] { ++calls; });
    ASSERT_TRUE(fromMemory) << fromMemory.error().toStdString();
    EXPECT_GE(calls, 1);
    // same() keeps Int32 apart, so a small integer such as count must come back as Int32, not
    // merely as an equal number.
    EXPECT_TRUE(same(*fromMemory, Value::array(invoices)));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Rechnungen.plist"));
    ASSERT_TRUE(testsupport::writeFile(path, xml));
    const Result<Value> read = readPlistFile(path);
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_TRUE(same(*read, *fromMemory));

    // An error near the end names the file and the line.
    QByteArray broken = xml;
    // Puts an x before the last invoice's amount, 119.5 + 39999 = 40118.5, so the text is no
    // number anymore. It stands near the end, so the line must still be known after most of the
    // file has been passed.
    broken.replace(broken.lastIndexOf("<real>"), 6, "<real>x");
    ASSERT_TRUE(testsupport::writeFile(path, broken));
    const Result<Value> refused = readPlistFile(path);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().startsWith(QStringLiteral("\"%1\": The property list cannot be read: ").arg(path)))
        << refused.error().toStdString();
    EXPECT_TRUE(refused.error().contains(QStringLiteral("(line "))) << refused.error().toStdString();
}

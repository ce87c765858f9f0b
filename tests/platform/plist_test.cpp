#include "platform/bplist.h"
#include "platform/plist.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

using namespace selvano;

namespace {
Value sample(double when = 446904000.5)
{
    Dict inner{{QStringLiteral("uml"), Value::string(QStringLiteral("Grüße €"))}, {QStringLiteral("n"), Value::int32(-5)}};
    Array arr{Value::int64(-9000000000LL), Value::real(0.1), Value::boolean(true), Value::data(QByteArray("\x00\x01\xff", 3)),
              Value::date(Date{when})};
    return Value::dict(Dict{{QStringLiteral("text"), Value::string(QStringLiteral("plain"))},
                            {QStringLiteral("inner"), Value::dict(inner)},
                            {QStringLiteral("list"), Value::array(arr)},
                            {QStringLiteral("big"), Value::int64(3000000000LL)},
                            {QStringLiteral("empty"), Value::string(QString())}});
}
} // namespace

TEST(Plist, XmlRoundTripKeepsTypesAndNegativeIntegers)
{
    // XML dates hold whole seconds.
    const QByteArray xml = writeXmlPlist(sample(446904000.0));
    auto back = readPlist(xml);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(*back, sample(446904000.0));
}

TEST(Plist, BinaryRoundTripKeepsTypes)
{
    const QByteArray bin = writeBinaryPlist(sample());
    EXPECT_TRUE(isBinaryPlist(bin));
    auto back = readPlist(bin);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(*back, sample());
}

TEST(Plist, LongStringsAndManyObjectsRoundTrip)
{
    Array many;
    for (int i = 0; i < 70000; ++i)
        many.append(Value::string(QStringLiteral("s%1").arg(i)));
    many.append(Value::string(QString(300, QChar(0x20AC))));
    const Value v = Value::array(many);
    auto back = readBinaryPlist(writeBinaryPlist(v));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(*back, v);
}

TEST(Plist, HostileInputGivesAnErrorNotACrash)
{
    const QByteArray good = writeBinaryPlist(sample());
    std::vector<QByteArray> bad = {QByteArray(), QByteArray("bplist00"), QByteArray("<plist><dict><key>a</key>"),
                                   QByteArray("garbage that is not a plist"), good.left(good.size() / 2)};
    // Every single-byte corruption of the trailer and a sweep of the body must be handled.
    for (int i = 0; i < good.size(); ++i) {
        QByteArray b = good;
        b[i] = char(b[i] ^ 0xff);
        bad.push_back(b);
    }
    for (const auto& b : bad) {
        auto r = readPlist(b);
        if (!r.ok()) {
            EXPECT_FALSE(r.error().isEmpty());
        }
    }
    // A container that contains itself.
    QByteArray loop("bplist00");
    loop.append(char(0xa1)).append(char(0x00)); // array of one element: itself (object 0)
    const int table = loop.size();
    loop.append(char(8));
    loop.append(QByteArray(6, '\0')).append(char(1)).append(char(1));
    for (quint64 v : {quint64(1), quint64(0), quint64(table)})
        for (int i = 7; i >= 0; --i)
            loop.append(char((v >> (8 * i)) & 0xff));
    auto r = readPlist(loop);
    EXPECT_FALSE(r.ok());
}

namespace {
QByteArray xmlDocument(const QByteArray& body)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") + body +
           QByteArrayLiteral("</plist>\n");
}
} // namespace

// A NUL inside a text or key stopped the program on an assertion of libplist;
// such files and texts that are not UTF-8 are refused with a message.
TEST(Plist, TextsThatNoPropertyListMayHoldAreRefused)
{
    const QByteArray nul(1, '\0');
    const QByteArray refused[] = {
        xmlDocument("<dict><key>prefsCompany</key><string>Muster" + nul + "GmbH</string></dict>"),
        xmlDocument("<dict><key>pre" + nul + "fs</key><string>x</string></dict>"),
        xmlDocument("<array><string>" + nul + "</string></array>"),
        xmlDocument("<string>ab&#0;cd</string>"),
        xmlDocument("<dict><key>a</key><string>M\xfcller</string></dict>"), // Latin-1, not UTF-8
        xmlDocument("<string>\xed\xa0\x80</string>"),                         // a lone surrogate
    };
    for (const QByteArray& bytes : refused) {
        const auto r = readPlist(bytes);
        EXPECT_FALSE(r.ok()) << bytes.toPercentEncoding().toStdString();
        if (!r.ok()) {
            EXPECT_FALSE(r.error().isEmpty());
        }
    }
    const auto fine = readPlist(xmlDocument("<dict><key>a</key><string>M\xc3\xbcller \xe2\x82\xac</string></dict>"));
    ASSERT_TRUE(fine.ok()) << fine.error().toStdString();
    EXPECT_EQ(fine->toDict().value(QStringLiteral("a")).toString(), QStringLiteral("Müller €"));

    // The writer leaves NUL characters out, so its files read back.
    const Value withNul = Value::dict(Dict{{QStringLiteral("k\u0000ey"), Value::string(QStringLiteral("a\u0000b"))}});
    const auto back = readPlist(writeXmlPlist(withNul));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(*back, Value::dict(Dict{{QStringLiteral("key"), Value::string(QStringLiteral("ab"))}}));
}

// Dates were written and read through 32-bit seconds: outside 1932 to 2069 they came back wrong.
TEST(Plist, XmlDatesKeepTheirFullRange)
{
    struct Case {
        QDateTime when;
        const char* text;
    };
    const Case cases[] = {
        {QDateTime(QDate(2015, 6, 15), QTime(10, 0), Qt::UTC), "2015-06-15T10:00:00Z"},
        {QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC), "2100-01-01T00:00:00Z"},
        {QDateTime(QDate(2069, 12, 31), QTime(23, 59, 59), Qt::UTC), "2069-12-31T23:59:59Z"},
        {QDateTime(QDate(2999, 12, 31), QTime(12, 0), Qt::UTC), "2999-12-31T12:00:00Z"},
        {QDateTime(QDate(1931, 3, 1), QTime(8, 30), Qt::UTC), "1931-03-01T08:30:00Z"},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC), "1900-01-01T00:00:00Z"},
    };
    for (const Case& c : cases) {
        const Date date = Date::fromDateTime(c.when);
        const QByteArray xml = writeXmlPlist(Value::date(date));
        EXPECT_TRUE(xml.contains(QByteArray("<date>") + c.text + "</date>")) << c.text << "\n" << xml.toStdString();
        const auto back = readPlist(xml);
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(*back, Value::date(date)) << c.text;
        // A file written elsewhere reads the same.
        const auto read = readPlist(xmlDocument(QByteArray("<date>") + c.text + "</date>"));
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        EXPECT_EQ(read->toDate()->toDateTime().toUTC(), c.when) << c.text;
    }
}

// A German session's C library reads "0,19" as a number and stops "0.19" at the point;
// property lists are files and keep their point, read or written.
TEST(Plist, XmlNumbersKeepTheirPointInAGermanSession)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>rate</key><real>0.19</real><key>gross</key><real>119.50</real>"
                           "<key>cost</key><real>-50.25</real><key>big</key><real>1.5e3</real>"
                           "<key>count</key><integer>12</integer></dict></plist>";
    testsupport::GermanCNumbers german;
    ASSERT_TRUE(german.active()) << testsupport::germanDesktopMissing().toStdString();
    const auto read = readPlist(xml);
    ASSERT_TRUE(read) << read.error().toStdString();
    const Dict d = read->toDict();
    EXPECT_EQ(d.value(QStringLiteral("rate")).toDouble(), 0.19);
    EXPECT_EQ(d.value(QStringLiteral("gross")).toDouble(), 119.5);
    EXPECT_EQ(d.value(QStringLiteral("cost")).toDouble(), -50.25);
    EXPECT_EQ(d.value(QStringLiteral("big")).toDouble(), 1500.0);
    EXPECT_EQ(d.value(QStringLiteral("count")).toInt64(), 12);

    // Written in the same session: a point, and the same numbers back.
    const QByteArray written = writeXmlPlist(*read);
    EXPECT_TRUE(written.contains("<real>0.19")) << written.constData();
    EXPECT_FALSE(written.contains("0,19")) << written.constData();
    const auto again = readPlist(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toDict().value(QStringLiteral("cost")).toDouble(), -50.25);
}

namespace {

// What a file reads as with the list under "items" handed over, the list put back in its place
// (when the root holds one there), beside what it reads as whole.
struct BothReads {
    Result<Value> whole;
    Result<Value> listed;
    int begins = 0;
};

BothReads readBoth(const QByteArray& bytes)
{
    const QString path = testsupport::home() + QStringLiteral("/listed.plist");
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    // The whole read from memory reads as from the file, in less time.
    BothReads r{isBinaryPlist(bytes) ? readPlist(bytes) : readPlistFile(path), Result<Value>::failure(QString())};
    Array elements;
    const PlistListReader list{QStringLiteral("items"),
                               [&] {
                                   elements = Array();
                                   ++r.begins;
                               },
                               [&](Value&& v) { elements.append(std::move(v)); }};
    r.listed = readPlistFile(path, list);
    if (r.listed && r.listed->toDict().value(QStringLiteral("items")).isArray()) {
        EXPECT_TRUE(r.listed->toDict().value(QStringLiteral("items")).toArray().isEmpty());
        Value root = *r.listed;
        root.mutableDict().set(QStringLiteral("items"), Value::array(elements));
        r.listed = std::move(root);
    }
    return r;
}

// Both reads refuse the file, or both give the same values (kinds and key order included).
void expectSameReads(const QByteArray& bytes, const std::string& what)
{
    SCOPED_TRACE(what);
    const BothReads r = readBoth(bytes);
    ASSERT_EQ(r.whole.ok(), r.listed.ok()) << (r.whole ? r.listed.error() : r.whole.error()).toStdString();
    if (r.whole) {
        EXPECT_EQ(*r.whole, *r.listed);
    }
}

Value item(int i)
{
    Dict d{{QStringLiteral("name"), Value::string(QStringLiteral("Zahler %1 – Grüße €").arg(i % 3))},
           {QStringLiteral("amount"), Value::real(-1.25 * i)},
           {QStringLiteral("id"), Value::int64(i)},
           {QStringLiteral("when"), Value::date(Date{4.5e8 + i})}};
    if (i % 2)
        d.set(QStringLiteral("tags"), Value::array({Value::string(QStringLiteral("a")), Value::dict({{QStringLiteral("x"), Value::int32(i)}})}));
    return Value::dict(d);
}

Value listRoot(int items)
{
    Array a;
    for (int i = 0; i < items; ++i)
        a.append(item(i));
    return Value::dict(Dict{{QStringLiteral("before"), Value::array({Value::int32(1), Value::string(QStringLiteral("b"))})},
                            {QStringLiteral("items"), Value::array(a)},
                            {QStringLiteral("after"), Value::dict({{QStringLiteral("items"), Value::array({Value::int32(2)})}})}});
}

} // namespace

// A long list read element by element reads as the whole file does, and the reader refuses
// exactly the files the whole read refuses: every single byte of a binary file set to
// other values (references to each object make cycles and bad references), shared
// containers multiplying, nesting at the limit, and XML with the key given twice.
TEST(Plist, AListHandedOverReadsAsTheWholeFileAndIsRefusedAlike)
{
    for (int n : {0, 1, 5})
        for (bool binary : {false, true})
            expectSameReads(binary ? writeBinaryPlist(listRoot(n)) : writeXmlPlist(listRoot(n)),
                            std::to_string(n) + (binary ? " binary" : " XML"));

    const QByteArray good = writeBinaryPlist(listRoot(3));
    ASSERT_LT(good.size(), 600);
    // A reference set to a container makes a cycle where the container holds the reference;
    // a key set to another text gives the root "items" twice or not at all.
    BinaryPlistView view;
    ASSERT_TRUE(view.open(good).ok);
    std::vector<int> targets;
    for (quint64 i = 0; i < view.count(); ++i)
        if (BinaryPlistView::Object o; view.object(i, o) &&
                                       (o.isContainer() || view.stringEquals(o, QLatin1String("items")) ||
                                        view.stringEquals(o, QLatin1String("before"))))
            targets.push_back(int(i));
    ASSERT_GT(targets.size(), 10u);
    const qsizetype table = qsizetype(BinaryPlistView::bigEndian(reinterpret_cast<const quint8*>(good.constData()) + good.size() - 8, 8));
    int refused = 0;
    for (int i = 8; i < good.size(); ++i) {
        std::vector<int> values = {good.at(i) ^ 0xff, good.at(i) + 1, good.at(i) - 1, int(view.count())};
        if (i < table)
            values.insert(values.end(), targets.begin(), targets.end());
        for (int v : values) {
            QByteArray b = good;
            b[i] = char(v);
            if (b == good)
                continue;
            const BothReads r = readBoth(b);
            ASSERT_EQ(r.whole.ok(), r.listed.ok()) << "byte " << i << " set to " << v;
            if (r.whole) {
                ASSERT_EQ(*r.whole, *r.listed) << "byte " << i << " set to " << v;
            }
            refused += r.whole ? 0 : 1;
        }
    }
    EXPECT_GT(refused, 100);
    for (qsizetype cut : {qsizetype(40), good.size() / 2, good.size() - 33, good.size() - 1})
        expectSameReads(good.left(cut), "cut at " + std::to_string(cut));

    // Containers shared over and over: a few times read alike, too many refused by both.
    for (int fanOut : {3, 40}) {
        BinaryPlistWriter w;
        std::vector<BinaryPlistWriter::Ref> refs(size_t(fanOut), w.addDict({w.addString(QStringLiteral("amount"))}, {w.addDouble(1.5)}));
        for (int level = 0; level < 3; ++level)
            refs.assign(size_t(fanOut), w.addArray(refs));
        const auto items = w.addArray(refs);
        const QByteArray bytes = w.finish(w.addDict({w.addString(QStringLiteral("items"))}, {items}));
        const BothReads r = readBoth(bytes);
        EXPECT_EQ(r.whole.ok(), fanOut == 3) << fanOut;
        EXPECT_EQ(r.listed.ok(), fanOut == 3) << fanOut;
        if (r.whole && r.listed) {
            EXPECT_EQ(*r.whole, *r.listed);
        }
    }
    // Nesting under an element: the root, the list and the element count as levels.
    for (int depth : {505, 509, 510, 511, 600}) {
        Value nested = Value::int32(1);
        for (int i = 0; i < depth; ++i)
            nested = Value::array({nested});
        const Value root = Value::dict(Dict{{QStringLiteral("items"), Value::array({nested})}});
        expectSameReads(writeBinaryPlist(root), "binary nested " + std::to_string(depth));
        expectSameReads(writeXmlPlist(root), "XML nested " + std::to_string(depth));
    }

    const auto xml = [](const char* body) { return xmlDocument(QByteArray("<dict>") + body + "</dict>"); };
    const struct {
        const char* what;
        QByteArray bytes;
        int begins;
    } xmlCases[] = {
        {"list twice", xml("<key>items</key><array><integer>1</integer></array><key>items</key><array><integer>2</integer><string>x</string></array>"), 2},
        {"a text, another key, then a list",
         xml("<key>items</key><string>x</string><key>b</key><integer>1</integer><key>items</key><array><true/></array>"), 1},
        {"list, then a text", xml("<key>items</key><array><integer>1</integer></array><key>items</key><string>x</string>"), 1},
        {"a text, then a list", xml("<key>items</key><string>x</string><key>items</key><array><true/></array>"), 1},
        {"list only deeper", xml("<key>a</key><dict><key>items</key><array><integer>1</integer></array></dict>"), 0},
        {"list in a list", xml("<key>items</key><array><array><integer>1</integer></array><dict/></array>"), 1},
        {"broken after the list", xml("<key>items</key><array><integer>1</integer></array><key>z</key><integer>x</integer>"), 1},
        {"cut after the list", xmlDocument("<dict><key>items</key><array><integer>1</integer></array>"), 1},
        {"root a list", xmlDocument("<array><integer>1</integer></array>"), 0},
    };
    for (const auto& c : xmlCases) {
        expectSameReads(c.bytes, c.what);
        EXPECT_EQ(readBoth(c.bytes).begins, c.begins) << c.what;
    }
}

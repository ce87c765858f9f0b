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

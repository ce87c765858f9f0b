#include "platform/keyedarchive.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

using namespace selvano;

TEST(KeyedArchive, PlainValuesRoundTrip)
{
    const Value v = Value::dict(Dict{{QStringLiteral("a"), Value::float32(16.666664f)},
                                     {QStringLiteral("when"), Value::date(Date{123456.789})},
                                     {QStringLiteral("icon"), Value::image(QStringLiteral("client"))},
                                     {QStringLiteral("neg"), Value::int32(-1)},
                                     {QStringLiteral("list"), Value::array({Value::string(QStringLiteral("x")), Value::boolean(false)})}});
    KeyedArchiver a;
    const auto root = a.encode(v);
    const QByteArray bytes = a.finish(root);
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(bytes).ok);
    auto back = u.decode(u.top());
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(*back, v) << debugString(*back).toStdString();
}

TEST(KeyedArchive, RefusesWhatIsNotAKeyedArchive)
{
    KeyedUnarchiver u;
    EXPECT_FALSE(u.open(QByteArray("hello")).ok);
    EXPECT_FALSE(u.open(writeBinaryPlist(Value::dict(Dict{{QStringLiteral("x"), Value::int32(1)}}))).ok);
    // A uid pointing past the objects.
    KeyedArchiver a;
    const auto root = a.encodeArrayOfUids({1000});
    ASSERT_TRUE(u.open(a.finish(root)).ok);
    EXPECT_FALSE(u.decode(u.top()).ok());
    EXPECT_FALSE(u.arrayElements(u.top()).ok());
}

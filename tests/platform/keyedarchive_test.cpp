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

TEST(KeyedArchive, ObjectsAreReadByClassFieldAndReference)
{
    KeyedArchiver a;
    const auto name = a.encode(Value::string(QStringLiteral("Konto")));
    const auto list = a.encodeArrayOfUids({name, name});
    const auto object = a.addObject(QStringLiteral("Account"), {}, {{QStringLiteral("title"), name}, {QStringLiteral("lines"), list}});
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(object)).ok);
    const auto root = u.top();
    EXPECT_EQ(u.className(root), QStringLiteral("Account"));
    EXPECT_EQ(u.className(u.field(root, QStringLiteral("lines"))), QStringLiteral("NSMutableArray"));
    EXPECT_TRUE(u.isArray(u.field(root, QStringLiteral("lines"))));
    EXPECT_EQ(u.field(root, QStringLiteral("missing")), 0u);
    EXPECT_EQ(u.className(u.field(root, QStringLiteral("title"))), QString()); // a plain text
    auto title = u.reference(root, QStringLiteral("title"));
    ASSERT_TRUE(title.ok());
    EXPECT_EQ(u.decode(*title).value(), Value::string(QStringLiteral("Konto")));
    auto elems = u.arrayElements(u.field(root, QStringLiteral("lines")));
    ASSERT_TRUE(elems.ok());
    EXPECT_EQ(*elems, (std::vector<KeyedUnarchiver::Uid>{*title, *title}));
    // The whole object as a dictionary: its class and fields as references.
    const Dict& fields = u.objectDict(root);
    EXPECT_EQ(fields.keys(), (QStringList{QStringLiteral("$class"), QStringLiteral("title"), QStringLiteral("lines")}));
    EXPECT_EQ(fields.value(QStringLiteral("title")), Value::uid(*title));
    EXPECT_TRUE(u.objectDict(0).isEmpty());
    EXPECT_TRUE(u.objectDict(u.objectCount() + 5).isEmpty());
}

TEST(KeyedArchive, ObjectsSharedWithoutEndGiveAnErrorNotAHang)
{
    // Each list holds the one before four times: read naively, 4^60 elements.
    KeyedArchiver a;
    auto uid = a.encode(Value::string(QStringLiteral("x")));
    for (int i = 0; i < 60; ++i)
        uid = a.encodeArrayOfUids({uid, uid, uid, uid});
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(uid)).ok);
    auto r = u.decode(u.top());
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("too many objects"))) << r.error().toStdString();
}

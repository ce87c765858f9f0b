#include "platform/bplist.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

using namespace selvano;

namespace {
// The size of the references a binary property list uses, from its trailer.
int referenceSize(const QByteArray& bplist)
{
    return int(quint8(bplist.at(bplist.size() - 32 + 7)));
}
} // namespace

TEST(BinaryPlistWriter, EveryReferenceSizeReadsBackAndFinishingTwiceGivesTheSameBytes)
{
    // Files of under 256, under 65536 and more objects use references of 1, 2 and 4 bytes.
    struct Case { int strings; int refSize; };
    for (const Case c : {Case{10, 1}, Case{400, 2}, Case{70000, 4}}) {
        BinaryPlistWriter w;
        std::vector<BinaryPlistWriter::Ref> refs;
        Array expected;
        for (int i = 0; i < c.strings; ++i) {
            const QString s = QStringLiteral("s%1").arg(i);
            refs.push_back(w.addString(s));
            expected.append(Value::string(s));
        }
        // Equal leaves are stored once; the list holds them twice.
        refs.push_back(w.addString(QStringLiteral("s0")));
        expected.append(Value::string(QStringLiteral("s0")));
        EXPECT_EQ(refs.back(), refs.front());
        const auto top = w.addDict({w.addString(QStringLiteral("list")), w.addString(QStringLiteral("n"))},
                                   {w.addArray(refs), w.addInt(-7)});
        const QByteArray finished = w.finish(top);
        EXPECT_EQ(referenceSize(finished), c.refSize) << c.strings;
        EXPECT_EQ(w.finish(top), finished) << c.strings;
        EXPECT_EQ(w.take(top), finished) << c.strings;
        auto back = readBinaryPlist(finished);
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(*back, Value::dict(Dict{{QStringLiteral("list"), Value::array(expected)}, {QStringLiteral("n"), Value::int32(-7)}}));
    }
}

TEST(BinaryPlistWriter, LeavesAreSharedByTheirBytesContainersNever)
{
    BinaryPlistWriter w;
    EXPECT_EQ(w.addFloat(0.0f), w.addFloat(0.0f));
    EXPECT_NE(w.addFloat(0.0f), w.addFloat(-0.0f)); // other bits
    EXPECT_NE(w.addInt(1), w.addBool(true));
    EXPECT_EQ(w.addUid(3), w.addUid(3));
    EXPECT_NE(w.addUid(3), w.addInt(3));
    EXPECT_EQ(w.addString(QStringLiteral("€")), w.addString(QStringLiteral("€")));
    EXPECT_NE(w.addUid(quint64(1) << 40), w.addUid(1));
    EXPECT_EQ(w.addUid(quint64(1) << 40), w.addUid(quint64(1) << 40));
    EXPECT_NE(w.addArray({}), w.addArray({}));
}

TEST(BinaryPlistView, ReadsObjectsWhereTheyLie)
{
    const Value v = Value::dict(Dict{{QStringLiteral("text"), Value::string(QStringLiteral("Grüße"))},
                                     {QStringLiteral("ref"), Value::uid(300)},
                                     {QStringLiteral("list"), Value::array({Value::real(0.5), Value::boolean(false)})}});
    BinaryPlistView view;
    ASSERT_TRUE(view.open(writeBinaryPlist(v)).ok);
    BinaryPlistView::Object top;
    ASSERT_TRUE(view.object(view.top(), top));
    ASSERT_EQ(top.type, BinaryPlistView::Type::Dict);
    ASSERT_EQ(top.count, 3u);
    BinaryPlistView::Object key, value;
    ASSERT_TRUE(view.object(view.ref(top, 0), key));
    EXPECT_TRUE(view.stringEquals(key, QLatin1String("text")));
    ASSERT_TRUE(view.object(view.ref(top, 3), value));
    EXPECT_EQ(view.string(value), QStringLiteral("Grüße"));
    EXPECT_TRUE(view.stringEquals(value, QStringView(u"Grüße")));
    quint64 uid = 0;
    EXPECT_TRUE(view.uidAt(view.ref(top, 4), uid));
    EXPECT_EQ(uid, 300u);
    EXPECT_FALSE(view.uidAt(view.ref(top, 3), uid)); // a text is no uid
    EXPECT_FALSE(view.uidAt(view.count(), uid));
    EXPECT_FALSE(view.object(view.count(), value));
    auto list = view.tree(view.ref(top, 5));
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(*list, Value::array({Value::real(0.5), Value::boolean(false)}));
}

TEST(BinaryPlistView, BrokenHeadersGiveAReason)
{
    const QByteArray good = writeBinaryPlist(Value::array({Value::string(QString(40, QLatin1Char('x'))), Value::int64(1LL << 40)}));
    // Every single byte changed: the view opens or refuses, and each object it
    // reads lies within the file or comes back refused with a reason.
    for (int i = 0; i < good.size(); ++i) {
        for (char change : {char(0xff), char(0x01), char(0x80)}) {
            QByteArray b = good;
            b[i] = char(b[i] ^ change);
            BinaryPlistView view;
            const Status st = view.open(b);
            if (!st) {
                EXPECT_FALSE(st.error.isEmpty());
                continue;
            }
            for (quint64 k = 0; k < view.count(); ++k) {
                BinaryPlistView::Object o;
                QString why;
                if (!view.object(k, o, &why)) {
                    EXPECT_FALSE(why.isEmpty());
                    continue;
                }
                EXPECT_LE(o.pos, view.size());
                (void)view.tree(k);
            }
        }
    }
}

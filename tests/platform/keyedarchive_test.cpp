#include "platform/keyedarchive.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <optional>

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

namespace {
// A keyed archive written object by object: `count` dictionaries (an entry's properties under
// "properties" of an Item each) that are distinct objects but all use the same stored lists of
// `keys` keys and values.
QByteArray dictionariesOverOneStoredList(int count, int keys)
{
    BinaryPlistWriter w;
    using Ref = BinaryPlistWriter::Ref;
    const auto str = [&](const char* s) { return w.addString(QString::fromLatin1(s)); };
    const auto cls = [&](const char* name) {
        const Ref k[] = {str("$classname"), str("$classes")};
        const Ref v[] = {str(name), w.addArray({str(name), str("NSObject")})};
        return w.addDict(k, v, 2);
    };
    // uids: 0 "$null", 1 dictionary class, 2 list class, 3 Item class, 4 value, 5.. keys, then the objects
    std::vector<Ref> objects{str("$null"), cls("NSMutableDictionary"), cls("NSMutableArray"), cls("Item"), str("v")};
    std::vector<Ref> keyUids, valueUids;
    for (int i = 0; i < keys; ++i) {
        objects.push_back(w.addString(QStringLiteral("key%1").arg(i)));
        keyUids.push_back(w.addUid(objects.size() - 1));
        valueUids.push_back(w.addUid(4));
    }
    const Ref storedKeys = w.addArray(keyUids), storedValues = w.addArray(valueUids);
    std::vector<Ref> items;
    for (int i = 0; i < count; ++i) {
        const Ref pk[] = {str("$class"), str("NS.keys"), str("NS.objects")};
        const Ref pv[] = {w.addUid(1), storedKeys, storedValues};
        objects.push_back(w.addDict(pk, pv, 3));
        const Ref ik[] = {str("$class"), str("properties")};
        const Ref iv[] = {w.addUid(3), w.addUid(objects.size() - 1)};
        objects.push_back(w.addDict(ik, iv, 2));
        items.push_back(w.addUid(objects.size() - 1));
    }
    const Ref lk[] = {str("$class"), str("NS.objects")};
    const Ref lv[] = {w.addUid(2), w.addArray(items)};
    objects.push_back(w.addDict(lk, lv, 2));
    const Ref list = w.addUid(objects.size() - 1);
    const Ref rootKey[] = {str("root")};
    const Ref top = w.addDict(rootKey, &list, 1);
    const Ref k[] = {str("$archiver"), str("$version"), str("$top"), str("$objects")};
    const Ref v[] = {str("NSKeyedArchiver"), w.addInt(100000), top, w.addArray(objects)};
    return w.finish(w.addDict(k, v, 4));
}
} // namespace

TEST(KeyedArchive, ObjectsOverTheSameStoredListsReadAsEqualAndCountInFull)
{
    // Distinct dictionaries over one stored list of keys and values read as equal dictionaries
    // (decoded once: the others take the first one's value over).
    struct Case { int count, keys; bool read; };
    // 200 x 300 keys fit what a file of this size may cost; 3,000 x 3,000 are nine million keys
    // from a few hundred kilobytes: refused at once, however little the reader has to do for them.
    for (const Case c : {Case{200, 300, true}, Case{3000, 3000, false}}) {
        SCOPED_TRACE(c.count);
        KeyedUnarchiver u;
        ASSERT_TRUE(u.open(dictionariesOverOneStoredList(c.count, c.keys)).ok);
        auto items = u.arrayElements(u.top());
        ASSERT_TRUE(items.ok()) << items.error().toStdString();
        ASSERT_EQ(items->size(), size_t(c.count));
        Dict first;
        QString error;
        for (auto item : *items) {
            const auto props = u.reference(item, QStringLiteral("properties"));
            ASSERT_TRUE(props.ok());
            auto d = u.decodeDictionary(*props);
            if (!d) {
                error = d.error();
                break;
            }
            ASSERT_EQ(d->size(), c.keys);
            if (first.isEmpty())
                first = *d;
            EXPECT_EQ(*d, first);
        }
        EXPECT_EQ(error.isEmpty(), c.read) << error.toStdString();
        if (!c.read) {
            EXPECT_TRUE(error.contains(QStringLiteral("too many objects"))) << error.toStdString();
        }
        EXPECT_EQ(first.value(QStringLiteral("key%1").arg(c.keys - 1)), Value::string(QStringLiteral("v")));
    }
}

namespace {
// Where the $objects list of a keyed archive lies: the first byte of its references and their width.
struct ObjectsList {
    qsizetype pos = 0;
    int refSize = 0;
    quint64 count = 0;
};

ObjectsList objectsListOf(const QByteArray& bytes)
{
    BinaryPlistView view;
    EXPECT_TRUE(view.open(bytes).ok);
    BinaryPlistView::Object root, key, objects;
    EXPECT_TRUE(view.object(view.top(), root));
    for (quint64 i = 0; i < root.count; ++i) {
        if (view.object(view.ref(root, i), key) && view.stringEquals(key, QLatin1String("$objects"))) {
            EXPECT_TRUE(view.object(view.ref(root, root.count + i), objects));
        }
    }
    return ObjectsList{qsizetype(objects.pos), int(quint8(bytes[bytes.size() - 32 + 7])), objects.count};
}

quint64 refAt(const QByteArray& bytes, const ObjectsList& list, quint64 uid)
{
    quint64 ref = 0;
    for (int b = 0; b < list.refSize; ++b)
        ref = ref << 8 | quint8(bytes[list.pos + qsizetype(uid) * list.refSize + b]);
    return ref;
}

void putRef(QByteArray& bytes, const ObjectsList& list, quint64 uid, quint64 ref)
{
    for (int b = 0; b < list.refSize; ++b)
        bytes[list.pos + qsizetype(uid) * list.refSize + b] = char(ref >> (8 * (list.refSize - 1 - b)));
}
} // namespace

TEST(KeyedArchive, TheObjectsListIsReadFromTheFileAtEveryWidth)
{
    // Lists of distinct texts, with references of one, two and four bytes. Each reads back; a
    // reference of $objects outside the file is refused when the archive is opened; uids made to
    // name one object of the file are one object, except "$null".
    struct Case { int texts, refSize; };
    for (const Case c : {Case{10, 1}, Case{300, 2}, Case{70000, 4}}) {
        SCOPED_TRACE(c.texts);
        Array texts;
        for (int i = 0; i < c.texts; ++i)
            texts.append(Value::string(QStringLiteral("t%1").arg(i)));
        KeyedArchiver a;
        const QByteArray bytes = a.finish(a.encode(Value::array(texts)));
        const ObjectsList list = objectsListOf(bytes);
        ASSERT_EQ(list.refSize, c.refSize);
        KeyedUnarchiver plain;
        ASSERT_TRUE(plain.open(bytes).ok);
        auto back = plain.decode(plain.top());
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(back->toArray(), texts);
        for (quint64 uid = 0; uid < list.count; ++uid)
            ASSERT_EQ(plain.identity(uid), uid);
        const auto elements = plain.arrayElements(plain.top());
        ASSERT_TRUE(elements.ok());
        ASSERT_EQ(elements->size(), size_t(c.texts));

        // The last uid out of range: just past the objects, or the largest its width can name.
        BinaryPlistView view;
        ASSERT_TRUE(view.open(bytes).ok);
        for (const quint64 bad : {view.count(), quint64(~0ull) >> (64 - 8 * list.refSize)}) {
            QByteArray broken = bytes;
            putRef(broken, list, list.count - 1, bad);
            KeyedUnarchiver u;
            const Status st = u.open(broken);
            ASSERT_FALSE(st.ok);
            EXPECT_TRUE(st.error.contains(QStringLiteral("reference out of range"))) << st.error.toStdString();
            EXPECT_EQ(u.objectCount(), 0u);
            EXPECT_EQ(u.identity(1), 0u);
            EXPECT_FALSE(u.decode(u.top()).ok() && u.top() != 0);
        }

        // The last text's uid naming the first text's object, the second's naming "$null"'s.
        QByteArray joined = bytes;
        putRef(joined, list, elements->back(), refAt(bytes, list, elements->front()));
        putRef(joined, list, (*elements)[1], refAt(bytes, list, 0));
        KeyedUnarchiver u;
        ASSERT_TRUE(u.open(joined).ok);
        EXPECT_EQ(u.identity(elements->back()), u.identity(elements->front()));
        EXPECT_NE(u.identity(elements->back()), elements->back());
        EXPECT_EQ(u.identity((*elements)[1]), (*elements)[1]);
        auto joinedBack = u.decode(u.top());
        ASSERT_TRUE(joinedBack.ok()) << joinedBack.error().toStdString();
        Array expected = texts;
        expected[1] = Value::string(QStringLiteral("$null"));
        expected.last() = texts.first();
        EXPECT_EQ(joinedBack->toArray(), expected);
    }
}

TEST(KeyedArchive, BrokenObjectsBesideGoodOnesStayBrokenAndTheGoodOnesGood)
{
    // Dictionaries side by side, every third one broken (a key that is no text): asked for in
    // turn, backwards and once more, each broken one is refused every time and each good one reads.
    KeyedArchiver a;
    std::vector<KeyedArchiver::Uid> dicts;
    for (int i = 0; i < 24; ++i)
        dicts.push_back(a.encodeDict(Dict{{QStringLiteral("n"), Value::int32(i)}}));
    QByteArray bytes = a.finish(a.encodeArrayOfUids(dicts));
    const ObjectsList list = objectsListOf(bytes);
    BinaryPlistView view;
    ASSERT_TRUE(view.open(bytes).ok);
    for (size_t i = 0; i < dicts.size(); i += 3) {
        const quint64 self = refAt(bytes, list, dicts[i]);
        BinaryPlistView::Object o;
        ASSERT_TRUE(view.object(self, o));
        ASSERT_EQ(o.type, BinaryPlistView::Type::Dict);
        for (int b = 0; b < list.refSize; ++b) // its first key: the dictionary itself
            bytes[qsizetype(o.pos) + b] = char(self >> (8 * (list.refSize - 1 - b)));
    }
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(bytes).ok);
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t k = 0; k < dicts.size(); ++k) {
            const size_t i = pass == 1 ? dicts.size() - 1 - k : k;
            const auto d = u.decodeDictionary(dicts[i]);
            if (i % 3 == 0) {
                EXPECT_FALSE(d.ok()) << pass << " " << i;
            } else {
                ASSERT_TRUE(d.ok()) << pass << " " << i << ": " << d.error().toStdString();
                EXPECT_EQ(d->value(QStringLiteral("n")), Value::int32(int(i)));
            }
        }
    }
}

TEST(KeyedArchive, ObjectsOfHundredsOfClassesKeepTheirOwn)
{
    // More classes than a byte can number: every object still names its own class, however often
    // it is asked.
    KeyedArchiver a;
    std::vector<KeyedArchiver::Uid> objects;
    for (int i = 0; i < 600; ++i)
        objects.push_back(a.addObject(QStringLiteral("C%1").arg(i % 300), {}, {}));
    const auto root = a.encodeArrayOfUids(objects);
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(root)).ok);
    auto elements = u.arrayElements(u.top());
    ASSERT_TRUE(elements.ok());
    ASSERT_EQ(elements->size(), objects.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < elements->size(); ++i) {
            const size_t at = pass == 0 ? i : elements->size() - 1 - i;
            ASSERT_EQ(u.className((*elements)[at]), QStringLiteral("C%1").arg(at % 300)) << pass;
        }
    }
    EXPECT_EQ(u.className(u.top()), QStringLiteral("NSMutableArray"));
    EXPECT_TRUE(u.isArray(u.top()));
}

TEST(KeyedArchive, ValuesUsedAgainFarFromWhereTheyWereStoredReadBackAsWritten)
{
    // Tens of thousands of dictionaries: each holds a text and a number of its own and, at
    // places that change from one to the next, texts, numbers and dates first stored thousands
    // of dictionaries before. Enough of everything for the reader's tables to grow many times.
    Array rows;
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 40000; ++i) {
        Dict d;
        d.append(QStringLiteral("own"), Value::string(QStringLiteral("Eintrag %1").arg(i)));
        d.append(QStringLiteral("amount"), Value::real(double(i) + 0.5));
        const int pick = int(next() % 5000);
        d.append(i % 2 ? QStringLiteral("account") : QStringLiteral("category"), Value::string(QStringLiteral("Konto %1").arg(pick)));
        d.append(QStringLiteral("rate"), Value::int32(int(next() % 3000)));
        d.append(QStringLiteral("when"), Value::date(Date{446904000.0 + 86400.0 * double(next() % 2000)}));
        rows.append(Value::dict(std::move(d)));
    }
    const Value v = Value::array(std::move(rows));
    KeyedArchiver a;
    const auto root = a.encode(v);
    const QByteArray bytes = a.finish(root);
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(bytes).ok);
    auto back = u.decode(u.top());
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    ASSERT_EQ(back->toArray().size(), 40000);
    EXPECT_EQ(*back, v);
}

namespace {
// The texts "t0", "t1", … archived one after the other: their uids.
std::vector<KeyedArchiver::Uid> archiveTexts(KeyedArchiver& a, int count)
{
    std::vector<KeyedArchiver::Uid> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(a.encode(Value::string(QStringLiteral("t%1").arg(i))));
    return texts;
}

// Finishes the archive with the list of the objects as its root, reads it back and compares
// every element with what it was written from.
void expectListReadsBackAs(KeyedArchiver& a, const std::vector<KeyedArchiver::Uid>& objects, const Array& expected)
{
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(a.encodeArrayOfUids(objects))).ok);
    auto back = u.decode(u.top());
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    ASSERT_EQ(back->toArray().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(back->toArray()[i], expected[i]) << i;
}
} // namespace

TEST(KeyedArchive, ReferencesSideBySideToUidsFarApartReadBackAsWritten)
{
    // 70,000 texts, then dictionaries whose values name them from both ends in turn: the file's
    // references to their uids lie side by side while the uids lie tens of thousands apart. Every
    // value reads back as written, the first time and when the same references are read again.
    constexpr int kTexts = 70000, kKeys = 100;
    KeyedArchiver a;
    const std::vector<KeyedArchiver::Uid> texts = archiveTexts(a, kTexts);
    ASSERT_GT(texts.back() - texts.front(), 65536u);
    Array expected;
    std::vector<KeyedArchiver::Uid> dicts;
    for (int pass = 0; pass < 2; ++pass) {
        for (int d = 0; d < kTexts / kKeys; ++d) {
            std::vector<std::pair<QString, KeyedArchiver::Uid>> entries;
            Dict e;
            for (int k = 0; k < kKeys; ++k) {
                const int j = d * kKeys / 2 + k / 2;
                const int text = k % 2 ? kTexts - 1 - j : j;
                entries.emplace_back(QStringLiteral("k%1").arg(k), texts[size_t(text)]);
                e.append(QStringLiteral("k%1").arg(k), Value::string(QStringLiteral("t%1").arg(text)));
            }
            dicts.push_back(a.encodeDictOfUids(entries));
            expected.append(Value::dict(std::move(e)));
        }
    }
    expectListReadsBackAs(a, dicts, expected);
}

TEST(KeyedArchive, ReferencesSideBySideToUidsCloseTogetherInAnyOrderReadBackAsWritten)
{
    // Dictionaries whose values name texts a few uids apart, in shuffled order, more or less
    // spread (within a handful of uids of one another, or a little too far for the reader to
    // keep them all): the file's references to the uids lie side by side in the order first
    // used. Then the same texts again in other orders and mixed with others, so the same
    // references are read again. Every value reads back as written.
    constexpr int kTexts = 3000, kKeys = 8;
    KeyedArchiver a;
    const std::vector<KeyedArchiver::Uid> texts = archiveTexts(a, kTexts);
    quint32 seed = 4711;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    Array expected;
    std::vector<KeyedArchiver::Uid> dicts;
    for (int pass = 0; pass < 3; ++pass) {
        for (int d = 0; d < (kTexts - kKeys * 3) / 10; ++d) {
            const int step = 1 + d % 3; // 8 texts spread over 7, 14 or 21 uids
            const int first = pass == 2 ? int(next() % (kTexts - kKeys * 3)) : d * 10;
            int order[kKeys];
            for (int k = 0; k < kKeys; ++k)
                order[k] = k;
            for (int k = kKeys - 1; k > 0; --k)
                std::swap(order[k], order[next() % quint32(k + 1)]);
            std::vector<std::pair<QString, KeyedArchiver::Uid>> entries;
            Dict e;
            for (int k = 0; k < kKeys; ++k) {
                const int text = first + order[k] * step;
                entries.emplace_back(QStringLiteral("k%1").arg(k), texts[size_t(text)]);
                e.append(QStringLiteral("k%1").arg(k), Value::string(QStringLiteral("t%1").arg(text)));
            }
            dicts.push_back(a.encodeDictOfUids(entries));
            expected.append(Value::dict(std::move(e)));
        }
    }
    expectListReadsBackAs(a, dicts, expected);
}

namespace {
// The same kind and the same bits (a NaN's payload, the sign of a zero), for values of every kind.
bool sameBits(const Value& x, const Value& y)
{
    if (x.kind() != y.kind())
        return false;
    switch (x.kind()) {
    case Value::Kind::Float: return std::bit_cast<quint32>(x.toFloat()) == std::bit_cast<quint32>(y.toFloat());
    case Value::Kind::Double: return std::bit_cast<quint64>(x.toDouble()) == std::bit_cast<quint64>(y.toDouble());
    case Value::Kind::Date: return std::bit_cast<quint64>(x.toDate()->seconds) == std::bit_cast<quint64>(y.toDate()->seconds);
    default: return x == y;
    }
}
} // namespace

TEST(KeyedArchive, NumbersBooleansAndDatesUsedAgainReadBackBitForBit)
{
    // Every kind of number at its edges, booleans and dates, each used again and again: in
    // dictionaries at another place each time, in lists, and in dictionaries and lists nested in
    // those. Each reads back as the very value of its kind, and the archive written again is the
    // same bytes.
    const Array numbers = {Value::float32(1.5f), Value::float32(-0.0f), Value::float32(std::numeric_limits<float>::denorm_min()),
                           Value::real(-0.0), Value::real(0.1), Value::real(-1e308), Value::real(std::numeric_limits<double>::infinity()),
                           Value::int32(std::numeric_limits<qint32>::min()), Value::int32(-1), Value::int32(0),
                           Value::int64(std::numeric_limits<qint64>::max()), Value::int64(std::numeric_limits<qint64>::min()),
                           Value::int64(qint64(1) << 40), Value::boolean(true), Value::boolean(false),
                           Value::date(Date{-31622400.0 * 900}), Value::date(Date{446904000.25}), Value::date(Date{-0.0})};
    Array rows;
    for (int i = 0; i < 3 * int(numbers.size()); ++i) {
        Dict d;
        for (qsizetype k = 0; k < numbers.size(); ++k)
            d.append(QStringLiteral("k%1").arg(k), numbers[(k + i) % numbers.size()]);
        Array list;
        for (qsizetype k = 0; k < numbers.size(); ++k)
            list.append(numbers[(k * 7 + i) % numbers.size()]);
        d.append(QStringLiteral("list"), Value::array(list));
        d.append(QStringLiteral("nested"), Value::dict(Dict{{QStringLiteral("n"), numbers[i % numbers.size()]}}));
        rows.append(Value::dict(std::move(d)));
        rows.append(numbers[(i * 5) % numbers.size()]);
    }
    const Value v = Value::array(rows);
    KeyedArchiver a;
    const QByteArray bytes = a.finish(a.encode(v));
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(bytes).ok);
    auto back = u.decode(u.top());
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    ASSERT_EQ(back->toArray().size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Value& want = rows[i];
        const Value& got = back->toArray()[i];
        if (want.kind() != Value::Kind::Dict) {
            EXPECT_TRUE(sameBits(got, want)) << i << ": " << debugString(got).toStdString();
            continue;
        }
        for (const auto& [key, value] : want.toDict()) {
            const Value& g = got.toDict().value(key);
            if (value.kind() == Value::Kind::Array) {
                ASSERT_EQ(g.toArray().size(), value.toArray().size());
                for (qsizetype k = 0; k < value.toArray().size(); ++k)
                    EXPECT_TRUE(sameBits(g.toArray()[k], value.toArray()[k])) << i << " list " << k;
            } else if (value.kind() == Value::Kind::Dict) {
                EXPECT_TRUE(sameBits(g.toDict().value(QStringLiteral("n")), value.toDict().value(QStringLiteral("n")))) << i;
            } else {
                EXPECT_TRUE(sameBits(g, value)) << i << " " << key.toStdString() << ": " << debugString(g).toStdString();
            }
        }
    }
    KeyedArchiver again;
    EXPECT_EQ(again.finish(again.encode(*back)), bytes);
}

TEST(KeyedArchive, DictionariesReadWithALayoutOneAfterAnotherHoldOnlyTheirOwnKeys)
{
    // The reader fills the dictionaries of a layout one after the other in the same room: none may
    // keep a key of the one before, nor of one whose reading failed half-way.
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c"), x = QStringLiteral("x");
    const DictLayout layout({a, b, c}, {Value::int32(0), Value::int32(0), Value::string(QString())}, {1});
    KeyedArchiver w;
    const auto one = w.encode(Value::int32(1)), zero = w.encode(Value::int32(0)), two = w.encode(Value::string(QStringLiteral("two")));
    // Keys the layout lacks, a key twice, defaults, a value the slot keeps in common.
    const auto many = w.encodeDictOfUids({{a, one}, {x, two}, {b, two}, {a, two}, {c, one}, {b, zero}});
    const auto broken = w.encodeDictOfUids({{b, one}, {c, two}, {a, 999999}});
    const auto few = w.encodeDictOfUids({{c, two}});
    const auto none = w.encodeDictOfUids({});
    const auto defaults = w.encodeDictOfUids({{a, zero}, {b, zero}});
    const QByteArray bytes = w.finish(w.encodeArrayOfUids({many, broken, few, none, defaults, many}));
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(bytes).ok);
    const auto uids = u.arrayElements(u.top());
    ASSERT_TRUE(uids.ok());
    ASSERT_EQ(uids->size(), 6u);

    const auto pairs = [](std::initializer_list<std::pair<QString, Value>> entries) {
        Dict d;
        for (const auto& [k, v] : entries)
            d.append(k, v);
        return d;
    };
    const Dict expectMany = pairs({{a, Value::int32(1)}, {x, Value::string(QStringLiteral("two"))}, {b, Value::string(QStringLiteral("two"))},
                                   {a, Value::string(QStringLiteral("two"))}, {c, Value::int32(1)}, {b, Value::int32(0)}});
    const struct {
        size_t at;
        bool taken;
        std::optional<Dict> expected; // none: an error
    } reads[] = {
        {0, true, expectMany},
        {1, true, std::nullopt},
        {2, true, pairs({{c, Value::string(QStringLiteral("two"))}})},
        {3, true, Dict()},
        {4, false, pairs({{a, Value::int32(0)}, {b, Value::int32(0)}})},
        {1, false, std::nullopt},
        {5, false, expectMany},     // the same stored lists as the first: read as it
        {0, false, expectMany},     // taken over before: read once more
        {2, false, pairs({{c, Value::string(QStringLiteral("two"))}})},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(testing::Message() << "dictionary " << r.at << (r.taken ? ", taken over" : ", kept"));
        quint64 weight = 0;
        auto d = r.taken ? u.takeDictionary((*uids)[r.at], &layout, &weight) : u.decodeDictionaryWithLayout((*uids)[r.at], &layout);
        ASSERT_EQ(d.ok(), r.expected.has_value()) << (d.ok() ? std::string() : d.error().toStdString());
        if (!d.ok())
            continue;
        EXPECT_EQ(*d, *r.expected) << debugString(Value::dict(*d)).toStdString();
        EXPECT_EQ(d->layout(), &layout);
        EXPECT_EQ(d->size(), r.expected->size());
        for (const auto& [k, v] : *r.expected)
            EXPECT_EQ(d->value(k), r.expected->value(k)) << k.toStdString();
    }
}

TEST(KeyedArchive, ADictionaryKeyThatIsNoTextIsRefusedHoweverManySoundDictionariesCameBefore)
{
    // Sound dictionaries with the key "title", then one whose key is a number lying at a
    // reference like that of "title" in every way but the reference itself.
    BinaryPlistWriter w;
    using Ref = BinaryPlistWriter::Ref;
    std::vector<Ref> numbers;
    for (int i = 0; i < 600; ++i)
        numbers.push_back(w.addInt(i));
    const Ref title = w.addString(QStringLiteral("title"));
    std::vector<Ref> objects{w.addString(QStringLiteral("$null"))};
    for (int i = 0; i < 3; ++i) {
        const Ref v = w.addUid(1);
        objects.push_back(w.addDict(&title, &v, 1));
    }
    std::vector<Ref> likeTitle;
    for (const Ref n : numbers)
        for (quint64 every : {64u, 128u, 256u})
            if (n % every == title % every && n != title)
                likeTitle.push_back(n);
    ASSERT_FALSE(likeTitle.empty());
    std::vector<KeyedUnarchiver::Uid> bad;
    for (const Ref key : likeTitle) {
        const Ref v = w.addUid(1);
        objects.push_back(w.addDict(&key, &v, 1));
        bad.push_back(objects.size() - 1);
    }
    const Ref root = w.addUid(1);
    const Ref rootKey[] = {w.addString(QStringLiteral("root"))};
    const Ref top = w.addDict(rootKey, &root, 1);
    const Ref k[] = {w.addString(QStringLiteral("$archiver")), w.addString(QStringLiteral("$version")),
                     w.addString(QStringLiteral("$top")), w.addString(QStringLiteral("$objects"))};
    const Ref v[] = {w.addString(QStringLiteral("NSKeyedArchiver")), w.addInt(100000), top, w.addArray(objects)};
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(w.finish(w.addDict(k, v, 4))).ok);
    for (KeyedUnarchiver::Uid uid = 1; uid <= 3; ++uid)
        EXPECT_EQ(u.field(uid, QStringLiteral("title")), 1u) << uid;
    for (const KeyedUnarchiver::Uid uid : bad) {
        const auto r = u.decode(uid);
        ASSERT_FALSE(r.ok()) << uid;
        EXPECT_TRUE(r.error().contains(QStringLiteral("dictionary key is not a text"))) << r.error().toStdString();
    }
    // The sound ones stay sound.
    EXPECT_EQ(u.field(2, QStringLiteral("title")), 1u);
}

TEST(KeyedArchiver, ObjectsRememberedAcrossManyGrowthsAreFoundAgainAndOthersAreNot)
{
    // Enough identities for the archiver's table to grow many times: every one is found again
    // with its own uid, a second remembering of one changes its uid and adds nothing, and
    // identities between them (never remembered) and none are unknown.
    constexpr size_t kObjects = 30000;
    std::vector<quint64> storage(2 * kObjects); // every other element is remembered
    KeyedArchiver a;
    EXPECT_EQ(a.knownObject(&storage[0]), 0u);
    for (size_t i = 0; i < kObjects; ++i)
        a.rememberObject(&storage[2 * i], KeyedArchiver::Uid(i + 1));
    a.rememberObject(&storage[2 * 17], 999999);
    for (size_t i = 0; i < kObjects; ++i) {
        ASSERT_EQ(a.knownObject(&storage[2 * i]), i == 17 ? 999999u : KeyedArchiver::Uid(i + 1)) << i;
        ASSERT_EQ(a.knownObject(&storage[2 * i + 1]), 0u) << i;
    }
    EXPECT_EQ(a.knownObject(nullptr), 0u);
    // Finishing starts afresh: nothing is remembered any more.
    (void)a.finish(0);
    EXPECT_EQ(a.knownObject(&storage[2]), 0u);
}

TEST(KeyedArchive, NumbersBooleansAndDatesSharedByManyDictionariesReadBackBitForBitAndCountOneEachUse)
{
    // Each number, boolean and date is one object of the file, named by thousands of dictionaries,
    // at the same place as in the dictionary before and at another place. Every use reads back
    // the very value of its kind, however it is asked for and however often, and counts one
    // against the budget: a dictionary of k of them weighs 1 + 2k, a list of them 1 + k.
    const Array numbers = {Value::float32(std::bit_cast<float>(quint32(0x7fc00123))),
                           Value::float32(std::bit_cast<float>(quint32(0xffc00004))), Value::float32(-0.0f),
                           Value::float32(std::numeric_limits<float>::denorm_min()),
                           Value::real(std::bit_cast<double>(quint64(0x7ff8000000000abcull))),
                           Value::real(std::bit_cast<double>(quint64(0xfff8000000000001ull))), Value::real(-0.0),
                           Value::real(0.1), Value::real(-std::numeric_limits<double>::infinity()),
                           Value::int32(std::numeric_limits<qint32>::min()), Value::int32(std::numeric_limits<qint32>::max()),
                           Value::int32(0), Value::int64(std::numeric_limits<qint64>::max()),
                           Value::int64(std::numeric_limits<qint64>::min()), Value::int64(qint64(1) << 32),
                           Value::boolean(true), Value::boolean(false), Value::date(Date{-0.0}),
                           Value::date(Date{446904000.25}), Value::date(Date{-31622400.0 * 900})};
    const qsizetype k = numbers.size();
    KeyedArchiver a;
    std::vector<KeyedArchiver::Uid> uids;
    for (const Value& n : numbers)
        uids.push_back(a.encode(n));
    constexpr int kDicts = 3000;
    std::vector<KeyedArchiver::Uid> dicts, lists;
    const auto at = [&](int d, qsizetype i) { return d % 3 == 0 ? i : (i + d) % k; }; // same place, or moved on
    for (int d = 0; d < kDicts; ++d) {
        std::vector<std::pair<QString, KeyedArchiver::Uid>> entries;
        for (qsizetype i = 0; i < k; ++i)
            entries.emplace_back(QStringLiteral("k%1").arg(i), uids[size_t(at(d, i))]);
        dicts.push_back(a.encodeDictOfUids(entries));
        if (d % 100 == 0) {
            std::vector<KeyedArchiver::Uid> list;
            for (qsizetype i = 0; i < k; ++i)
                list.push_back(uids[size_t(at(d + 1, i))]);
            lists.push_back(a.encodeArrayOfUids(list));
        }
    }
    std::vector<KeyedArchiver::Uid> all = dicts;
    all.insert(all.end(), lists.begin(), lists.end());
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(a.encodeArrayOfUids(all))).ok);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The first pass reads the whole tree, the second each dictionary and number on its own.
        auto whole = u.decode(u.top());
        ASSERT_TRUE(whole.ok()) << whole.error().toStdString();
        for (int d = 0; d < kDicts; ++d) {
            const auto dict = pass == 0 ? Result<Dict>(whole->toArray()[d].toDict()) : u.decodeDictionary(dicts[size_t(d)]);
            ASSERT_TRUE(dict.ok());
            for (qsizetype i = 0; i < k; ++i)
                ASSERT_TRUE(sameBits(dict->value(QStringLiteral("k%1").arg(i)), numbers[at(d, i)])) << d << " " << i;
            ASSERT_EQ(u.weight(dicts[size_t(d)]), quint64(1 + 2 * k)) << d;
        }
        for (size_t l = 0; l < lists.size(); ++l) {
            const Value list = pass == 0 ? whole->toArray()[kDicts + qsizetype(l)] : *u.decode(lists[l]);
            ASSERT_EQ(list.toArray().size(), k);
            for (qsizetype i = 0; i < k; ++i)
                ASSERT_TRUE(sameBits(list.toArray()[i], numbers[at(int(l) * 100 + 1, i)])) << l << " " << i;
            ASSERT_EQ(u.weight(lists[l]), quint64(1 + k)) << l;
        }
        for (qsizetype i = 0; i < k; ++i) {
            const auto n = u.decode(uids[size_t(i)]);
            ASSERT_TRUE(n.ok());
            EXPECT_TRUE(sameBits(*n, numbers[i])) << i << ": " << debugString(*n).toStdString();
            EXPECT_EQ(u.weight(uids[size_t(i)]), 1u) << i;
            EXPECT_EQ(u.height(uids[size_t(i)]), 0) << i;
        }
    }
}

TEST(KeyedArchive, TextsUsedAgainShareTheCharactersOfTheirFirstReading)
{
    // Texts (the empty text too) named by hundreds of dictionaries, at the same place and at
    // others, and as keys: every use of one text object holds the very characters of its first
    // reading, not a copy, and the empty text stays the empty text (not the null one).
    QStringList texts;
    for (int i = 0; i < 40; ++i)
        texts.append(QStringLiteral("Kategorie %1 – Büro").arg(i));
    texts.append(QString(QLatin1String("")));
    const qsizetype k = texts.size();
    KeyedArchiver a;
    std::vector<KeyedArchiver::Uid> uids;
    for (const QString& t : texts)
        uids.push_back(a.encode(Value::string(t)));
    constexpr int kDicts = 600;
    std::vector<KeyedArchiver::Uid> dicts;
    const auto at = [&](int d, qsizetype i) { return d % 2 ? i : (i * 7 + d) % k; };
    for (int d = 0; d < kDicts; ++d) {
        std::vector<std::pair<QString, KeyedArchiver::Uid>> entries;
        for (qsizetype i = 0; i < k; ++i)
            entries.emplace_back(QStringLiteral("Schlüssel %1").arg(i), uids[size_t(at(d, i))]);
        entries.emplace_back(QStringLiteral("own"), a.encode(Value::string(QStringLiteral("Eintrag %1").arg(d))));
        dicts.push_back(a.encodeDictOfUids(entries));
    }
    std::vector<KeyedArchiver::Uid> lists{a.encodeArrayOfUids(uids), a.encodeArrayOfUids(dicts)};
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(a.encodeArrayOfUids(lists))).ok);
    auto whole = u.decode(u.top());
    ASSERT_TRUE(whole.ok()) << whole.error().toStdString();
    const Array& first = whole->toArray()[0].toArray(); // each text at its first reading
    ASSERT_EQ(first.size(), k);
    std::vector<const QChar*> keyChars(size_t(k), nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        for (int d = 0; d < kDicts; ++d) {
            const auto dict = pass == 0 ? Result<Dict>(whole->toArray()[1].toArray()[d].toDict()) : u.decodeDictionary(dicts[size_t(d)]);
            ASSERT_TRUE(dict.ok());
            for (qsizetype i = 0; i < k; ++i) {
                const QString key = QStringLiteral("Schlüssel %1").arg(i);
                const Value& v = dict->value(key);
                const Value& want = first[at(d, i)];
                ASSERT_EQ(v.toString(), texts[at(d, i)]) << d << " " << i;
                ASSERT_EQ(v.textView().data(), want.textView().data()) << pass << " " << d << " " << i;
                ASSERT_EQ(v.toString().isNull(), want.toString().isNull()) << d << " " << i;
            }
            for (const auto& [key, value] : *dict) {
                if (key == QLatin1String("own"))
                    continue;
                const qsizetype i = key.mid(10).toInt();
                if (!keyChars[size_t(i)])
                    keyChars[size_t(i)] = key.constData();
                ASSERT_EQ(key.constData(), keyChars[size_t(i)]) << d << " " << key.toStdString();
            }
        }
    }
    for (qsizetype i = 0; i < k; ++i) {
        const auto t = u.decode(uids[size_t(i)]);
        ASSERT_TRUE(t.ok());
        EXPECT_EQ(t->textView().data(), first[i].textView().data()) << i;
        EXPECT_FALSE(t->toString().isNull()) << i;
        EXPECT_EQ(t->toString(), texts[i]);
    }
}

TEST(KeyedArchive, MemosAndMarksOfNeighbouringObjectsFarApartAreKeptWhole)
{
    // Texts and records side by side in the file, the texts read every other one first and the
    // rest after: neighbours' memos are made tens of thousands apart. The records' marks, set
    // before and after, are as far apart and as large as a number goes. Every text reads back as
    // written and every mark as set, whatever lies beside it.
    constexpr int kTexts = 140000;
    KeyedArchiver a;
    std::vector<KeyedArchiver::Uid> texts, records, evens, odds;
    for (int i = 0; i < kTexts; ++i) {
        texts.push_back(a.encode(Value::string(QStringLiteral("t%1").arg(i))));
        if (i % 4 == 0)
            records.push_back(a.addObject(QStringLiteral("Item"), {}, {}));
        (i % 2 ? odds : evens).push_back(texts.back());
    }
    std::vector<KeyedArchiver::Uid> halves{a.encodeArrayOfUids(evens), a.encodeArrayOfUids(odds)};
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(a.encodeArrayOfUids(halves))).ok);
    ASSERT_TRUE(u.takeMarks());
    const auto markOf = [](size_t r) {
        switch (r % 4) {
        case 0: return quint32(r + 1);
        case 1: return quint32(~quint32(0) - r);
        case 2: return quint32(r * 40503u + 7);
        default: return quint32(0x8000000u + r);
        }
    };
    for (size_t r = 0; r < records.size(); r += 2)
        ASSERT_TRUE(u.setMark(records[r], markOf(r)));
    auto whole = u.decode(u.top());
    ASSERT_TRUE(whole.ok()) << whole.error().toStdString();
    for (size_t r = 1; r < records.size(); r += 2)
        ASSERT_TRUE(u.setMark(records[r], markOf(r)));
    EXPECT_FALSE(u.setMark(texts[0], 5)); // a text takes no mark
    for (size_t r = 0; r < records.size(); ++r)
        ASSERT_EQ(u.mark(records[r]), markOf(r)) << r;
    for (int i = 0; i < kTexts; ++i) {
        const auto t = u.decode(texts[size_t(i)]);
        ASSERT_TRUE(t.ok()) << i;
        ASSERT_EQ(t->toString(), QStringLiteral("t%1").arg(i)) << i;
        ASSERT_EQ(u.mark(texts[size_t(i)]), 0u) << i;
        ASSERT_EQ(whole->toArray()[i % 2].toArray()[i / 2].textView().data(), t->textView().data()) << i;
    }
    // A mark set to 0 is gone; the others stay.
    ASSERT_TRUE(u.setMark(records[3], 0));
    EXPECT_EQ(u.mark(records[3]), 0u);
    EXPECT_EQ(u.mark(records[2]), markOf(2));
    EXPECT_EQ(u.mark(records[4]), markOf(4));
}

TEST(KeyedArchive, BrokenPlainObjectsBesideGoodOnesStayBrokenOnEveryUse)
{
    // Dates without a time or out of range and texts that hold a number, beside good numbers,
    // dates and texts used by the same dictionaries: asked for in turn, backwards and once more,
    // each broken one is refused every time, alone and in every dictionary that names it, and
    // each good one reads as written.
    KeyedArchiver a;
    const auto number = a.encode(Value::int32(7));
    const auto when = a.encode(Value::date(Date{446904000.5}));
    const auto text = a.encode(Value::string(QStringLiteral("gut")));
    const auto noTime = a.addObject(QStringLiteral("NSDate"), {}, {{QStringLiteral("NS.other"), number}});
    const auto textTime = a.addObject(QStringLiteral("NSDate"), {}, {{QStringLiteral("NS.time"), text}});
    const auto farTime = a.addObject(QStringLiteral("NSDate"), {}, {{QStringLiteral("NS.time"), a.encode(Value::real(1e300))}});
    const auto numberText = a.addObject(QStringLiteral("NSString"), {}, {{QStringLiteral("NS.string"), number}});
    const std::vector<KeyedArchiver::Uid> good{number, when, text};
    const std::vector<KeyedArchiver::Uid> broken{noTime, textTime, farTime, numberText};
    const Array goodValues{Value::int32(7), Value::date(Date{446904000.5}), Value::string(QStringLiteral("gut"))};
    std::vector<KeyedArchiver::Uid> dicts;
    for (size_t b = 0; b < broken.size(); ++b)
        dicts.push_back(a.encodeDictOfUids({{QStringLiteral("n"), number}, {QStringLiteral("w"), when},
                                            {QStringLiteral("bad"), broken[b]}, {QStringLiteral("t"), text}}));
    const auto sound = a.encodeDictOfUids({{QStringLiteral("n"), number}, {QStringLiteral("w"), when}, {QStringLiteral("t"), text}});
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(a.finish(a.encodeArrayOfUids(dicts))).ok);
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t j = 0; j < broken.size() + dicts.size() + good.size(); ++j) {
            const size_t i = pass == 1 ? broken.size() + dicts.size() + good.size() - 1 - j : j;
            if (i < broken.size()) {
                const auto v = u.decode(broken[i]);
                EXPECT_FALSE(v.ok()) << pass << " broken " << i;
            } else if (i < broken.size() + dicts.size()) {
                EXPECT_FALSE(u.decodeDictionary(dicts[i - broken.size()]).ok()) << pass << " dictionary " << i;
                EXPECT_EQ(u.weight(dicts[i - broken.size()]), 0u);
            } else {
                const size_t g = i - broken.size() - dicts.size();
                const auto v = u.decode(good[g]);
                ASSERT_TRUE(v.ok()) << pass << " good " << g << ": " << v.error().toStdString();
                EXPECT_TRUE(sameBits(*v, goodValues[qsizetype(g)])) << pass << " good " << g;
            }
        }
        const auto d = u.decodeDictionary(sound);
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        EXPECT_EQ(d->value(QStringLiteral("w")), goodValues[1]);
        EXPECT_FALSE(u.decode(u.top()).ok());
    }
}

#include "platform/value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using namespace selvano;

TEST(Value, AbsentAndUnsuitableValuesReadAsEmpty)
{
    const Value none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.toString(), QString());
    EXPECT_EQ(none.toFloat(), 0.0f);
    EXPECT_EQ(none.toInt(), 0);
    EXPECT_FALSE(none.toBool());
    EXPECT_FALSE(none.toDate().has_value());
    EXPECT_TRUE(none.toArray().isEmpty());
    EXPECT_TRUE(none.toDict().isEmpty());
    // A text is not a date, a number is not a text.
    EXPECT_FALSE(Value::string(QStringLiteral("2015-01-01")).toDate().has_value());
    EXPECT_EQ(Value::int32(5).toString(), QString());
}

TEST(Value, NumbersFromTextTakeTheLeadingDecimalNumber)
{
    struct Case { const char* text; double number; qint32 integer; };
    const Case cases[] = {
        {"12.50", 12.5, 12},   {"12,50", 12.0, 12},  {"abc", 0.0, 0},      {"", 0.0, 0},
        {"  -3.5kg", -3.5, -3}, {"+7", 7.0, 7},       {".5", 0.5, 0},       {"1e3", 1000.0, 1000},
        {"1e", 1.0, 1},        {"-", 0.0, 0},        {"\t42 ", 42.0, 42},  {"0019", 19.0, 19},
    };
    for (const auto& c : cases) {
        const Value v = Value::string(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(v.toDouble(), c.number) << c.text;
        EXPECT_EQ(v.toInt(), c.integer) << c.text;
    }
}

TEST(Value, FlagsAreYesOnlyForTrueBooleansAndNonZeroNumbers)
{
    EXPECT_TRUE(Value::boolean(true).toBool());
    EXPECT_FALSE(Value::boolean(false).toBool());
    EXPECT_TRUE(Value::int32(2).toBool());
    EXPECT_TRUE(Value::float32(0.5f).toBool());
    EXPECT_FALSE(Value::float32(0.0f).toBool());
    EXPECT_FALSE(Value::string(QStringLiteral("YES")).toBool());
    EXPECT_FALSE(Value::string(QStringLiteral("1")).toBool());
    EXPECT_FALSE(Value().toBool());
}

TEST(Value, FloatsKeepTheirBitsAndKinds)
{
    const float f = 100.0f - (100.0f * 100.0f) / 120.0f;
    EXPECT_EQ(Value::float32(f).toFloat(), f);
    EXPECT_NE(Value::float32(1.0f), Value::real(1.0));
    EXPECT_NE(Value::float32(0.0f), Value::float32(-0.0f));
    EXPECT_EQ(Value::int64(3000000000LL).toInt(), 2147483647);
    EXPECT_EQ(Value::real(-2.9).toInt(), -2);
}

TEST(Value, WholeNumbersTruncateAndStopAtTheLimits)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const struct { Value value; qint64 integer; } cases[] = {
        {Value::real(-2.9), -2},
        {Value::float32(7.99f), 7},
        {Value::real(1e19), kMax},
        {Value::real(-1e19), kMin},
        {Value::real(std::numeric_limits<double>::quiet_NaN()), 0},
        {Value::float32(std::numeric_limits<float>::infinity()), 0},
        {Value::string(QStringLiteral("-12.7 EUR")), -12},
        {Value::string(QStringLiteral("1e30")), kMax},
        {Value::string(QStringLiteral("-1e30")), kMin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toInt64(), c.integer) << debugString(c.value).toStdString();
}

TEST(Dict, KeepsOrderAndNeverInsertsOnRead)
{
    Dict d{{QStringLiteral("b"), Value::int32(1)}, {QStringLiteral("a"), Value::int32(2)}};
    EXPECT_TRUE(d.value(QStringLiteral("missing")).isNull());
    EXPECT_EQ(d.size(), 2);
    d.set(QStringLiteral("b"), Value::int32(3));
    d.set(QStringLiteral("c"), Value::string(QString()));
    EXPECT_EQ(d.keys(), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    // A present empty text differs from an absent key.
    EXPECT_TRUE(d.contains(QStringLiteral("c")));
    EXPECT_FALSE(d.contains(QStringLiteral("d")));
    EXPECT_EQ(d.value(QStringLiteral("b")).toInt(), 3);
}

TEST(Value, CopiesAreIndependent)
{
    Value a = Value::dict(Dict{{QStringLiteral("k"), Value::int32(1)}});
    Value b = a;
    b.mutableDict().set(QStringLiteral("k"), Value::int32(2));
    EXPECT_EQ(a.toDict().value(QStringLiteral("k")).toInt(), 1);
    EXPECT_EQ(b.toDict().value(QStringLiteral("k")).toInt(), 2);

    Value list = Value::array(Array{Value::int32(1)});
    Value copy = list;
    copy.mutableArray().append(Value::int32(2));
    EXPECT_EQ(list.toArray().size(), 1);
    EXPECT_EQ(copy.toArray(), (Array{Value::int32(1), Value::int32(2)}));
}

TEST(Value, WritingAContainerIntoAnotherKindStartsAnEmptyOne)
{
    Value v = Value::string(QStringLiteral("text"));
    v.mutableArray().append(Value::int32(1));
    EXPECT_EQ(v, Value::array(Array{Value::int32(1)}));
    v.mutableDict().set(QStringLiteral("k"), Value::int32(2));
    EXPECT_EQ(v.kind(), Value::Kind::Dict);
    EXPECT_EQ(v.toDict().keys(), QStringList{QStringLiteral("k")});
}

TEST(Date, KeepsSecondsSinceTwoThousandOne)
{
    const Date d = Date::fromDateTime(QDateTime(QDate(2015, 3, 1), QTime(12, 0), Qt::UTC));
    EXPECT_DOUBLE_EQ(d.seconds, 446904000.0);
    EXPECT_EQ(d.toDateTime().toUTC(), QDateTime(QDate(2015, 3, 1), QTime(12, 0), Qt::UTC));
}

TEST(Value, IsSixteenBytesAndSharesWhatItHolds)
{
    // A record holds one value per key: the size of a value is most of a record's size.
    static_assert(sizeof(Value) == 16);
    const Value text = Value::string(QStringLiteral("Büromaterial"));
    const Value copy = text;
    EXPECT_EQ(text.textView().data(), copy.textView().data()); // one text for both
    // The null and the empty text stay apart without a text of their own.
    EXPECT_TRUE(Value::string(QString()).toString().isNull());
    EXPECT_FALSE(Value::string(QStringLiteral("")).toString().isNull());
    EXPECT_EQ(Value::string(QString()), Value::string(QStringLiteral("")));
    EXPECT_EQ(Value::image(QStringLiteral("client")).imageName(), QStringLiteral("client"));
    EXPECT_EQ(Value::data(QByteArray("\0x", 2)).toData(), QByteArray("\0x", 2));
    EXPECT_EQ(Value::uid(7).uidIndex(), 7u);
    EXPECT_EQ(Value::date(Date{-0.5}).toDate()->seconds, -0.5);
}

TEST(Value, ATextTakenFromAValueLivesOnAndChangesApartFromIt)
{
    // A value's text shares its characters with the QStrings taken from it; a taken one may
    // outlive every value and be changed, and changing it never reaches the value.
    struct Case {
        const char* what;
        QString (*change)(QString);
    };
    const Case cases[] = {
        {"appended", [](QString s) { return s + QStringLiteral(" und mehr"); }},
        {"prepended", [](QString s) { return s.prepend(QStringLiteral("Vorher: ")); }},
        {"changed in place", [](QString s) { s[0] = u'X'; return s; }},
        {"shortened", [](QString s) { s.chop(3); return s; }},
        {"reserved and squeezed", [](QString s) { s.reserve(500); s.squeeze(); return s; }},
        {"kept", [](QString s) { return s; }},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("Büromaterial für den Kunden Müller & Söhne");
        QString taken;
        {
            Value v = Value::string(text);
            const Value copy = v;
            taken = v.toString();
            QString changed = c.change(v.toString());
            EXPECT_EQ(v.toString(), text) << c.what;
            EXPECT_EQ(copy.toString(), text) << c.what;
            EXPECT_EQ(changed, c.change(text)) << c.what;
            EXPECT_EQ(v.textView().utf16()[text.size()], 0) << c.what; // closed by a zero, as Qt's texts are
        }
        // Every value is gone: the taken text is the last holder of the block.
        EXPECT_EQ(taken, text) << c.what;
        EXPECT_EQ(c.change(taken), c.change(text)) << c.what;
        EXPECT_EQ(c.change(std::move(taken)), c.change(text)) << c.what;
    }
    // Texts taken and dropped on several threads at once.
    const Value shared = Value::string(QStringLiteral("Kontoführungsgebühren"));
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                Value copy = shared;
                QString s = copy.toString();
                copy = Value();
                if (s.size() != 21 || s.at(0) != u'K')
                    ++wrong;
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(shared.toString(), QStringLiteral("Kontoführungsgebühren"));
    EXPECT_EQ(Value::image(QStringLiteral("miniItemGrey")), Value::image(QStringLiteral("miniItemGrey")));
    EXPECT_NE(Value::image(QStringLiteral("miniItemGrey")), Value::string(QStringLiteral("miniItemGrey")));
}

TEST(Value, ATextFromAQStringOfAnyShapeReadsAsItAndKeepsNoRoomBeyondIt)
{
    // A value shares the characters of a QString that holds exactly its text; any other QString
    // (a literal, one with room left, one whose start moved) is copied into a block of its own
    // that holds exactly the text. Either way the value reads the text back, closed by a zero.
    QString withRoom = QStringLiteral("Reisekosten");
    withRoom.reserve(200);
    QString movedStart = QStringLiteral("xxKontoauszug März");
    movedStart.detach();
    movedStart.remove(0, 2);
    QString utf8 = QString::fromUtf8("Gebühren für Überweisungen"); // made with room for every byte
    const QString exact = QString::fromLatin1("Bewirtung");
    struct Case {
        const char* what;
        QString text;
        bool shares;
    };
    const Case cases[] = {
        {"literal", QStringLiteral("Büromaterial"), false},
        {"with room", withRoom, false},
        {"moved start", movedStart, false},
        {"from UTF-8", utf8, false},
        {"exact", exact, true},
        {"one character", QStringLiteral("x"), false},
        {"long", QString(5000, u'ä'), true},
    };
    for (const Case& c : cases) {
        for (const bool image : {false, true}) {
            const Value v = image ? Value::image(c.text) : Value::string(c.text);
            const QString back = image ? v.imageName() : v.toString();
            EXPECT_EQ(back, c.text) << c.what;
            EXPECT_EQ(back.capacity(), back.size()) << c.what;
            EXPECT_EQ(back.utf16()[back.size()], 0) << c.what;
            EXPECT_EQ(back.constData() == c.text.constData(), c.shares) << c.what;
            if (!image) {
                EXPECT_EQ(v.textView(), c.text) << c.what;
                EXPECT_EQ(v, Value::string(QString(c.text.constData(), c.text.size()))) << c.what;
            }
        }
    }
    // A text taken from a value and changed in place once it is the last holder.
    QString taken;
    {
        const Value v = Value::string(QString::fromLatin1("Miete"));
        taken = v.toString();
    }
    taken[0] = u'L';
    taken.append(QStringLiteral(" und Nebenkosten"));
    EXPECT_EQ(taken, QStringLiteral("Liete und Nebenkosten"));
    EXPECT_EQ(Value::image(QString()).imageName(), QString());
    EXPECT_EQ(Value::image(QString()), Value::image(QStringLiteral("")));
    EXPECT_NE(Value::image(QString()), Value::image(QStringLiteral("a")));
}

namespace {
const QStringList kLayoutKeys{QStringLiteral("image"), QStringLiteral("title"), QStringLiteral("amount"),
                              QStringLiteral("date"), QStringLiteral("misc1")};
// With the defaults most dictionaries of the layout hold: a slot holding its default shares it.
const DictLayout& layout()
{
    static const DictLayout l(kLayoutKeys, {Value::image(QStringLiteral("icon")), Value::string(QString()), Value::int32(0),
                                            Value(), Value::string(QStringLiteral("x"))});
    return l;
}

// Both dictionaries hold the same pairs in the same order; `keys` are the keys to look up.
void expectSame(const Dict& slotted, const Dict& plain, const QStringList& keys, const std::string& where)
{
    ASSERT_EQ(slotted.keys(), plain.keys()) << where;
    ASSERT_EQ(slotted.size(), plain.size()) << where;
    EXPECT_TRUE(slotted == plain) << where;
    EXPECT_TRUE(plain == slotted) << where;
    for (const QString& k : keys) {
        EXPECT_EQ(slotted.contains(k), plain.contains(k)) << where << " " << k.toStdString();
        EXPECT_EQ(slotted.value(k), plain.value(k)) << where << " " << k.toStdString();
    }
    qsizetype n = 0;
    auto p = plain.begin();
    for (const auto& [k, v] : slotted) {
        ASSERT_TRUE(p != plain.end()) << where;
        EXPECT_EQ(k, p->first) << where;
        EXPECT_EQ(v, p->second) << where;
        ++p;
        ++n;
    }
    EXPECT_EQ(n, plain.size()) << where;
}

// A layout with as many slots as a layout may have, and a few keys from every word of its bits.
const DictLayout& widestLayout()
{
    static const DictLayout l([] {
        QStringList keys;
        for (int i = 0; i < DictLayout::kMostKeys; ++i)
            keys << QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0'));
        return keys;
    }());
    return l;
}
const QStringList kWideKeys{QStringLiteral("k000"), QStringLiteral("k001"), QStringLiteral("k063"), QStringLiteral("k064"),
                            QStringLiteral("k100"), QStringLiteral("k127"), QStringLiteral("k128"), QStringLiteral("k200"),
                            QStringLiteral("k254"), QStringLiteral("k255")};
const QStringList kOtherKeys{QStringLiteral("other"), QStringLiteral("more")};
} // namespace

TEST(Dict, WithALayoutBehavesAsWithout)
{
    // Random changes to a dictionary with slots and to a plain one: both must always agree in
    // keys, order and values, and copies taken on the way keep what they held (copy on write)
    // and change apart from the dictionary they were taken from.
    enum Change { Set, Append, Remove, Ref, TakeCopy, ChangeCopy, RemoveAndSetBack, Squeeze };
    const std::vector<Change> everyChange{Set, Append, Remove, Ref, TakeCopy, ChangeCopy, RemoveAndSetBack, Squeeze};
    const std::vector<Change> setBack{RemoveAndSetBack, RemoveAndSetBack, RemoveAndSetBack, Set, TakeCopy, ChangeCopy, Squeeze};
    const struct {
        const char* what;
        const DictLayout* layout;
        QStringList keys;           // the keys changed, layout keys in slot order first
        std::vector<Change> changes; // drawn from at random
        bool filled;                // every layout key among `keys` appended in slot order first, as read
    } cases[] = {
        {"a few slots and pairs", &layout(), kLayoutKeys + kOtherKeys, everyChange, false},
        {"a few slots, no pairs", &layout(), kLayoutKeys, everyChange, false},
        {"a few slots filled, removed and set back", &layout(), kLayoutKeys, setBack, true},
        {"a few slots filled, removed and set back, pairs", &layout(), kLayoutKeys + kOtherKeys, setBack, true},
        {"256 slots and pairs", &widestLayout(), kWideKeys + kOtherKeys, everyChange, false},
        {"256 slots filled, removed and set back", &widestLayout(), kWideKeys, setBack, true},
        {"256 slots filled and pairs", &widestLayout(), kWideKeys + kOtherKeys, everyChange, true},
    };
    for (const auto& c : cases) {
        const QStringList& keys = c.keys;
        quint32 seed = 12345;
        const auto next = [&seed](quint32 n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int round = 0; round < 200; ++round) {
            Dict slotted(c.layout);
            Dict plain;
            if (c.filled)
                for (const QString& k : keys)
                    if (c.layout->indexOf(k) >= 0) {
                        const Value v = Value::int32(qint32(next(4)));
                        slotted.append(k, v);
                        plain.append(k, v);
                    }
            std::vector<std::pair<Dict, Dict>> copies;
            for (int step = 0; step < 150; ++step) {
                const std::string where = std::string(c.what) + ", round " + std::to_string(round) + " step " + std::to_string(step);
                const QString& k = keys[qsizetype(next(quint32(keys.size())))];
                const Value v = next(3) == 0 ? Value() : Value::int32(qint32(next(4)));
                switch (c.changes[next(quint32(c.changes.size()))]) {
                case Set: slotted.set(k, v); plain.set(k, v); break;
                case Append: slotted.append(k, v); plain.append(k, v); break;
                case Remove: EXPECT_EQ(slotted.remove(k), plain.remove(k)) << where; break;
                case Ref: slotted.ref(k) = v; plain.ref(k) = v; break;
                case TakeCopy: copies.emplace_back(slotted, plain); break;
                case ChangeCopy:
                    if (!copies.empty()) {
                        auto& [s, p] = copies[next(quint32(copies.size()))];
                        if (next(2) == 0) {
                            EXPECT_EQ(s.remove(k), p.remove(k)) << where;
                        } else {
                            s.set(k, v);
                            p.set(k, v);
                        }
                        expectSame(s, p, keys, where + " (copy)");
                    }
                    break;
                case RemoveAndSetBack:
                    EXPECT_EQ(slotted.remove(k), plain.remove(k)) << where;
                    slotted.set(k, v);
                    plain.set(k, v);
                    break;
                case Squeeze:
                    if (next(2) == 0)
                        slotted.squeeze();
                    else
                        slotted = slotted.takeSqueezed();
                    break;
                }
                expectSame(slotted, plain, keys, where);
                if (HasFailure())
                    return;
            }
            for (const auto& [s, p] : copies)
                expectSame(s, p, keys, std::string(c.what) + ", copy of round " + std::to_string(round));
            EXPECT_EQ(slotted.layout(), c.layout);
            slotted.clear();
            EXPECT_TRUE(slotted.isEmpty());
            EXPECT_EQ(slotted.layout(), c.layout);
        }
    }
}

TEST(Dict, ACopyChangesApartFromItsOriginal)
{
    Dict a(&layout());
    a.append(QStringLiteral("title"), Value::string(QStringLiteral("Miete")));
    a.append(QStringLiteral("unknown"), Value::int32(1));
    Dict b = a;
    b.set(QStringLiteral("title"), Value::string(QStringLiteral("Strom")));
    b.remove(QStringLiteral("unknown"));
    EXPECT_EQ(a.value(QStringLiteral("title")).toString(), QStringLiteral("Miete"));
    EXPECT_TRUE(a.contains(QStringLiteral("unknown")));
    EXPECT_EQ(b.keys(), QStringList{QStringLiteral("title")});
    // A dictionary inside a value: changing a copy of the value leaves the first alone.
    Value v = Value::dict(a);
    Value w = v;
    w.mutableDict().set(QStringLiteral("amount"), Value::float32(1.5f));
    EXPECT_FALSE(v.toDict().contains(QStringLiteral("amount")));
    EXPECT_TRUE(w.toDict().contains(QStringLiteral("amount")));
}

namespace {
// What a dictionary must hold, as plainly as it can be said: its pairs in order. The first pair
// of a key is the one read, set and removed; append puts a pair at the end.
struct Pairs {
    std::vector<std::pair<QString, Value>> pairs;

    qsizetype firstOf(const QString& key) const
    {
        for (size_t i = 0; i < pairs.size(); ++i)
            if (pairs[i].first == key)
                return qsizetype(i);
        return -1;
    }
    void append(const QString& key, const Value& v) { pairs.emplace_back(key, v); }
    void set(const QString& key, const Value& v)
    {
        const qsizetype i = firstOf(key);
        if (i < 0)
            append(key, v);
        else
            pairs[size_t(i)].second = v;
    }
    bool remove(const QString& key)
    {
        const qsizetype i = firstOf(key);
        if (i < 0)
            return false;
        pairs.erase(pairs.begin() + i);
        return true;
    }
};

// A layout with more keys than a 64-bit word has bits, with defaults of several kinds.
const DictLayout& wideLayout()
{
    static const DictLayout l = [] {
        QStringList keys;
        std::vector<Value> defaults;
        for (int i = 0; i < 150; ++i) {
            keys << QStringLiteral("key%1").arg(i);
            switch (i % 4) {
            case 0: defaults.push_back(Value::int32(0)); break;
            case 1: defaults.push_back(Value::string(QString())); break;
            case 2: defaults.push_back(Value()); break; // as a date is: none until made
            default: defaults.push_back(Value::string(QStringLiteral("d%1").arg(i))); break;
            }
        }
        return DictLayout(keys, std::move(defaults));
    }();
    return l;
}

// A wide layout whose slots mostly keep their common values (as an entry's account and tab do).
const DictLayout& repeatingLayout()
{
    static const DictLayout l = [] {
        QStringList keys;
        std::vector<Value> defaults;
        std::vector<qsizetype> repeating;
        for (int i = 0; i < 100; ++i) {
            keys << QStringLiteral("rep%1").arg(i);
            switch (i % 4) {
            case 0: defaults.push_back(Value::int32(0)); break;
            case 1: defaults.push_back(Value::string(QString())); break;
            case 2: defaults.push_back(Value()); break;
            default: defaults.push_back(Value::string(QStringLiteral("d%1").arg(i))); break;
            }
            if (i % 3 != 0)
                repeating.push_back(i);
        }
        return DictLayout(keys, std::move(defaults), repeating);
    }();
    return l;
}

// A layout without defaults: every value a slot holds is its own.
const DictLayout& bareLayout()
{
    static const DictLayout l = [] {
        QStringList keys;
        for (int i = 0; i < 70; ++i)
            keys << QStringLiteral("bare%1").arg(i);
        return DictLayout(keys);
    }();
    return l;
}

struct Random {
    quint32 seed;
    quint32 operator()(quint32 n)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    }
};

// The dictionary holds exactly the pairs, by every way of reading it.
void expectHolds(const Dict& dict, const Pairs& expected, const DictLayout& layout, const std::string& where)
{
    QStringList keys;
    for (const auto& p : expected.pairs)
        keys << p.first;
    ASSERT_EQ(dict.keys(), keys) << where;
    ASSERT_EQ(dict.size(), qsizetype(expected.pairs.size())) << where;
    size_t n = 0;
    for (auto it = dict.begin(); it != dict.end(); ++it, ++n) {
        ASSERT_LT(n, expected.pairs.size()) << where;
        EXPECT_EQ(it->first, expected.pairs[n].first) << where << " at " << n;
        EXPECT_EQ(it->second, expected.pairs[n].second) << where << " at " << n;
    }
    EXPECT_EQ(n, expected.pairs.size()) << where;
    for (qsizetype slot = 0; slot < layout.size(); ++slot) {
        const QString& key = layout.keyAt(slot);
        const qsizetype i = expected.firstOf(key);
        EXPECT_EQ(dict.contains(key), i >= 0) << where << " " << key.toStdString();
        EXPECT_EQ(dict.value(key), i >= 0 ? expected.pairs[size_t(i)].second : Value()) << where << " " << key.toStdString();
    }
    for (const QString& key : {QStringLiteral("foreign"), QStringLiteral("other")}) {
        const qsizetype i = expected.firstOf(key);
        EXPECT_EQ(dict.value(key), i >= 0 ? expected.pairs[size_t(i)].second : Value()) << where << " " << key.toStdString();
    }
    Dict plain;
    for (const auto& [k, v] : expected.pairs)
        plain.append(k, v);
    EXPECT_TRUE(dict == plain) << where;
    EXPECT_TRUE(plain == dict) << where;
}

// A value for a slot: mostly its default or a few others, so that slots go back and forth.
Value someValue(Random& random, const DictLayout& layout, qsizetype slot)
{
    switch (random(5)) {
    case 0:
    case 1: return layout.defaultAt(slot) ? *layout.defaultAt(slot) : Value::int32(7);
    case 2: return Value();
    case 3: return Value::int32(qint32(random(3)));
    default: return Value::string(QStringLiteral("text %1").arg(random(3)));
    }
}

// Appends a slot's value as the archive reader does: the default by appendDefaultSlot() when the
// slot took the default before, else appendSlot(), which says whether the value is the default.
void readSlot(Dict& dict, Pairs& expected, const DictLayout& layout, qsizetype slot, const Value& v, bool knownDefault)
{
    const Value* shared = layout.defaultAt(slot);
    const bool isDefault = shared && *shared == v && expected.firstOf(layout.keyAt(slot)) < 0;
    if (knownDefault && isDefault)
        dict.appendDefaultSlot(slot, v);
    else
        EXPECT_EQ(dict.appendSlot(slot, v), isDefault) << layout.keyAt(slot).toStdString();
    expected.append(layout.keyAt(slot), v);
}

// A reader's way through a dictionary: its keys in slot order, now and then one the layout lacks
// and one read twice.
void readMixed(Dict& d, Pairs& p, const DictLayout& l, Random& r)
{
    for (qsizetype s = 0; s < l.size(); ++s) {
        if (r(8) == 0) {
            const Value v = Value::int32(qint32(s));
            d.append(QStringLiteral("foreign"), v);
            p.append(QStringLiteral("foreign"), v);
        }
        if (r(4) == 0)
            continue;
        readSlot(d, p, l, s, someValue(r, l, s), r(2) == 0);
        if (r(10) == 0) {
            const qsizetype again = qsizetype(r(quint32(s + 1)));
            readSlot(d, p, l, again, someValue(r, l, again), false);
        }
    }
}
} // namespace

TEST(Dict, EveryWayOfBuildingHoldsThePairsInOrder)
{
    // Dictionaries of a layout built as a file's reader, a new record and a user's changes build
    // them, then changed with copies taken on the way: each holds what a plain list of pairs holds.
    using Build = void (*)(Dict&, Pairs&, const DictLayout&, Random&);
    const struct {
        const char* name;
        Build build;
    } routes[] = {
        {"read in slot order",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             for (qsizetype s = 0; s < l.size(); ++s)
                 if (r(5) != 0)
                     readSlot(d, p, l, s, someValue(r, l, s), r(2) == 0);
             d.squeeze();
         }},
        {"read in another order",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             std::vector<qsizetype> order;
             for (qsizetype s = 0; s < l.size(); ++s)
                 order.push_back(s);
             for (size_t i = order.size(); i > 1; --i)
                 std::swap(order[i - 1], order[r(quint32(i))]);
             order.resize(order.size() * 2 / 3);
             for (qsizetype s : order)
                 readSlot(d, p, l, s, someValue(r, l, s), r(2) == 0);
             d.squeeze();
         }},
        {"read with keys the layout lacks",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             for (qsizetype s = 0; s < l.size(); ++s) {
                 if (r(8) == 0) {
                     const QString foreign = r(2) ? QStringLiteral("foreign") : QStringLiteral("other");
                     const Value v = Value::int32(qint32(s));
                     d.append(foreign, v);
                     p.append(foreign, v);
                 }
                 if (r(3) != 0)
                     readSlot(d, p, l, s, someValue(r, l, s), r(2) == 0);
             }
             d.squeeze();
         }},
        {"read with a key twice",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             for (qsizetype s = 0; s < l.size(); ++s) {
                 readSlot(d, p, l, s, someValue(r, l, s), r(2) == 0);
                 if (r(10) == 0) {
                     const qsizetype again = qsizetype(r(quint32(s + 1)));
                     readSlot(d, p, l, again, someValue(r, l, again), false);
                 }
             }
             d.squeeze();
         }},
        {"read into room for the count of keys a file states (true or not)",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             const qsizetype stated[] = {0, 1, l.size() / 2, l.size(), l.size() * 3, qsizetype(1) << 40, -7};
             d = Dict(&l, stated[r(7)]);
             readMixed(d, p, l, r);
             d.squeeze();
         }},
        {"read into the room of the dictionary read before, then handed over",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             static std::vector<std::pair<const DictLayout*, Dict>> rooms;
             auto it = std::find_if(rooms.begin(), rooms.end(), [&](const auto& room) { return room.first == &l; });
             if (it == rooms.end())
                 it = rooms.insert(rooms.end(), {&l, Dict(&l, l.size())});
             Dict& room = it->second;
             readMixed(room, p, l, r);
             d = room.takeSqueezed();
             EXPECT_TRUE(room.isEmpty());
             EXPECT_EQ(room.layout(), &l);
             EXPECT_TRUE(room.begin() == room.end());
         }},
        {"made as a new record",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             const Value now = Value::date(Date{double(r(1000))});
             for (qsizetype s = 0; s < l.size(); ++s) {
                 const Value v = s % 4 == 2 ? now : (l.defaultAt(s) ? *l.defaultAt(s) : Value::int32(1));
                 EXPECT_EQ(d.appendSlot(s, v), l.defaultAt(s) && *l.defaultAt(s) == v);
                 p.append(l.keyAt(s), v);
             }
         }},
        {"set one by one",
         [](Dict& d, Pairs& p, const DictLayout& l, Random& r) {
             for (int i = 0; i < 40; ++i) {
                 const qsizetype s = qsizetype(r(quint32(l.size())));
                 const Value v = someValue(r, l, s);
                 d.set(l.keyAt(s), v);
                 p.set(l.keyAt(s), v);
             }
         }},
    };
    const DictLayout* layouts[] = {&layout(), &wideLayout(), &bareLayout(), &repeatingLayout()};
    for (const auto& route : routes) {
        for (const DictLayout* l : layouts) {
            for (quint32 seed = 1; seed <= 12; ++seed) {
                const std::string where = std::string(route.name) + ", " + std::to_string(l->size()) + " keys, seed "
                                          + std::to_string(seed);
                Random random{seed};
                Dict dict(l);
                Pairs expected;
                {
                    const UncountedChanges reading;
                    route.build(dict, expected, *l, random);
                }
                expectHolds(dict, expected, *l, where + ", built");
                if (HasFailure())
                    return;
                // Then changed, with copies taken on the way that must keep what they held.
                std::vector<std::pair<Dict, Pairs>> copies;
                for (int step = 0; step < 60; ++step) {
                    const qsizetype slot = qsizetype(random(quint32(l->size())));
                    const QString key = random(6) == 0 ? QStringLiteral("foreign") : l->keyAt(slot);
                    const Value v = someValue(random, *l, slot);
                    switch (random(8)) {
                    case 0: dict.set(key, v); expected.set(key, v); break;
                    case 1: dict.ref(key) = v; expected.set(key, v); break;
                    case 2: EXPECT_EQ(dict.remove(key), expected.remove(key)) << where; break;
                    case 3: dict.append(key, v); expected.append(key, v); break;
                    case 4: dict.squeeze(); break;
                    case 5: copies.emplace_back(dict, expected); break;
                    case 6: EXPECT_EQ(dict.value(key), expected.firstOf(key) < 0 ? Value() : expected.pairs[size_t(expected.firstOf(key))].second); break;
                    case 7:
                        // A slot's value changed in place, after the dictionary gave back its room.
                        dict.squeeze();
                        if (dict.contains(key)) {
                            dict.ref(key) = Value::string(QStringLiteral("changed"));
                            expected.set(key, Value::string(QStringLiteral("changed")));
                        }
                        break;
                    }
                    expectHolds(dict, expected, *l, where + ", step " + std::to_string(step));
                    if (HasFailure())
                        return;
                }
                for (const auto& [copy, held] : copies)
                    expectHolds(copy, held, *l, where + ", a copy");
                if (HasFailure())
                    return;
            }
        }
    }
}

TEST(Dict, ChangesOfALayoutsDictionariesAreCounted)
{
    static std::atomic<quint64> changes{0};
    static DictLayout counted(kLayoutKeys, {Value::image(QStringLiteral("icon")), Value::string(QString()), Value::int32(0),
                                            Value(), Value::string(QStringLiteral("x"))});
    counted.setChangeCounter(&changes);
    const QString title = QStringLiteral("title"), amount = QStringLiteral("amount");
    Dict d(&counted);
    {
        const UncountedChanges reading;
        d.appendSlot(1, Value::string(QStringLiteral("Miete")));
        d.appendDefaultSlot(2, Value::int32(0));
        d.set(amount, Value::int32(5));
    }
    EXPECT_EQ(changes.load(), 0u) << "a reader's changes are not counted";
    const auto counts = [&](const char* what, auto change) {
        const quint64 before = changes.load();
        change();
        return changes.load() > before ? std::string(what) : std::string(what) + " is not counted";
    };
    const Dict copy = d;
    EXPECT_EQ(counts("reading", [&] { (void)d.value(title); (void)d.keys(); (void)(d == copy); d.squeeze(); }),
              "reading is not counted");
    EXPECT_EQ(counts("set", [&] { d.set(title, Value::string(QStringLiteral("Strom"))); }), "set");
    EXPECT_EQ(counts("ref", [&] { d.ref(QStringLiteral("misc1")) = Value::int32(1); }), "ref");
    EXPECT_EQ(counts("append", [&] { d.append(QStringLiteral("foreign"), Value::int32(1)); }), "append");
    EXPECT_EQ(counts("remove", [&] { d.remove(amount); }), "remove");
    EXPECT_EQ(counts("removing nothing", [&] { d.remove(amount); }), "removing nothing is not counted");
    EXPECT_EQ(counts("clear", [&] { d.clear(); }), "clear");
    EXPECT_EQ(copy.value(title).toString(), QStringLiteral("Miete"));
}

TEST(Dict, ACopyReadOnAnotherThreadKeepsWhatItHeldWhileTheOriginalChanges)
{
    // The save reads frozen copies on its thread while the user goes on changing the originals.
  for (const DictLayout* layout : {&wideLayout(), &repeatingLayout()}) {
    const DictLayout& l = *layout;
    Random random{99};
    Dict original(&l);
    Pairs expected;
    for (qsizetype s = 0; s < l.size(); s += 2)
        readSlot(original, expected, l, s, someValue(random, l, s), false);
    original.squeeze();
    for (int round = 0; round < 30; ++round) {
        const Dict frozen = original;
        const Pairs held = expected;
        std::atomic<int> wrong{0};
        std::thread reader([&] {
            for (int i = 0; i < 50; ++i) {
                size_t n = 0;
                for (const auto& [k, v] : frozen) {
                    if (n >= held.pairs.size() || k != held.pairs[n].first || v != held.pairs[n].second)
                        ++wrong;
                    ++n;
                }
                if (n != held.pairs.size())
                    ++wrong;
            }
        });
        for (int i = 0; i < 50; ++i) {
            const qsizetype s = qsizetype(random(quint32(l.size())));
            const Value v = someValue(random, l, s);
            if (random(3) == 0) {
                original.remove(l.keyAt(s));
                expected.remove(l.keyAt(s));
            } else {
                original.set(l.keyAt(s), v);
                expected.set(l.keyAt(s), v);
            }
        }
        reader.join();
        EXPECT_EQ(wrong.load(), 0) << "round " << round;
        expectHolds(frozen, held, l, "frozen, round " + std::to_string(round));
        expectHolds(original, expected, l, "original, round " + std::to_string(round));
        if (HasFailure())
            return;
    }
  }
}

TEST(Dict, ARepeatingSlotKeepsEachValueOnceForEveryDictionary)
{
    const QStringList keys{QStringLiteral("account"), QStringLiteral("title"), QStringLiteral("rate"), QStringLiteral("date")};
    const DictLayout l(keys, {Value::string(QString()), Value::string(QString()), Value::float32(0.0f), Value()}, {0, 2, 3});
    const QString account = QStringLiteral("account"), rate = QStringLiteral("rate");
    const auto made = [&](const Value& a, const Value& r) {
        Dict d(&l);
        d.appendSlot(0, a);
        d.appendSlot(1, Value::string(QStringLiteral("Miete Büro")));
        d.appendSlot(2, r);
        d.squeeze();
        return d;
    };
    const Dict a = made(Value::string(QStringLiteral("Bürobedarf")), Value::float32(19.0f));
    const Dict b = made(Value::string(QStringLiteral("Bürobedarf")), Value::float32(7.0f));
    // One value for both, kept by the layout; the text of a slot that does not repeat is the dictionary's own.
    EXPECT_EQ(&a.value(account), &b.value(account));
    EXPECT_EQ(a.value(account).toString(), QStringLiteral("Bürobedarf"));
    EXPECT_EQ(a.footprint().ownValues, 1u);
    EXPECT_EQ(a.footprint().commonValues, 2u);
    EXPECT_EQ(b.value(rate).toFloat(), 7.0f);

    // What a reader tells apart stays apart: the null and the empty text, 0 and -0, a date's bits.
    struct Case {
        const char* what;
        qsizetype slot;
        Value first, second;
    };
    const Case cases[] = {
        {"null and empty text", 0, Value::string(QString()), Value::string(QStringLiteral(""))},
        {"0 and -0", 2, Value::float32(0.0f), Value::float32(-0.0f)},
        {"float and double", 2, Value::float32(1.0f), Value::real(1.0)},
        {"dates 0 and -0", 3, Value::date(Date{0.0}), Value::date(Date{-0.0})},
        {"text and image", 0, Value::string(QStringLiteral("x")), Value::image(QStringLiteral("x"))},
    };
    for (const Case& c : cases) {
        Dict first(&l), second(&l);
        first.appendSlot(c.slot, c.first);
        second.set(keys[c.slot], Value());
        second.set(keys[c.slot], c.second);
        const Value& x = first.value(keys[c.slot]);
        const Value& y = second.value(keys[c.slot]);
        EXPECT_EQ(x.kind(), c.first.kind()) << c.what;
        EXPECT_EQ(y.kind(), c.second.kind()) << c.what;
        EXPECT_EQ(x.toString().isNull(), c.first.toString().isNull()) << c.what;
        EXPECT_EQ(y.toString().isNull(), c.second.toString().isNull()) << c.what;
        EXPECT_EQ(std::signbit(x.toDouble()), std::signbit(c.first.toDouble())) << c.what;
        EXPECT_EQ(std::signbit(y.toDouble()), std::signbit(c.second.toDouble())) << c.what;
        if (c.first.toDate()) {
            EXPECT_EQ(std::signbit(y.toDate()->seconds), std::signbit(c.second.toDate()->seconds)) << c.what;
        }
    }

    // A long text stays the dictionary's own; once the slot keeps as many values as it can, the
    // others are the dictionaries' own, and every one reads as it was put in.
    Dict longText(&l);
    longText.appendSlot(0, Value::string(QString(DictLayout::kLongestCommonText + 1, u'x')));
    EXPECT_EQ(longText.footprint().commonValues, 0u);
    std::vector<Dict> many;
    for (quint32 i = 0; i < DictLayout::kCommonValues + 20; ++i)
        many.push_back(made(Value::string(QStringLiteral("Konto %1").arg(i)), Value::float32(float(i))));
    for (quint32 i = 0; i < many.size(); ++i) {
        EXPECT_EQ(many[i].value(account).toString(), QStringLiteral("Konto %1").arg(i));
        EXPECT_EQ(many[i].value(rate).toFloat(), float(i));
        if (i >= 2 && i < 200) {
            EXPECT_EQ(many[i].footprint().commonValues, 2u) << i;
        } else if (i >= DictLayout::kCommonValues + 5) {
            EXPECT_EQ(many[i].footprint().commonValues, 0u) << i; // both slots keep as many as they can
        }
    }
}

TEST(Dict, EqualValuesOfOneDictionaryAreKeptOnce)
{
    // An entry's dates of its making and its amounts with and without VAT are mostly equal: the
    // dictionary keeps each value once, however many slots hold it. A slot changed (set, changed
    // in place, removed) leaves the others as they were, in the dictionary and in its copies.
    const QStringList keys{QStringLiteral("date"),   QStringLiteral("made1"),      QStringLiteral("made2"),
                           QStringLiteral("made3"),  QStringLiteral("amount"),     QStringLiteral("amountWith"),
                           QStringLiteral("title"),  QStringLiteral("note")};
    const DictLayout l(keys, {Value(), Value(), Value(), Value(), Value::float32(0.0f), Value::float32(0.0f),
                              Value::string(QString()), Value::string(QString())});
    const auto key = [&](int i) { return keys[i]; };
    const Value made = Value::date(Date{5000.5});
    const Value amount = Value::float32(-119.0f);
    const Value title = Value::string(QStringLiteral("Bürobedarf"));
    const std::vector<Value> values{Value::date(Date{4000.0}), made, made, made, amount, amount, title, title};
    // Read from a file, and made as a new record is: every slot at its default, then set.
    Dict read(&l);
    Dict made2(&l);
    for (qsizetype s = 0; s < l.size(); ++s) {
        read.appendSlot(s, values[size_t(s)]);
        made2.appendSlot(s, *l.defaultAt(s));
    }
    read.squeeze();
    for (qsizetype s = 0; s < l.size(); ++s)
        made2.set(key(int(s)), values[size_t(s)]);
    for (const Dict* d : {&read, &made2}) {
        EXPECT_EQ(d->footprint().ownValues, 4u);
        EXPECT_EQ(&d->value(key(1)), &d->value(key(3)));
        for (qsizetype s = 0; s < l.size(); ++s)
            EXPECT_EQ(d->value(key(int(s))), values[size_t(s)]) << s;
    }
    EXPECT_EQ(read, made2);

    const Dict copy = read;
    read.set(key(2), Value::date(Date{6000.0}));
    read.ref(key(4)) = Value::float32(-100.0f);
    read.remove(key(6));
    const std::vector<Value> changed{values[0], made, Value::date(Date{6000.0}), made, Value::float32(-100.0f), amount};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(read.value(key(s)), changed[size_t(s)]) << s;
        EXPECT_EQ(copy.value(key(s)), values[size_t(s)]) << s;
    }
    EXPECT_FALSE(read.contains(key(6)));
    EXPECT_EQ(read.value(key(7)), title);
    EXPECT_EQ(copy.value(key(6)), title);
    EXPECT_EQ(read.footprint().ownValues, 6u);
    // Set back to the values it held: each kept once again.
    read.set(key(2), made);
    read.set(key(4), amount);
    read.set(key(7), Value::string(QString()));
    EXPECT_EQ(read.footprint().ownValues, 3u);
    EXPECT_EQ(read.keys(), (QStringList{key(0), key(1), key(2), key(3), key(4), key(5), key(7)}));
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(read.value(key(s)), values[size_t(s)]) << s;
    // A dictionary value held by two slots, changed in place through one of them.
    const Value inner = Value::dict(Dict{{QStringLiteral("k"), Value::int32(1)}});
    Dict outer(&l);
    outer.appendSlot(6, inner);
    outer.appendSlot(7, inner);
    EXPECT_EQ(outer.footprint().ownValues, 1u);
    outer.ref(key(7)).mutableDict().set(QStringLiteral("k"), Value::int32(2));
    EXPECT_EQ(outer.value(key(6)).toDict().value(QStringLiteral("k")).toInt(), 1);
    EXPECT_EQ(outer.value(key(7)).toDict().value(QStringLiteral("k")).toInt(), 2);
    EXPECT_EQ(inner.toDict().value(QStringLiteral("k")).toInt(), 1);
}

TEST(Dict, ASetValueLikeTheDefaultOrACommonValueIsNotKeptTwice)
{
    const DictLayout l({QStringLiteral("kind"), QStringLiteral("amount"), QStringLiteral("note")},
                       {Value::int32(0), Value::float32(0.0f), Value::string(QString())}, {0});
    Dict d(&l);
    for (qsizetype s = 0; s < l.size(); ++s)
        d.appendSlot(s, *l.defaultAt(s));
    const Dict before = d;
    // Arithmetic that ends at the default, a kind set back and forth: nothing of the dictionary's own.
    d.set(QStringLiteral("amount"), Value::float32(12.5f));
    d.set(QStringLiteral("note"), Value::string(QStringLiteral("Skonto")));
    d.set(QStringLiteral("kind"), Value::int32(2));
    EXPECT_EQ(d.footprint().ownValues, 2u);
    EXPECT_EQ(d.footprint().commonValues, 1u);
    d.set(QStringLiteral("amount"), Value::float32(0.0f));
    d.set(QStringLiteral("note"), Value::string(QString()));
    d.set(QStringLiteral("kind"), Value::int32(0));
    EXPECT_EQ(d.footprint().ownValues, 0u);
    EXPECT_EQ(d.footprint().commonValues, 0u);
    EXPECT_EQ(d, before);
    EXPECT_EQ(d.keys(), before.keys());
    // An empty text set where the default is the null text is kept as it was given.
    d.set(QStringLiteral("note"), Value::string(QStringLiteral("")));
    EXPECT_FALSE(d.value(QStringLiteral("note")).toString().isNull());
    // A value changed in place through ref() leaves the common value alone.
    d.set(QStringLiteral("kind"), Value::int32(2));
    d.ref(QStringLiteral("kind")) = Value::int32(3);
    Dict other(&l);
    other.appendSlot(0, Value::int32(2));
    EXPECT_EQ(other.value(QStringLiteral("kind")).toInt(), 2);
    EXPECT_EQ(d.value(QStringLiteral("kind")).toInt(), 3);
}

TEST(Dict, DictionariesMadeOnSeveralThreadsShareTheirCommonValues)
{
    // The start reads the database on one thread while another makes records of the same class.
    const DictLayout l({QStringLiteral("account"), QStringLiteral("rate")}, {Value::string(QString()), Value::int32(0)}, {0, 1});
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<Dict>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                Dict d(&l);
                d.appendSlot(0, Value::string(QStringLiteral("Konto %1").arg((i * 7 + t) % 300)));
                d.appendSlot(1, Value::int32(0));
                d.set(QStringLiteral("rate"), Value::int32((i + t) % 400));
                made[size_t(t)].push_back(std::move(d));
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) {
            const Dict& d = made[size_t(t)][size_t(i)];
            ASSERT_EQ(d.value(QStringLiteral("account")).toString(), QStringLiteral("Konto %1").arg((i * 7 + t) % 300));
            ASSERT_EQ(d.value(QStringLiteral("rate")).toInt(), (i + t) % 400);
        }
}

namespace {
// Values a repeating slot must tell apart though their texts or bits agree: texts and images
// of one name, whole numbers of two widths, floats and doubles, dates, flags, the null and the
// empty text, 0 and -0, and texts of one length that differ only at their end. As many as a
// slot keeps.
std::vector<Value> valuesToTellApart()
{
    std::vector<Value> v{Value::string(QString()), Value::string(QStringLiteral("")), Value::float32(0.0f),
                         Value::float32(-0.0f), Value::real(0.0), Value::real(-0.0), Value::date(Date{0.0}),
                         Value::date(Date{-0.0}), Value::int32(0), Value::int64(0), Value::boolean(false),
                         Value::boolean(true), Value()};
    for (int n = 1; n <= 31; ++n) {
        v.push_back(Value::string(QString::number(n)));
        v.push_back(Value::image(QString::number(n)));
        v.push_back(Value::int32(n));
        v.push_back(Value::int64(n));
        v.push_back(Value::float32(float(n)));
        v.push_back(Value::real(double(n)));
        v.push_back(Value::date(Date{double(n)}));
    }
    for (int n = 0; v.size() < DictLayout::kCommonValues; ++n)
        v.push_back(Value::string(QStringLiteral("Konto %1").arg(n, 4, 10, QLatin1Char('0'))));
    return v;
}

// The same value made again: its text in a block of its own.
Value madeAgain(const Value& v)
{
    if (v.kind() == Value::Kind::String && !v.toString().isEmpty())
        return Value::string(QString(v.textView().data(), v.textView().size()));
    if (v.kind() == Value::Kind::Image)
        return Value::image(QString(v.imageName().data(), v.imageName().size()));
    return v;
}

// Everything a reader or a file tells apart.
void expectSame(const Value& a, const Value& b, const char* what, size_t i)
{
    EXPECT_EQ(a.kind(), b.kind()) << what << " " << i;
    EXPECT_TRUE(a == b) << what << " " << i;
    EXPECT_EQ(a.toString().isNull(), b.toString().isNull()) << what << " " << i;
    EXPECT_EQ(std::signbit(a.toDouble()), std::signbit(b.toDouble())) << what << " " << i;
    EXPECT_EQ(a.toDate().has_value(), b.toDate().has_value()) << what << " " << i;
    if (a.toDate() && b.toDate()) {
        EXPECT_EQ(std::signbit(a.toDate()->seconds), std::signbit(b.toDate()->seconds)) << what << " " << i;
    }
}
} // namespace

TEST(Dict, ARepeatingSlotFindsEachOfItsValuesAndNoOtherUpToItsLimit)
{
    const QString key = QStringLiteral("group"), other = QStringLiteral("title");
    const DictLayout l({key, other}, {Value::string(QStringLiteral("none")), Value::string(QString())}, {0});
    const std::vector<Value> values = valuesToTellApart();
    ASSERT_EQ(values.size(), size_t(DictLayout::kCommonValues));

    // Each kept by the layout, once, in a place of its own.
    std::vector<Dict> first;
    std::vector<const Value*> kept;
    for (size_t i = 0; i < values.size(); ++i) {
        Dict d(&l);
        d.appendSlot(0, values[i]);
        d.appendSlot(1, Value::string(QStringLiteral("Miete")));
        EXPECT_EQ(d.footprint().commonValues, 1u) << i;
        expectSame(d.value(key), values[i], "first", i);
        kept.push_back(&d.value(key));
        first.push_back(std::move(d));
    }
    std::vector<const Value*> places = kept;
    std::sort(places.begin(), places.end());
    EXPECT_EQ(std::unique(places.begin(), places.end()), places.end());

    // Met again, made afresh, in any order and by any way of putting it in: the value kept.
    for (size_t n = 0; n < values.size(); ++n) {
        const size_t i = (n * 97) % values.size();
        Dict appended(&l), set(&l);
        appended.appendSlot(0, madeAgain(values[i]));
        set.set(key, Value::string(QStringLiteral("before")));
        set.set(key, madeAgain(values[i]));
        EXPECT_EQ(&appended.value(key), kept[i]) << i;
        EXPECT_EQ(&set.value(key), kept[i]) << i;
        expectSame(set.value(key), values[i], "set", i);

        // A copy changed to another kept value finds that one; the original keeps its own.
        const size_t j = (i + 1) % values.size();
        Dict copy = first[i];
        copy.set(key, madeAgain(values[j]));
        EXPECT_EQ(&copy.value(key), kept[j]) << i;
        EXPECT_EQ(&first[i].value(key), kept[i]) << i;
        expectSame(first[i].value(key), values[i], "original", i);
    }

    // The slot is full: values it does not hold are the dictionaries' own, like as they may look
    // to one kept, and read as they were put in.
    const Value beyond[] = {Value::image(QStringLiteral("Konto 0001")), Value::string(QStringLiteral("Konto 9999")),
                            Value::int64(1000), Value::date(Date{32.0}), Value::real(0.5)};
    for (size_t i = 0; i < std::size(beyond); ++i) {
        Dict d(&l);
        d.appendSlot(0, beyond[i]);
        EXPECT_EQ(d.footprint().commonValues, 0u) << i;
        EXPECT_EQ(std::find(kept.begin(), kept.end(), &d.value(key)), kept.end()) << i;
        expectSame(d.value(key), beyond[i], "beyond", i);
    }
    // Many more looked for in the full slot, none of them kept: none is taken for a kept one.
    for (int n = 0; n < 3000; ++n) {
        const Value v = n % 3 == 0   ? Value::string(QStringLiteral("Konto %1").arg(n + 1000, 4, 10, QLatin1Char('0')))
                        : n % 3 == 1 ? Value::int32(n + 1000)
                                     : Value::real(double(n) + 0.25);
        Dict d(&l);
        d.appendSlot(0, v);
        ASSERT_EQ(d.footprint().commonValues, 0u) << n;
        expectSame(d.value(key), v, "many", size_t(n));
    }
}

TEST(Dict, ValuesAddedToARepeatingSlotOnSeveralThreadsAtOnceAreKeptOnce)
{
    const QString key = QStringLiteral("account");
    const DictLayout l({key}, {Value::string(QString())}, {0});
    constexpr int kThreads = 4, kTexts = 200;
    std::vector<std::vector<Dict>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread its own blocks of the same texts, in an order of its own.
            for (int n = 0; n < kTexts; ++n) {
                Dict d(&l);
                d.appendSlot(0, Value::string(QStringLiteral("Konto %1").arg((n * (2 * t + 1) + t) % kTexts)));
                made[size_t(t)].push_back(std::move(d));
            }
        });
    for (std::thread& th : threads)
        th.join();
    std::vector<const Value*> place(kTexts, nullptr);
    for (int t = 0; t < kThreads; ++t)
        for (int n = 0; n < kTexts; ++n) {
            const Dict& d = made[size_t(t)][size_t(n)];
            const int text = (n * (2 * t + 1) + t) % kTexts;
            ASSERT_EQ(d.value(key).toString(), QStringLiteral("Konto %1").arg(text));
            ASSERT_EQ(d.footprint().commonValues, 1u);
            if (!place[size_t(text)])
                place[size_t(text)] = &d.value(key);
            EXPECT_EQ(&d.value(key), place[size_t(text)]) << text;
        }
}

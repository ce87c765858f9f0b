#include "platform/value.h"

#include <gtest/gtest.h>

#include <limits>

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
    EXPECT_EQ(text.stringIf(), copy.stringIf()); // one text for both
    // The null and the empty text stay apart without a text of their own.
    EXPECT_TRUE(Value::string(QString()).toString().isNull());
    EXPECT_FALSE(Value::string(QStringLiteral("")).toString().isNull());
    EXPECT_EQ(Value::string(QString()), Value::string(QStringLiteral("")));
    EXPECT_EQ(Value::image(QStringLiteral("client")).imageName(), QStringLiteral("client"));
    EXPECT_EQ(Value::data(QByteArray("\0x", 2)).toData(), QByteArray("\0x", 2));
    EXPECT_EQ(Value::uid(7).uidIndex(), 7u);
    EXPECT_EQ(Value::date(Date{-0.5}).toDate()->seconds, -0.5);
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

// Both dictionaries hold the same pairs in the same order.
void expectSame(const Dict& slotted, const Dict& plain, const std::string& where)
{
    ASSERT_EQ(slotted.keys(), plain.keys()) << where;
    ASSERT_EQ(slotted.size(), plain.size()) << where;
    EXPECT_TRUE(slotted == plain) << where;
    EXPECT_TRUE(plain == slotted) << where;
    for (const QString& k : kLayoutKeys + QStringList{QStringLiteral("other"), QStringLiteral("more")}) {
        EXPECT_EQ(slotted.contains(k), plain.contains(k)) << where << " " << k.toStdString();
        EXPECT_EQ(slotted.value(k), plain.value(k)) << where << " " << k.toStdString();
    }
    qsizetype n = 0;
    for (const auto& [k, v] : slotted) {
        EXPECT_EQ(k, plain.keys().at(n)) << where;
        ++n;
    }
    EXPECT_EQ(n, plain.size()) << where;
}
} // namespace

TEST(Dict, WithALayoutBehavesAsWithout)
{
    // Random changes to a dictionary with slots and to a plain one: both must always agree,
    // and copies taken on the way keep what they held (copy on write).
    const QStringList keys = kLayoutKeys + QStringList{QStringLiteral("other"), QStringLiteral("more")};
    quint32 seed = 12345;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 200; ++round) {
        Dict slotted(&layout());
        Dict plain;
        std::vector<std::pair<Dict, Dict>> copies;
        for (int step = 0; step < 150; ++step) {
            const QString& k = keys[qsizetype(next(quint32(keys.size())))];
            const Value v = next(3) == 0 ? Value() : Value::int32(qint32(next(4)));
            switch (next(5)) {
            case 0: slotted.set(k, v); plain.set(k, v); break;
            case 1: slotted.append(k, v); plain.append(k, v); break;
            case 2: EXPECT_EQ(slotted.remove(k), plain.remove(k)); break;
            case 3: slotted.ref(k) = v; plain.ref(k) = v; break;
            case 4: copies.emplace_back(slotted, plain); break;
            }
            expectSame(slotted, plain, "round " + std::to_string(round) + " step " + std::to_string(step));
            if (HasFailure())
                return;
        }
        for (const auto& [s, p] : copies)
            expectSame(s, p, "copy of round " + std::to_string(round));
        EXPECT_EQ(slotted.layout(), &layout());
        slotted.clear();
        EXPECT_TRUE(slotted.isEmpty());
        EXPECT_EQ(slotted.layout(), &layout());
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

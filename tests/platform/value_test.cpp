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

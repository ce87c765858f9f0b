#include "model/recordviews.h"

#include <gtest/gtest.h>

#include <functional>

using namespace selvano;

namespace {

const KeyInfo* keyOf(RecordType type, const QString& key)
{
    for (const KeyInfo& k : RecordClass::of(type).keys)
        if (k.key == key)
            return &k;
    return nullptr;
}

// One accessor: the key it must read, the kind the class table gives that key,
// and the accessor's value as a Value for comparing.
struct Accessor {
    const char* name;
    RecordType type;
    const char* key;
    KeyInfo::Kind kind;
    std::function<Value(const Record&)> read;
};

Value f(float v) { return Value::float32(v); }
Value i(qint32 v) { return Value::int32(v); }
Value b(bool v) { return Value::boolean(v); }
Value s(const QString& v) { return Value::string(v); }

// A value of the kind unlike any default, to see the accessor read the key it names.
Value marker(KeyInfo::Kind kind)
{
    switch (kind) {
    case KeyInfo::Kind::Float: return Value::float32(-1234.5f);
    case KeyInfo::Kind::Int: return Value::int32(7);
    case KeyInfo::Kind::Flag: return Value::boolean(true);
    case KeyInfo::Kind::Text: return Value::string(QStringLiteral("marker"));
    default: return Value::date(Date{441763200.0});
    }
}

std::vector<Accessor> accessors()
{
    using K = KeyInfo::Kind;
    using RT = RecordType;
    return {
        {"kind", RT::Item, "kind", K::Int, [](const Record& r) { return i(ItemView(r).kind()); }},
        {"title", RT::Item, "title", K::Text, [](const Record& r) { return s(ItemView(r).title()); }},
        {"number", RT::Item, "number", K::Text, [](const Record& r) { return s(ItemView(r).number()); }},
        {"group", RT::Item, "group", K::Text, [](const Record& r) { return s(ItemView(r).group()); }},
        {"account", RT::Item, "account", K::Text, [](const Record& r) { return s(ItemView(r).account()); }},
        {"accountNumber", RT::Item, "accountNumber", K::Text, [](const Record& r) { return s(ItemView(r).accountNumber()); }},
        {"date", RT::Item, "date", K::Date, [](const Record& r) { return ItemView(r).date(); }},
        {"comment", RT::Item, "comment", K::Text, [](const Record& r) { return s(ItemView(r).comment()); }},
        {"receipt", RT::Item, "misc1", K::Text, [](const Record& r) { return s(ItemView(r).receipt()); }},
        {"hasVat", RT::Item, "taxBool", K::Flag, [](const Record& r) { return b(ItemView(r).hasVat()); }},
        {"taxTag", RT::Item, "taxTag", K::Int, [](const Record& r) { return i(ItemView(r).taxTag()); }},
        {"taxRate", RT::Item, "taxPerecent", K::Float, [](const Record& r) { return f(ItemView(r).taxRate()); }},
        {"vatAmount", RT::Item, "taxFee", K::Float, [](const Record& r) { return f(ItemView(r).vatAmount()); }},
        {"inputVat", RT::Item, "taxFeeGet", K::Float, [](const Record& r) { return f(ItemView(r).inputVat()); }},
        {"outputVat", RT::Item, "taxFeePay", K::Float, [](const Record& r) { return f(ItemView(r).outputVat()); }},
        {"grossIncome", RT::Item, "incomeWith", K::Float, [](const Record& r) { return f(ItemView(r).grossIncome()); }},
        {"netIncome", RT::Item, "incomeWithout", K::Float, [](const Record& r) { return f(ItemView(r).netIncome()); }},
        {"grossExpense", RT::Item, "expenseWith", K::Float, [](const Record& r) { return f(ItemView(r).grossExpense()); }},
        {"netExpense", RT::Item, "expenseWithout", K::Float, [](const Record& r) { return f(ItemView(r).netExpense()); }},
        {"amount", RT::Item, "finalAmount", K::Float, [](const Record& r) { return f(ItemView(r).amount()); }},
        {"gross", RT::Item, "finalAmountWith", K::Float, [](const Record& r) { return f(ItemView(r).gross()); }},
        {"net", RT::Item, "finalAmountWithout", K::Float, [](const Record& r) { return f(ItemView(r).net()); }},
        {"isUnpaid", RT::Item, "unpaidBool", K::Flag, [](const Record& r) { return b(ItemView(r).isUnpaid()); }},
        {"openGross", RT::Item, "openWith", K::Float, [](const Record& r) { return f(ItemView(r).openGross()); }},
        {"openNet", RT::Item, "openWithout", K::Float, [](const Record& r) { return f(ItemView(r).openNet()); }},
        {"hasCustomDatevData", RT::Item, "customDatevData", K::Flag, [](const Record& r) { return b(ItemView(r).hasCustomDatevData()); }},
        {"customDatevAccount", RT::Item, "customDatevAccount", K::Text, [](const Record& r) { return s(ItemView(r).customDatevAccount()); }},
        {"customDatevKey", RT::Item, "customDatevKey", K::Text, [](const Record& r) { return s(ItemView(r).customDatevKey()); }},

        {"tab title", RT::Thelist, "title", K::Text, [](const Record& r) { return s(ThelistView(r).title()); }},
        {"tab date", RT::Thelist, "date", K::Date, [](const Record& r) { return ThelistView(r).date(); }},
        {"isFiled", RT::Thelist, "taxBool", K::Flag, [](const Record& r) { return b(ThelistView(r).isFiled()); }},
        {"payment", RT::Thelist, "payment", K::Float, [](const Record& r) { return f(ThelistView(r).payment()); }},
        {"additionalPayment", RT::Thelist, "additionalPayment", K::Float, [](const Record& r) { return f(ThelistView(r).additionalPayment()); }},
        {"rePayment", RT::Thelist, "rePayment", K::Float, [](const Record& r) { return f(ThelistView(r).rePayment()); }},
        {"balance", RT::Thelist, "balance", K::Float, [](const Record& r) { return f(ThelistView(r).balance()); }},

        {"yearText", RT::Year, "dateValue", K::Text, [](const Record& r) { return s(YearView(r).yearText()); }},
    };
}

} // namespace

TEST(RecordViews, EveryAccessorReadsTheKeyOfTheClassTableWithItsDefault)
{
    for (const Accessor& a : accessors()) {
        SCOPED_TRACE(a.name);
        const QString key = QString::fromLatin1(a.key);
        const KeyInfo* info = keyOf(a.type, key);
        ASSERT_NE(info, nullptr) << "the class has no key " << a.key;
        EXPECT_EQ(info->kind, a.kind);

        // A new record: the accessor reads the class's default.
        const RecordPtr fresh = Record::create(a.type);
        if (a.kind == KeyInfo::Kind::Date)
            EXPECT_TRUE(a.read(*fresh).toDate().has_value());
        else
            EXPECT_TRUE(a.read(*fresh) == fresh->value(key));

        // The key set to a marker: the accessor reads it.
        const RecordPtr marked = Record::create(a.type);
        marked->setValue(key, marker(a.kind));
        if (a.kind == KeyInfo::Kind::Date)
            EXPECT_TRUE(a.read(*marked) == marked->value(key));
        else
            EXPECT_TRUE(a.read(*marked) == marker(a.kind));

        // The key absent (a file of another version): the accessor reads as the record does.
        const RecordPtr bare = Record::createBare(a.type);
        EXPECT_TRUE(a.read(*bare) == Value() || !a.read(*bare).toBool());
    }
}

TEST(RecordViews, TabSettersWriteTheirKeysAndTheListsAreTheClassLists)
{
    const RecordPtr tab = Record::create(RecordType::Thelist);
    ThelistEdit edit(*tab);
    struct Case { const char* key; std::function<void()> set; Value expected; };
    const Case cases[] = {
        {"payment", [&] { edit.setPayment(1.5f); }, Value::float32(1.5f)},
        {"additionalPayment", [&] { edit.setAdditionalPayment(2.5f); }, Value::float32(2.5f)},
        {"rePayment", [&] { edit.setRePayment(3.5f); }, Value::float32(3.5f)},
        {"balance", [&] { edit.setBalance(-4.5f); }, Value::float32(-4.5f)},
        {"taxBool", [&] { edit.setFiled(true); }, Value::boolean(true)},
        {"date", [&] { edit.setDate(Value::date(Date{441763200.0})); }, Value::date(Date{441763200.0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        EXPECT_TRUE(tab->value(QString::fromLatin1(c.key)) == c.expected);
    }

    EXPECT_EQ(ThelistKeys::entries(), QStringLiteral("items"));
    EXPECT_GE(RecordClass::of(RecordType::Thelist).listIndex(ThelistKeys::entries()), 0);
    EXPECT_GE(RecordClass::of(RecordType::Year).listIndex(YearKeys::tabs()), 0);
    EXPECT_TRUE(keyOf(RecordType::Thelist, ThelistKeys::voranmeldungComment()));

    const RecordPtr entry = Record::create(RecordType::Item);
    tab->mutableRecords(QStringLiteral("items")).append(entry);
    ASSERT_EQ(ThelistView(*tab).entries().size(), 1);
    EXPECT_EQ(ThelistView(*tab).entries().first(), entry);

    const RecordPtr year = Record::create(RecordType::Year);
    year->mutableRecords(QStringLiteral("thelists")).append(tab);
    ASSERT_EQ(YearView(*year).tabs().size(), 1);
    EXPECT_EQ(YearView(*year).tabs().first(), tab);
}

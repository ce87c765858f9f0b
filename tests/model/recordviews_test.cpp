/*
 * Checks that the typed views and edits over a generic Record read and write the string keys which
 * the class tables list. Rows of an accessor table go through checkAccessor, which tries each
 * accessor on a new record, on one with a marker value set and on a bare one. Setter tests run the
 * other way: a closure calls the typed setter, then the raw key is read back from the same record.
 * The remaining tests cover list names, nested records, and keys whose stored kind can vary. Key
 * names are mostly written out as literals, so a changed constant behind a view makes a row fail
 * instead of changing both sides together.
 */
#include "model/recordviews.h"

#include <gtest/gtest.h>

#include <functional>

using namespace selvano;

namespace {

// Looks a key up in the table of one class and returns null when it isn't there, which the tests
// use as the "no such key" answer. The pointer goes into the table's own storage, so it may be
// used only as long as that table lives.
const KeyInfo* keyOf(RecordType type, const QString& key)
{
    // The first match wins, and QString comparison is case-sensitive: the key "UUID" would not be
    // found as "uuid".
    for (const KeyInfo& k : RecordClass::of(type).keys)
        if (k.key == key)
            return &k;
    return nullptr;
}

// One accessor: the key it must read, the kind the class table gives that key,
// and the accessor's value as a Value for comparing.
struct Accessor {
    // A label for failure messages only; it takes no part in a lookup. Where two classes have an
    // accessor of the same name, the labels differ, as in "title" for an entry and "tab title" for
    // a tab.
    const char* name;
    RecordType type;
    // Converted with fromLatin1 before use, so a key outside ASCII in a UTF-8 source file would
    // turn into a different string and not be found.
    const char* key;
    KeyInfo::Kind kind;
    // Builds the view from the record it is handed and keeps nothing, so one row can be run on
    // several records in turn.
    std::function<Value(const Record&)> read;
};

// These four wrappers fix the kind of the Value explicitly, so a typed accessor's result can be
// compared with what the record stores. Accessors that already return a Value, such as date() or
// image(), go without them.
Value f(float v) { return Value::float32(v); }
Value i(qint32 v) { return Value::int32(v); }
Value b(bool v) { return Value::boolean(v); }
Value s(const QString& v) { return Value::string(v); }

// A value of the kind unlike any default, to see the accessor read the key it names.
Value marker(KeyInfo::Kind kind)
{
    // Date has no case of its own and falls to the default branch. A kind added to KeyInfo later
    // would also get a date here, so it needs its own case before an accessor of that kind is
    // listed.
    switch (kind) {
    // A half is exact in binary floating point, so the value survives storing and reading and can
    // be compared with ==.
    case KeyInfo::Kind::Float: return Value::float32(-1234.5f);
    case KeyInfo::Kind::Int: return Value::int32(7);
    // A flag has just one other value, so this marker tells a real read from a fallback only where
    // the default is false.
    case KeyInfo::Kind::Flag: return Value::boolean(true);
    case KeyInfo::Kind::Text: return Value::string(QStringLiteral("marker"));
    case KeyInfo::Kind::Image: return Value::image(QStringLiteral("marker"));
    default: return Value::date(Date{441763200.0});
    }
}

// The accessors of entries, tabs, years, clients, accounts, groups and files, with the key each
// must read. Accessor and key often differ in name: receipt() reads "misc1" and vatAmount() reads
// "taxFee". One key can also serve two meanings, since "taxBool" is hasVat() on an Item but
// isFiled() on a Thelist; the type in the row decides which table is searched.
std::vector<Accessor> accessors()
{
    using K = KeyInfo::Kind;
    using RT = RecordType;
    // The key strings have to match the class table letter for letter, "taxPerecent" included, or
    // keyOf returns null and the row fails.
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

        {"image", RT::Item, "image", K::Image, [](const Record& r) { return ItemView(r).image(); }},
        {"filePath", RT::Item, "filePath", K::Text, [](const Record& r) { return s(ItemView(r).filePath()); }},
        {"grandTotalUid", RT::Item, "misc3", K::Text, [](const Record& r) { return ItemView(r).grandTotalUid(); }},
        {"uuid", RT::Item, "UUID", K::Text, [](const Record& r) { return s(ItemView(r).uuid()); }},
        {"cashBookMark", RT::Item, "misc9", K::Text, [](const Record& r) { return s(ItemView(r).cashBookMark()); }},
        {"tab comment", RT::Thelist, "comment", K::Text, [](const Record& r) { return s(ThelistView(r).comment()); }},
        {"year comment", RT::Year, "comment", K::Text, [](const Record& r) { return s(YearView(r).comment()); }},

        {"company", RT::Client, "company", K::Text, [](const Record& r) { return s(ClientView(r).company()); }},
        {"taxNumber", RT::Client, "taxNumber", K::Text, [](const Record& r) { return s(ClientView(r).taxNumber()); }},
        {"elsterNumber", RT::Client, "elsterNumber", K::Text, [](const Record& r) { return s(ClientView(r).elsterNumber()); }},
        {"currency", RT::Client, "currency", K::Text, [](const Record& r) { return s(ClientView(r).currency()); }},
        {"taxationKind", RT::Client, "taxationKind", K::Int, [](const Record& r) { return i(ClientView(r).taxationKind()); }},
        {"datevConsultantNumber", RT::Client, "datevConsultantNumber", K::Text, [](const Record& r) { return s(ClientView(r).datevConsultantNumber()); }},
        {"datevClientNumber", RT::Client, "datevClientNumber", K::Text, [](const Record& r) { return s(ClientView(r).datevClientNumber()); }},

        {"account number", RT::Account, "number", K::Text, [](const Record& r) { return s(AccountView(r).number()); }},
        {"account title", RT::Account, "title", K::Text, [](const Record& r) { return s(AccountView(r).title()); }},
        {"category title", RT::Group, "title", K::Text, [](const Record& r) { return s(GroupView(r).title()); }},
        {"file title", RT::File, "fileTitle", K::Text, [](const Record& r) { return s(FileView(r).title()); }},
        {"file path", RT::File, "filePath", K::Text, [](const Record& r) { return s(FileView(r).path()); }},
    };
}

// The accessor reads the key of its class table: the default, a value set, an absent key.
void checkAccessor(const Accessor& a)
{
    // Rows share the same assertions, so without the label a failure would not show which accessor
    // it belongs to.
    SCOPED_TRACE(a.name);
    const QString key = QString::fromLatin1(a.key);
    const KeyInfo* info = keyOf(a.type, key);
    // Must stop here, because the next check dereferences info. ASSERT leaves only this function,
    // so the calling loop still goes on to the next row.
    ASSERT_NE(info, nullptr) << "the class has no key " << a.key;
    EXPECT_EQ(info->kind, a.kind);

    // A new record: the accessor reads the class's default.
    const RecordPtr fresh = Record::create(a.type);
    // For a date, the check asks only that the accessor yields one, without tying it to a
    // particular default. Other kinds must equal what the record itself returns for the key.
    if (a.kind == KeyInfo::Kind::Date)
        EXPECT_TRUE(a.read(*fresh).toDate().has_value());
    else
        EXPECT_TRUE(a.read(*fresh) == fresh->value(key));

    // The key set to a marker: the accessor reads it.
    const RecordPtr marked = Record::create(a.type);
    // Goes through the raw key and not through an edit class, so a setter and an accessor that
    // agreed on a wrong key could not hide each other's mistake.
    marked->setValue(key, marker(a.kind));
    // Dates are compared with what the record now holds, the other kinds with the marker itself.
    // If title() read "number", for example, it would return that key's default instead of
    // "marker" and the row would fail.
    if (a.kind == KeyInfo::Kind::Date)
        EXPECT_TRUE(a.read(*marked) == marked->value(key));
    else
        EXPECT_TRUE(a.read(*marked) == marker(a.kind));

    // The key absent (a file of another version): the accessor reads as the record does.
    const RecordPtr bare = Record::createBare(a.type);
    // Passes on an empty Value, or on one that toBool takes as false. A typed accessor has to
    // return something even without a stored key, so its fallback must be of that sort; a fallback
    // such as 1.0 or true would fail.
    EXPECT_TRUE(a.read(*bare) == Value() || !a.read(*bare).toBool());
}

} // namespace

// Rows are independent: checkAccessor makes new records for each, so neither a value nor an
// aborted row carries over to the next.
TEST(RecordViews, EveryAccessorReadsTheKeyOfTheClassTableWithItsDefault)
{
    for (const Accessor& a : accessors())
        checkAccessor(a);
}

// Covers the write side of a tab, then the links from year to tab to entry that the views follow.
TEST(RecordViews, TabSettersWriteTheirKeysAndTheListsAreTheClassLists)
{
    const RecordPtr tab = Record::create(RecordType::Thelist);
    // The edit works on the record it is given, not on a copy: the checks below read the results
    // through tab.
    ThelistEdit edit(*tab);
    // The setter call is kept as a closure so that it runs inside the loop, under its own trace
    // and right before its check, not while the table is being built.
    struct Case { const char* key; std::function<void()> set; Value expected; };
    // The amounts are halves, exact as float32, and differ from one another. A setter writing a
    // neighbour's key therefore leaves the expected number missing from its own.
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
        // Has to run before the read below. The cases share one record, so values from earlier
        // rows are still in it.
        c.set();
        EXPECT_TRUE(tab->value(QString::fromLatin1(c.key)) == c.expected);
    }

    // Pins the list's actual name, which the append below spells out as a literal.
    EXPECT_EQ(ThelistKeys::entries(), QStringLiteral("items"));
    // An index of 0 or more counts as found, so the first list of a class passes too.
    EXPECT_GE(RecordClass::of(RecordType::Thelist).listIndex(ThelistKeys::entries()), 0);
    EXPECT_GE(RecordClass::of(RecordType::Year).listIndex(YearKeys::tabs()), 0);
    EXPECT_TRUE(keyOf(RecordType::Thelist, ThelistKeys::voranmeldungComment()));

    const RecordPtr entry = Record::create(RecordType::Item);
    // The append goes through the record's own list, and the view must then show it. An append to
    // a copy would leave entries() empty and fail the size check.
    tab->mutableRecords(QStringLiteral("items")).append(entry);
    // ASSERT and not EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(ThelistView(*tab).entries().size(), 1);
    EXPECT_EQ(ThelistView(*tab).entries().first(), entry);

    const RecordPtr year = Record::create(RecordType::Year);
    // The tab already holds the entry here, so the records form the chain year, tab, entry. The
    // comparison below asks for the same record, not one that merely has equal values.
    year->mutableRecords(QStringLiteral("thelists")).append(tab);
    ASSERT_EQ(YearView(*year).tabs().size(), 1);
    EXPECT_EQ(YearView(*year).tabs().first(), tab);
}

// Each setter is checked against the raw key, and each key against the class table, so a setter
// can't pass by inventing a key the class doesn't know.
TEST(RecordViews, EntrySettersWriteTheirKeysWithTheKindOfTheClassTable)
{
    const RecordPtr entry = Record::create(RecordType::Item);
    ItemEdit edit(*entry);
    const Value day = Value::date(Date{441763200.0});
    // An empty dictionary is enough to show that the value reaches its key; the reading of its
    // contents is tested separately with a "due" entry.
    const Value source = Value::dict(Dict{});
    struct Case { const char* key; std::function<void()> set; Value expected; };
    // Two setters are easy to confuse: setAmount writes "finalAmount", while setEnteredAmount
    // writes "amount". Distinct numbers catch such swaps. If setGross and setNet were exchanged,
    // 9.5 would land in "finalAmountWithout" and its row would find 9.5 where it expects 10.5.
    const Case cases[] = {
        {"kind", [&] { edit.setKind(1); }, Value::int32(1)},
        {"title", [&] { edit.setTitle(QStringLiteral("Miete")); }, Value::string(QStringLiteral("Miete"))},
        {"number", [&] { edit.setNumber(QStringLiteral("R-7")); }, Value::string(QStringLiteral("R-7"))},
        {"group", [&] { edit.setGroup(QStringLiteral("Büro")); }, Value::string(QStringLiteral("Büro"))},
        {"account", [&] { edit.setAccount(QStringLiteral("Porto")); }, Value::string(QStringLiteral("Porto"))},
        {"accountNumber", [&] { edit.setAccountNumber(QStringLiteral("4910")); }, Value::string(QStringLiteral("4910"))},
        {"date", [&] { edit.setDate(day); }, day},
        {"misc1", [&] { edit.setReceipt(QStringLiteral("B12")); }, Value::string(QStringLiteral("B12"))},
        {"taxBool", [&] { edit.setHasVat(true); }, Value::boolean(true)},
        {"taxTag", [&] { edit.setTaxTag(2); }, Value::int32(2)},
        {"taxPerecent", [&] { edit.setTaxRate(19.0f); }, Value::float32(19.0f)},
        {"taxFee", [&] { edit.setVatAmount(1.5f); }, Value::float32(1.5f)},
        {"taxFeeGet", [&] { edit.setInputVat(2.5f); }, Value::float32(2.5f)},
        {"taxFeePay", [&] { edit.setOutputVat(3.5f); }, Value::float32(3.5f)},
        {"incomeWith", [&] { edit.setGrossIncome(4.5f); }, Value::float32(4.5f)},
        {"incomeWithout", [&] { edit.setNetIncome(5.5f); }, Value::float32(5.5f)},
        {"expenseWith", [&] { edit.setGrossExpense(-6.5f); }, Value::float32(-6.5f)},
        {"expenseWithout", [&] { edit.setNetExpense(-7.5f); }, Value::float32(-7.5f)},
        {"finalAmount", [&] { edit.setAmount(8.5f); }, Value::float32(8.5f)},
        {"finalAmountWith", [&] { edit.setGross(9.5f); }, Value::float32(9.5f)},
        {"finalAmountWithout", [&] { edit.setNet(10.5f); }, Value::float32(10.5f)},
        {"openWith", [&] { edit.setOpenGross(11.5f); }, Value::float32(11.5f)},
        {"openWithout", [&] { edit.setOpenNet(12.5f); }, Value::float32(12.5f)},
        {"image", [&] { edit.setImage(QStringLiteral("miniItemRedTax")); }, Value::image(QStringLiteral("miniItemRedTax"))},
        {"amount", [&] { edit.setEnteredAmount(13.5f); }, Value::float32(13.5f)},
        {"fileBool", [&] { edit.setHasFile(true); }, Value::boolean(true)},
        {"fileTitle", [&] { edit.setFileTitle(QStringLiteral("GT Rechnung")); }, Value::string(QStringLiteral("GT Rechnung"))},
        {"filePath", [&] { edit.setFilePath(QStringLiteral("/tmp/a.pdf")); }, Value::string(QStringLiteral("/tmp/a.pdf"))},
        {"misc6", [&] { edit.setSourceRecord(source); }, source},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        // Unlike in checkAccessor, this ASSERT sits in the test body, so one unknown key ends the
        // whole test and the later rows are not run.
        ASSERT_NE(keyOf(RecordType::Item, key), nullptr);
        c.set();
        EXPECT_TRUE(entry->value(key) == c.expected);
    }
    // The entry's other keys kept their defaults: each setter wrote its own key only.
    EXPECT_EQ(ItemView(*entry).comment(), QString());
    // Neither this key nor "comment" has a row in the table above, so a text here would mean that
    // one of the setters had written outside its own key.
    EXPECT_EQ(ItemView(*entry).customDatevKey(), QString());
}

// Two keys can hold more than one kind of value. The view has to give one result type for each: a
// float for "amount" and a dictionary for "misc6".
TEST(RecordViews, TheEnteredAmountAndTheSourceRecordReadWhatTheImportsAndTheUserLeaveThere)
{
    // The entered amount is text at creation and a number once code sets it.
    const RecordPtr entry = Record::create(RecordType::Item);
    // A new entry has no usable number under this key yet, and the view reports that as 0.
    EXPECT_EQ(ItemView(*entry).enteredAmount(), 0.0f);
    // The text is parsed with a decimal point: "12.5" gives 12.5.
    entry->setValue(QStringLiteral("amount"), Value::string(QStringLiteral("12.5")));
    EXPECT_EQ(ItemView(*entry).enteredAmount(), 12.5f);
    entry->setValue(QStringLiteral("amount"), Value::float32(7.25f));
    EXPECT_EQ(ItemView(*entry).enteredAmount(), 7.25f);
    // A double is accepted as well and narrowed to float. The samples 12.5, 7.25 and 3.5 are exact
    // in both types, so plain equality is enough.
    entry->setValue(QStringLiteral("amount"), Value::real(3.5));
    EXPECT_EQ(ItemView(*entry).enteredAmount(), 3.5f);

    // The source record is a dictionary in a preview row, empty text elsewhere.
    EXPECT_TRUE(ItemView(*entry).sourceRecord().isEmpty());
    Dict invoice;
    invoice.set(QStringLiteral("due"), Value::date(Date{441763200.0}));
    // Writes the raw key and reads through the view, so the nested "due" date shows that the
    // dictionary arrives with its contents.
    entry->setValue(QStringLiteral("misc6"), Value::dict(invoice));
    EXPECT_TRUE(ItemView(*entry).sourceRecord().value(QStringLiteral("due")) == Value::date(Date{441763200.0}));
    // Replaces the dictionary by a text. The view must then return an empty dictionary, neither
    // failing nor handing back the earlier one with "due" in it.
    ItemEdit(*entry).setSourceRecord(Value::string(QString()));
    EXPECT_TRUE(ItemView(*entry).sourceRecord().isEmpty());
}

// Compares the key constants with the class tables, then checks that each list accessor of a
// client returns the list it is meant to.
TEST(RecordViews, ClientAndChartKeysAreTheClassTablesKeysAndLists)
{
    // Keys that code binds by name (list columns, key paths) are keys of their class.
    struct Case { RecordType type; QString key; };
    // Here the keys come from the constants themselves and not from literals: the question is
    // whether the class knows them, whatever their spelling.
    const Case keys[] = {
        {RecordType::Item, ItemKeys::parentTab()},   {RecordType::Item, ItemKeys::parentYear()},
        {RecordType::Item, ItemKeys::hasFile()},     {RecordType::Item, ItemKeys::fileTitle()},
        {RecordType::Item, ItemKeys::sourceRecord()}, {RecordType::Item, ItemKeys::enteredAmount()},
        {RecordType::Thelist, ThelistKeys::image()}, {RecordType::Year, YearKeys::image()},
        {RecordType::Client, ClientKeys::company()}, {RecordType::Account, AccountKeys::number()},
        {RecordType::Group, GroupKeys::title()},     {RecordType::File, FileKeys::path()},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_NE(keyOf(c.type, c.key), nullptr);
    }
    EXPECT_GE(RecordClass::of(RecordType::Thelist).listIndex(ThelistKeys::files()), 0);
    EXPECT_GE(RecordClass::of(RecordType::Year).listIndex(YearKeys::files()), 0);
    // One files controller serves the tab and the year window: the two lists share their name.
    EXPECT_EQ(ThelistKeys::files(), YearKeys::files());
    // The list name is added to the message because this loop sets no trace.
    for (const QString& list : {ClientKeys::years(), ClientKeys::groups(), ClientKeys::accounts(), ClientKeys::templates()})
        EXPECT_GE(RecordClass::of(RecordType::Client).listIndex(list), 0) << list.toStdString();

    const RecordPtr client = Record::create(RecordType::Client);
    const RecordPtr year = Record::create(RecordType::Year);
    const RecordPtr account = Record::create(RecordType::Account);
    const RecordPtr group = Record::create(RecordType::Group);
    // A template is an ordinary Item record; only the list it is stored in makes it one.
    const RecordPtr templ = Record::create(RecordType::Item);
    // The raw names need not resemble the accessors: years() reads "theYears" and templates()
    // reads "arrayOne". Each list gets exactly one record, so the size alone could not reveal a
    // mix-up. If accounts() read "groups", it would still count 1, and only the comparison of
    // first() with account would fail.
    client->mutableRecords(QStringLiteral("theYears")).append(year);
    client->mutableRecords(QStringLiteral("accounts")).append(account);
    client->mutableRecords(QStringLiteral("groups")).append(group);
    client->mutableRecords(QStringLiteral("arrayOne")).append(templ);
    const ClientView view(*client);
    ASSERT_EQ(view.years().size(), 1);
    EXPECT_EQ(view.years().first(), year);
    ASSERT_EQ(view.accounts().size(), 1);
    EXPECT_EQ(view.accounts().first(), account);
    ASSERT_EQ(view.groups().size(), 1);
    EXPECT_EQ(view.groups().first(), group);
    ASSERT_EQ(view.templates().size(), 1);
    EXPECT_EQ(view.templates().first(), templ);

    const RecordPtr file = Record::create(RecordType::File);
    // A File record uses "filePath" and "fileTitle", names that an Item has as well. The setters
    // are called path first, and both results are checked afterwards, so neither may overwrite the
    // other.
    FileEdit edit(*file);
    edit.setPath(QStringLiteral("/tmp/Beleg.pdf"));
    edit.setTitle(QStringLiteral("Beleg"));
    EXPECT_TRUE(file->value(QStringLiteral("filePath")) == Value::string(QStringLiteral("/tmp/Beleg.pdf")));
    EXPECT_TRUE(file->value(QStringLiteral("fileTitle")) == Value::string(QStringLiteral("Beleg")));

    // A key path reaches the value a view reads.
    ItemEdit(*templ).setTitle(QStringLiteral("Porto"));
    // propertyPath turns the plain key into the form valueForKeyPath takes. Code that binds by
    // path and code that uses a view must end up at the same value.
    EXPECT_TRUE(templ->valueForKeyPath(propertyPath(ItemKeys::title())) == Value::string(QStringLiteral("Porto")));
}

// ---- The ledgers' records ----------------------------------------------------------------

namespace {

// The same table form for cash books, their lines, assets and inventory items. Equal accessor
// names don't mean equal keys: receipt() is the text "misc1" on an Item but the float
// "sumEinnahme" on a CashBookItem, and title() of an Allowance reads "titel". In contrast, a book
// and its lines both keep their balance under "kassenbestand".
std::vector<Accessor> ledgerAccessors()
{
    using K = KeyInfo::Kind;
    using RT = RecordType;
    // number() of a line returns a Value, so its row has no wrapper although the kind is Float.
    return {
        {"cashBookMark", RT::Item, "misc9", K::Text, [](const Record& r) { return s(ItemView(r).cashBookMark()); }},
        {"inventoryMark", RT::Item, "misc7", K::Text, [](const Record& r) { return s(ItemView(r).inventoryMark()); }},
        {"depreciationMark", RT::Item, "misc8", K::Text, [](const Record& r) { return s(ItemView(r).depreciationMark()); }},

        {"book title", RT::Cashbook, "title", K::Text, [](const Record& r) { return s(CashbookView(r).title()); }},
        {"book balance", RT::Cashbook, "kassenbestand", K::Float, [](const Record& r) { return f(CashbookView(r).balance()); }},

        {"receipt", RT::CashBookItem, "sumEinnahme", K::Float, [](const Record& r) { return f(CashBookItemView(r).receipt()); }},
        {"payment", RT::CashBookItem, "sumAusgabe", K::Float, [](const Record& r) { return f(CashBookItemView(r).payment()); }},
        {"line taxRate", RT::CashBookItem, "taxRate", K::Float, [](const Record& r) { return f(CashBookItemView(r).taxRate()); }},
        {"line taxAmount", RT::CashBookItem, "taxAmount", K::Float, [](const Record& r) { return f(CashBookItemView(r).taxAmount()); }},
        {"line balance", RT::CashBookItem, "kassenbestand", K::Float, [](const Record& r) { return f(CashBookItemView(r).balance()); }},
        {"line number", RT::CashBookItem, "nummer", K::Float, [](const Record& r) { return CashBookItemView(r).number(); }},
        {"transaction", RT::CashBookItem, "vorfall", K::Text, [](const Record& r) { return s(CashBookItemView(r).transaction()); }},
        {"line account", RT::CashBookItem, "konto", K::Text, [](const Record& r) { return s(CashBookItemView(r).account()); }},
        {"voucher", RT::CashBookItem, "beleg", K::Text, [](const Record& r) { return s(CashBookItemView(r).voucher()); }},
        {"line date", RT::CashBookItem, "date", K::Date, [](const Record& r) { return CashBookItemView(r).date(); }},

        {"asset title", RT::Allowance, "titel", K::Text, [](const Record& r) { return s(AllowanceView(r).title()); }},
        {"asset comment", RT::Allowance, "comment", K::Text, [](const Record& r) { return s(AllowanceView(r).comment()); }},
        {"acquired", RT::Allowance, "dateCreated", K::Date, [](const Record& r) { return AllowanceView(r).acquired(); }},
        {"endDate", RT::Allowance, "endDate", K::Date, [](const Record& r) { return AllowanceView(r).endDate(); }},
        {"netCost", RT::Allowance, "sumComplete", K::Float, [](const Record& r) { return f(AllowanceView(r).netCost()); }},
        {"perYear", RT::Allowance, "sumPerYear", K::Float, [](const Record& r) { return f(AllowanceView(r).perYear()); }},
        {"asset taxAmount", RT::Allowance, "taxAmount", K::Float, [](const Record& r) { return f(AllowanceView(r).taxAmount()); }},
        {"lifeTitle", RT::Allowance, "duePeriod", K::Text, [](const Record& r) { return s(AllowanceView(r).lifeTitle()); }},
        {"firstYear", RT::Allowance, "creationYear", K::Text, [](const Record& r) { return s(AllowanceView(r).firstYear()); }},
        {"lastYear", RT::Allowance, "dueYear", K::Text, [](const Record& r) { return s(AllowanceView(r).lastYear()); }},

        {"item gross", RT::InventoryItem, "brutto", K::Float, [](const Record& r) { return f(InventoryItemView(r).gross()); }},
        {"item net", RT::InventoryItem, "netto", K::Float, [](const Record& r) { return f(InventoryItemView(r).net()); }},
        {"item title", RT::InventoryItem, "title", K::Text, [](const Record& r) { return s(InventoryItemView(r).title()); }},
        {"item date", RT::InventoryItem, "date", K::Date, [](const Record& r) { return InventoryItemView(r).date(); }},
        {"item category", RT::InventoryItem, "category", K::Text, [](const Record& r) { return s(InventoryItemView(r).category()); }},
        {"item comment", RT::InventoryItem, "comment", K::Text, [](const Record& r) { return s(InventoryItemView(r).comment()); }},
    };
}

} // namespace

TEST(RecordViews, TheLedgerViewsReadTheKeysOfTheClassTables)
{
    // Reuses the three checks of checkAccessor, so a ledger accessor also has to cope with a bare
    // record.
    for (const Accessor& a : ledgerAccessors())
        checkAccessor(a);

    // The amount as typed is a text key that code sets to a number; it reads as a number either way.
    const RecordPtr entry = Record::create(RecordType::Item);
    ASSERT_TRUE(keyOf(RecordType::Item, ItemKeys::enteredAmount()));
    EXPECT_EQ(ItemView(*entry).enteredAmount(), 0.0f);
    // 19.99 has no exact binary form, but the same float is stored and read back, so equality
    // still holds. A detour through rounded text could break it.
    entry->setValue(ItemKeys::enteredAmount(), Value::float32(19.99f));
    EXPECT_EQ(ItemView(*entry).enteredAmount(), 19.99f);
    entry->setValue(ItemKeys::enteredAmount(), Value::string(QStringLiteral("12.5")));
    EXPECT_EQ(ItemView(*entry).enteredAmount(), 12.5f);

    // Texts a file of another version holds as numbers still show.
    const RecordPtr asset = Record::create(RecordType::Allowance);
    // Puts an int32 under a key that the table lists as Text. firstYear() has to turn the number
    // into "2014" and not fall back to an empty text.
    asset->setValue(AllowanceKeys::firstYear(), Value::int32(2014));
    EXPECT_EQ(AllowanceView(*asset).firstYear(), QStringLiteral("2014"));
}

// One table covers four records of different classes. Each row names the record its setter must
// change, and that record also decides which class table is consulted.
TEST(RecordViews, TheLedgerSettersWriteTheirKeysAndTheListsAreTheClassLists)
{
    const RecordPtr book = Record::create(RecordType::Cashbook);
    const RecordPtr line = Record::create(RecordType::CashBookItem);
    const RecordPtr asset = Record::create(RecordType::Allowance);
    const RecordPtr item = Record::create(RecordType::InventoryItem);
    // This local hides the helper function b(bool) for the rest of the test, while f, i and s
    // still reach theirs. A row for a flag would have to call Value::boolean directly.
    CashbookEdit b(*book);
    CashBookItemEdit l(*line);
    AllowanceEdit a(*asset);
    InventoryItemEdit inv(*item);
    const Value day = Value::date(Date{441763200.0});
    // The record is held by reference to the local pointers above, which therefore have to outlive
    // the table. It is needed because keys such as "title", "date" and "taxAmount" occur in more
    // than one of the classes.
    struct Case { const char* key; const RecordPtr& record; std::function<void()> set; Value expected; };
    // setTaxRate and setTaxAmount of a line take a Value, whereas the other amount setters take a
    // plain float. setNumber expects int32 7 in "nummer", which the accessor table lists as Float;
    // the loop below checks only that the key exists, not its kind.
    const Case cases[] = {
        {"title", book, [&] { b.setTitle(QStringLiteral("2014")); }, s(QStringLiteral("2014"))},
        {"kassenbestand", book, [&] { b.setBalance(12.5f); }, f(12.5f)},

        {"image", line, [&] { l.setImage(QStringLiteral("miniItemRed")); }, Value::image(QStringLiteral("miniItemRed"))},
        {"sumEinnahme", line, [&] { l.setReceipt(1.5f); }, f(1.5f)},
        {"sumAusgabe", line, [&] { l.setPayment(2.5f); }, f(2.5f)},
        {"taxRate", line, [&] { l.setTaxRate(f(19.0f)); }, f(19.0f)},
        {"taxAmount", line, [&] { l.setTaxAmount(f(0.4f)); }, f(0.4f)},
        {"kassenbestand", line, [&] { l.setBalance(-3.5f); }, f(-3.5f)},
        {"nummer", line, [&] { l.setNumber(7); }, i(7)},
        {"vorfall", line, [&] { l.setTransaction(QStringLiteral("Porto")); }, s(QStringLiteral("Porto"))},
        {"konto", line, [&] { l.setAccount(QStringLiteral("4910")); }, s(QStringLiteral("4910"))},
        {"beleg", line, [&] { l.setVoucher(QStringLiteral("B-7")); }, s(QStringLiteral("B-7"))},
        {"date", line, [&] { l.setDate(day); }, day},

        {"titel", asset, [&] { a.setTitle(QStringLiteral("Laptop")); }, s(QStringLiteral("Laptop"))},
        {"comment", asset, [&] { a.setComment(QStringLiteral("Büro")); }, s(QStringLiteral("Büro"))},
        {"dateCreated", asset, [&] { a.setAcquired(day); }, day},
        {"endDate", asset, [&] { a.setEndDate(day); }, day},
        {"sumComplete", asset, [&] { a.setNetCost(1000.0f); }, f(1000.0f)},
        {"sumPerYear", asset, [&] { a.setPerYear(333.33f); }, f(333.33f)},
        {"taxAmount", asset, [&] { a.setTaxAmount(190.0f); }, f(190.0f)},
        {"duePeriod", asset, [&] { a.setLifeTitle(QStringLiteral("3 years")); }, s(QStringLiteral("3 years"))},
        {"creationYear", asset, [&] { a.setFirstYear(QStringLiteral("2014")); }, s(QStringLiteral("2014"))},
        {"dueYear", asset, [&] { a.setLastYear(QStringLiteral("2016")); }, s(QStringLiteral("2016"))},

        {"brutto", item, [&] { inv.setGross(119.0f); }, f(119.0f)},
        {"netto", item, [&] { inv.setNet(100.0f); }, f(100.0f)},
        {"title", item, [&] { inv.setTitle(QStringLiteral("Schreibtisch")); }, s(QStringLiteral("Schreibtisch"))},
        {"date", item, [&] { inv.setDate(day); }, day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The class is taken from the record itself, so "kassenbestand" is looked up in Cashbook
        // for the book and in CashBookItem for the line.
        ASSERT_TRUE(keyOf(c.record->type(), QString::fromLatin1(c.key)));
        c.set();
        // Values such as 0.4 and 333.33 are not exact in binary, but both sides come from the same
        // float literal, so they compare equal.
        EXPECT_TRUE(c.record->value(QString::fromLatin1(c.key)) == c.expected);
    }

    // The lists: a book's lines, and the client's lists of books, assets and items.
    EXPECT_GE(RecordClass::of(RecordType::Cashbook).listIndex(CashbookKeys::lines()), 0);
    // These names are declared with the ledger types but belong to lists of the client, so the
    // Client table is the one searched.
    for (const QString& list : {CashbookKeys::clientList(), AllowanceKeys::clientList(), InventoryItemKeys::clientList()})
        EXPECT_GE(RecordClass::of(RecordType::Client).listIndex(list), 0) << qPrintable(list);
    // Appends through the edit and reads through a separate view, which shows that both work on
    // the book's own list.
    b.mutableLines().append(line);
    ASSERT_EQ(CashbookView(*book).lines().size(), 1);
    EXPECT_EQ(CashbookView(*book).lines().first(), line);
}

/*
 * Pins down how ArrayController presents a list of records. The content passes through filter and
 * sort order into the arranged objects, the selection is made of indexes into those, and a bound
 * controller takes its content from a list of the record selected upstream. The Tree fixture
 * builds such a chain of four controllers, while the other tests mostly use one controller over a
 * short list of titled entries. After a change made directly to a stored list, contentDidChange()
 * has to be called before the controller presents it.
 */
#include "model/listcontroller.h"
#include "model/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// Key paths given to controllers start with "properties.", whereas setValue() and value() on a
// record take the bare key.
const QString kTitle = QStringLiteral("properties.title");

// Creates a record with the defaults of its type and sets one text on top; the short helpers below
// differ only in type and key.
RecordPtr named(RecordType type, const QString& key, const QString& name)
{
    auto r = Record::create(type);
    r->setValue(key, Value::string(name));
    return r;
}

RecordPtr entry(const QString& title) { return named(RecordType::Item, QStringLiteral("title"), title); }
RecordPtr tab(const QString& title) { return named(RecordType::Thelist, QStringLiteral("title"), title); }
RecordPtr year(const QString& text) { return named(RecordType::Year, QStringLiteral("dateValue"), text); }
RecordPtr client(const QString& company) { return named(RecordType::Client, QStringLiteral("company"), company); }

// Reads every record through its key path, in list order, so a whole arrangement can be compared
// as a list of texts.
QStringList texts(const RecordList& records, const QString& keyPath)
{
    QStringList out;
    for (const auto& r : records)
        out << r->valueForKeyPath(keyPath).toString();
    return out;
}

QStringList titles(const RecordList& records) { return texts(records, kTitle); }

// Empty parts are skipped, so "" gives an empty list and not a list with one empty text. The
// tables below rely on this for empty content and empty selections.
QStringList split(const char* s)
{
    return QString::fromUtf8(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Builds one entry per word: "A B C" gives three records titled A, B and C. Each call makes new
// records, so equal titles do not mean equal objects.
RecordListPtr entries(const char* names)
{
    auto list = std::make_shared<RecordList>();
    for (const QString& n : split(names))
        list->append(entry(n));
    return list;
}

// Counts the emissions of a signal.
struct Counter {
    int n = 0;
    // The connection stores the address of this counter, so a counter must not be copied or moved
    // after it was made. It sees only emissions after its construction, which is why the tests
    // create it after their preparations.
    template <typename Signal>
    Counter(ArrayController* c, Signal signal) { QObject::connect(c, signal, c, [this] { ++n; }); }
};

// Clients A (years 2014 and 2015; 2015 has the tabs Januar with two entries
// and Februar), B (one year without tabs) and C (no years), presented through
// the chain clients > years > tabs > entries.
struct Tree : ::testing::Test {
    RecordListPtr clients = std::make_shared<RecordList>();
    RecordPtr a = client(QStringLiteral("A")), b = client(QStringLiteral("B")), c = client(QStringLiteral("C"));
    RecordPtr a2014 = year(QStringLiteral("2014")), a2015 = year(QStringLiteral("2015")), b2020 = year(QStringLiteral("2020"));
    RecordPtr januar = tab(QStringLiteral("Januar")), februar = tab(QStringLiteral("Februar"));

    // Declared from the top of the chain downwards. Destruction runs in reverse, so each bound
    // controller goes before the one it is bound to.
    ArrayController clientController{RecordType::Client};
    ArrayController yearController{RecordType::Year};
    ArrayController listController{RecordType::Thelist};
    ArrayController itemsController{RecordType::Item};

    void SetUp() override
    {
        // The records are linked before the controllers are connected, so the first setContent()
        // and the bindings find the complete tree and no contentDidChange() is needed.
        a->mutableRecords(QStringLiteral("theYears")) = {a2014, a2015};
        b->mutableRecords(QStringLiteral("theYears")) = {b2020};
        a2015->mutableRecords(QStringLiteral("thelists")) = {januar, februar};
        januar->mutableRecords(QStringLiteral("items")) = {entry(QStringLiteral("rent")), entry(QStringLiteral("fee"))};
        *clients = {a, b, c};

        clientController.setContent(clients);
        // Each binding names the upstream controller and the list key of its selected record. A
        // selection made at the top therefore reaches the entries through three such steps.
        yearController.bindContent(&clientController, QStringLiteral("theYears"));
        listController.bindContent(&yearController, QStringLiteral("thelists"));
        itemsController.bindContent(&listController, QStringLiteral("items"));
    }

    QStringList years() const { return texts(yearController.arrangedObjects(), QStringLiteral("properties.dateValue")); }
    QStringList tabs() const { return titles(listController.arrangedObjects()); }
    QStringList items() const { return titles(itemsController.arrangedObjects()); }
};

} // namespace

// Follows the effect of a choice at the top through all levels. A new selection gives the next
// controller new content, which selects its first record, which in turn feeds the level below.
TEST_F(Tree, SelectionFlowsDownTheChain)
{
    // At start the first client and its first year are selected; that year has no tabs.
    EXPECT_EQ(clientController.selectedObject(), a);
    EXPECT_EQ(years(), QStringList({"2014", "2015"}));
    EXPECT_EQ(yearController.selectedObject(), a2014);
    EXPECT_TRUE(tabs().isEmpty());
    EXPECT_FALSE(listController.hasSelection());

    ASSERT_TRUE(yearController.setSelectionIndex(1));
    EXPECT_EQ(tabs(), QStringList({"Januar", "Februar"}));
    EXPECT_EQ(listController.selectedObject(), januar);
    EXPECT_EQ(items(), QStringList({"rent", "fee"}));
    EXPECT_EQ(itemsController.contentOwner(), januar);

    // Another client shows its own years; the tabs and entries of A's year are gone.
    Counter tabsSelection(&listController, &ArrayController::selectionChanged);
    ASSERT_TRUE(clientController.setSelectionIndex(1));
    EXPECT_EQ(years(), QStringList({"2020"}));
    EXPECT_EQ(yearController.selectedObject(), b2020);
    EXPECT_TRUE(tabs().isEmpty());
    EXPECT_FALSE(listController.hasSelection());
    EXPECT_TRUE(items().isEmpty());
    // Without a selected tab there is no owner for the entries. The content is then null, which is
    // something else than an empty list.
    EXPECT_EQ(itemsController.content(), nullptr);
    // Going from Januar to no tab is one change of the selection and must be announced once,
    // although the content changed on several levels.
    EXPECT_EQ(tabsSelection.n, 1);

    // A client without years: no years, nothing below.
    ASSERT_TRUE(clientController.setSelectionIndex(2));
    EXPECT_TRUE(years().isEmpty());
    EXPECT_EQ(yearController.selectionIndex(), kNotFound);
    EXPECT_TRUE(tabs().isEmpty());

    // Back to A: its years again, the first one selected.
    ASSERT_TRUE(clientController.setSelectionIndex(0));
    EXPECT_EQ(years(), QStringList({"2014", "2015"}));
    EXPECT_EQ(yearController.selectedObject(), a2014);

    // No client selected: the years controller has no content at all.
    ASSERT_TRUE(clientController.setSelectionIndexes({}));
    EXPECT_EQ(yearController.content(), nullptr);
    EXPECT_TRUE(years().isEmpty());
    // Without an owner there is no list a new year could go into, so add() returns null and the
    // years of client A stay at two.
    EXPECT_EQ(yearController.add(), nullptr);
    EXPECT_EQ(a->records(QStringLiteral("theYears")).size(), 2);
}

// Restoring has to go from the top down, because each choice replaces the content below and with
// it any selection already made there.
TEST_F(Tree, RememberedSelectionsRestoreInChainOrder)
{
    // client 1, year 3 (gone since), tab not-found: the year stays on the
    // controller's own choice, the tab list has no selection.
    EXPECT_TRUE(clientController.setSelectionIndex(1));
    // Client B has a single year, so index 3 does not exist. The request is refused and the
    // automatic choice of the first year remains.
    EXPECT_FALSE(yearController.setSelectionIndex(3));
    // kNotFound is a valid request for "nothing selected" and is therefore accepted, unlike an
    // index past the end.
    EXPECT_TRUE(listController.setSelectionIndex(kNotFound));
    EXPECT_EQ(clientController.selectedObject(), b);
    EXPECT_EQ(yearController.selectedObject(), b2020);
    EXPECT_FALSE(listController.hasSelection());

    EXPECT_TRUE(clientController.setSelectionIndex(0));
    EXPECT_TRUE(yearController.setSelectionIndex(1));
    // The tab list had just selected Januar by itself when the year changed. The remembered "no
    // tab" has to win over that and keep the entries empty.
    EXPECT_TRUE(listController.setSelectionIndex(kNotFound));
    EXPECT_EQ(tabs(), QStringList({"Januar", "Februar"}));
    EXPECT_FALSE(listController.hasSelection());
    EXPECT_EQ(listController.selectionIndex(), kNotFound);
    EXPECT_TRUE(items().isEmpty());
}

// An added record goes to the end of both the stored list and the arranged one, even if the sort
// order would place it elsewhere. The sorting is applied to it only by rearrangeObjects().
TEST_F(Tree, AddGoesIntoTheSelectedOwnersListAndStaysUntilRearranged)
{
    yearController.setSelectionIndex(1);
    itemsController.setSortDescriptors({{QStringLiteral("properties.date"), true}});
    auto& stored = januar->mutableRecords(QStringLiteral("items"));
    // The dates 100 and 200 agree with the stored order, so the sorting moves nothing yet and a
    // later move can only come from the added entry with date 50.
    stored[0]->setValue(QStringLiteral("date"), Value::date(Date{100}));
    stored[1]->setValue(QStringLiteral("date"), Value::date(Date{200}));
    itemsController.rearrangeObjects();

    auto added = entry(QStringLiteral("early"));
    added->setValue(QStringLiteral("date"), Value::date(Date{50}));
    ASSERT_TRUE(itemsController.addObject(added));
    EXPECT_EQ(titles(januar->records(QStringLiteral("items"))), QStringList({"rent", "fee", "early"}));
    EXPECT_EQ(items(), QStringList({"rent", "fee", "early"}));
    EXPECT_EQ(itemsController.selectedObject(), added);

    itemsController.rearrangeObjects();
    EXPECT_EQ(items(), QStringList({"early", "rent", "fee"}));
    // The selection follows the record, not the position: the early entry moves from index 2 to
    // index 0 and stays selected.
    EXPECT_EQ(itemsController.selectionIndexes(), IndexSet({0}));
    EXPECT_EQ(itemsController.selectedObject(), added);
}

// add() creates a record of the controller's own type with the defaults of that type, stores it
// with the selected owner and selects it.
TEST_F(Tree, NewObjectsCarryTheirClassDefaults)
{
    clientController.setSelectionIndex(2); // C, no years
    const RecordPtr y = yearController.add();
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->type(), RecordType::Year);
    EXPECT_EQ(y->text(QStringLiteral("check")), QStringLiteral("2014"));
    EXPECT_EQ(c->records(QStringLiteral("theYears")), RecordList({y}));
    EXPECT_EQ(yearController.selectedObject(), y);
    // The new year is selected, so the tab list now presents its (empty) tabs.
    EXPECT_EQ(listController.contentOwner(), y);
    EXPECT_NE(listController.content(), nullptr);
}

// A bare record has no "items" list at all. Adding the first entry has to create the list on the
// owner and make it the content of the controller.
TEST_F(Tree, AddingToAnOwnerWithoutTheListGivesItOne)
{
    auto bare = Record::createBare(RecordType::Thelist);
    a2014->mutableRecords(QStringLiteral("thelists")).append(bare);
    // The tab was appended to the stored list directly, so the controller has to be told before it
    // can present and select it.
    listController.contentDidChange();
    ASSERT_EQ(listController.selectedObject(), bare);
    EXPECT_EQ(itemsController.content(), nullptr);

    auto e = entry(QStringLiteral("first"));
    ASSERT_TRUE(itemsController.addObject(e));
    ASSERT_TRUE(bare->hasList(QStringLiteral("items")));
    EXPECT_EQ(bare->records(QStringLiteral("items")), RecordList({e}));
    // Compares the list objects themselves: the controller must work on the list the record now
    // holds, not on a copy with the same entries.
    EXPECT_EQ(itemsController.content(), bare->list(QStringLiteral("items")));
}

// Each row gives a list in stored order, the sort keys and the titles expected afterwards. The
// selection and the stored list are checked as well, since sorting must change neither the
// selected object nor the stored order.
TEST(ArrayController, SortOrders)
{
    struct Row {
        const char* title;
        std::vector<Value> values; // one per sort key; null: the key is absent
    };
    struct Case {
        const char* name;
        QList<SortDescriptor> sort;
        std::vector<Row> rows;
        const char* expected;
    };
    const QString date = QStringLiteral("properties.date"), number = QStringLiteral("properties.number"),
                  amount = QStringLiteral("properties.finalAmount");
    const auto d = [](double s) { return Value::date(Date{s}); };
    const auto t = [](const char* s) { return Value::string(QString::fromUtf8(s)); };
    // Texts compare by character code, not as numbers or words: "" < "1" < "10" < "9" < "B" < "a".
    // In the last case p1 and p2 tie on the number, and the descending date puts p2 with 2 before
    // p1 with 1; q has the latest date but the larger number, so it stays last.
    const Case cases[] = {
        {"dates by time", {{date, true}}, {{"c", {d(300)}}, {"a", {d(-100)}}, {"b", {d(200)}}}, "a b c"},
        {"texts literally", {{number, true}},
         {{"n9", {t("9")}}, {"n10", {t("10")}}, {"B", {t("B")}}, {"a", {t("a")}}, {"n1", {t("1")}}, {"e", {t("")}}},
         "e n1 n10 n9 B a"},
        {"numbers by value, whatever their width", {{amount, true}},
         {{"ten", {Value::float32(10)}}, {"nine", {Value::int32(9)}}, {"neg", {Value::real(-1.5)}},
          {"big", {Value::int64(9000000000LL)}}, {"half", {Value::float32(9.5f)}}},
         "neg nine half ten big"},
        {"missing first", {{date, true}}, {{"five", {d(5)}}, {"none", {Value()}}, {"one", {d(1)}}}, "none one five"},
        {"descending, missing last", {{date, false}}, {{"five", {d(5)}}, {"none", {Value()}}, {"one", {d(1)}}},
         "five one none"},
        {"equal keys keep the list order", {{number, true}}, {{"x1", {t("x")}}, {"x2", {t("x")}}, {"a", {t("a")}}, {"x3", {t("x")}}},
         "a x1 x2 x3"},
        {"second key breaks ties", {{number, true}, {date, false}},
         {{"p1", {t("1"), d(1)}}, {"q", {t("2"), d(9)}}, {"p2", {t("1"), d(2)}}}, "p2 p1 q"},
    };
    for (const auto& c : cases) {
        auto list = std::make_shared<RecordList>();
        for (const auto& row : c.rows) {
            auto r = entry(QString::fromUtf8(row.title));
            for (size_t k = 0; k < row.values.size(); ++k) {
                // The text "properties." has 11 characters; cutting them off leaves the bare key
                // for the record, as "properties.date" becomes "date".
                const QString key = c.sort[qsizetype(k)].keyPath.mid(11);
                // A new record already carries the defaults of its type. Removing the key makes
                // the value really absent, which is what the cases with a missing value need.
                if (row.values[k].isNull())
                    r->properties().remove(key);
                else
                    r->setValue(key, row.values[k]);
            }
            list->append(r);
        }
        ArrayController controller(RecordType::Item);
        controller.setContent(list);
        // setContent() selects the first stored record. It is remembered here because the sorting
        // below usually gives it another index.
        const RecordPtr first = list->first();
        controller.setSortDescriptors(c.sort);
        EXPECT_EQ(titles(controller.arrangedObjects()), split(c.expected)) << c.name;
        EXPECT_EQ(controller.selectedObject(), first) << c.name; // the selection follows its object
        EXPECT_EQ(list->first(), first) << c.name; // the stored order is untouched
    }
}

// A filter changes only what is presented. If the selected record is hidden the first one shown
// takes over; if nothing is shown there is no selection.
TEST(ArrayController, FilterPresentsMatchingRecordsAndKeepsTheSelectionWherePossible)
{
    auto accounts = std::make_shared<RecordList>();
    const struct { const char* number; const char* title; } rows[] = {
        {"1000", "Kasse"}, {"4400", "Erlöse"}, {"1200", "Bank"}, {"4400", "Doppelt"}};
    for (const auto& row : rows) {
        auto acc = Record::create(RecordType::Account);
        acc->setValue(QStringLiteral("number"), Value::string(QString::fromUtf8(row.number)));
        acc->setValue(QStringLiteral("title"), Value::string(QString::fromUtf8(row.title)));
        accounts->append(acc);
    }
    ArrayController controller(RecordType::Account);
    controller.setContent(accounts);
    // Bank has the number 1200, so the filter for 4400 hides the selected record and forces a new
    // choice.
    controller.setSelectionIndex(2); // Bank

    controller.setFilterPredicate(keyPathEquals(QStringLiteral("properties.number"), Value::string(QStringLiteral("4400"))));
    EXPECT_EQ(titles(controller.arrangedObjects()), QStringList({"Erlöse", "Doppelt"}));
    // Bank is hidden: the first presented account takes the selection.
    EXPECT_EQ(controller.selectionIndex(), 0);

    controller.setFilterPredicate(keyPathEquals(kTitle, Value::string(QStringLiteral("Doppelt"))));
    EXPECT_EQ(titles(controller.arrangedObjects()), QStringList({"Doppelt"}));

    // Differs from the title only in its first letter. Nothing matches, so the comparison respects
    // upper and lower case.
    controller.setFilterPredicate(keyPathEquals(kTitle, Value::string(QStringLiteral("doppelt"))));
    EXPECT_TRUE(controller.arrangedObjects().isEmpty());
    EXPECT_FALSE(controller.hasSelection());

    // An empty predicate takes the filter away, and the accounts come back in their stored order.
    controller.setFilterPredicate({});
    EXPECT_EQ(controller.arrangedCount(), 4);
    EXPECT_EQ(*accounts, controller.arrangedObjects());
}

// Numbers are equal by value across their types, so 5 equals 5.0f, but a text never equals a
// number. The float 0.1f widened to double is about 0.1000000015 and so differs from the double
// 0.1. NaN does not equal itself, and a missing value is not an empty text.
TEST(ArrayController, FilterEquality)
{
    struct Case { Value stored, wanted; bool equal; };
    const Case cases[] = {
        {Value::string(QStringLiteral("5")), Value::string(QStringLiteral("5")), true},
        {Value::string(QStringLiteral("5")), Value::int32(5), false},
        {Value::int32(5), Value::float32(5.0f), true},
        {Value::float32(0.1f), Value::real(0.1), false},
        {Value(), Value::string(QString()), false},
        {Value::real(std::nan("")), Value::real(std::nan("")), false},
    };
    for (const auto& c : cases) {
        auto r = entry(QStringLiteral("x"));
        r->setValue(QStringLiteral("number"), c.stored);
        EXPECT_EQ(keyPathEquals(QStringLiteral("properties.number"), c.wanted)(*r), c.equal)
            << debugString(c.stored).toStdString() << " == " << debugString(c.wanted).toStdString();
    }
}

// The index refers to the arranged order and may run from 0 up to the count, where the count means
// the end. The record goes into the stored list before the record it was placed in front of; an
// index outside the range changes nothing.
TEST(ArrayController, InsertPutsTheRecordAtTheArrangedPlaceAndSelectsIt)
{
    struct Case { const char* content; bool descending; qsizetype at; bool ok; const char* stored; const char* arranged; };
    // In the first descending case the arrangement is C B A and index 1 lies before B. X is stored
    // before B, giving A X B C, and is shown there, giving C X B A. The title X would sort to the
    // front, so the requested place wins until the next rearranging.
    const Case cases[] = {
        {"A B C", false, 0, true, "X A B C", "X A B C"},
        {"A B C", false, 2, true, "A B X C", "A B X C"},
        {"A B C", false, 3, true, "A B C X", "A B C X"},
        {"A B C", false, 4, false, "A B C", "A B C"},
        {"A B C", false, -1, false, "A B C", "A B C"},
        {"", false, 0, true, "X", "X"},
        // Sorted descending (C B A): before B in the arranged order is before B in the list.
        {"A B C", true, 1, true, "A X B C", "C X B A"},
        {"A B C", true, 3, true, "A B C X", "C B A X"},
    };
    for (const auto& c : cases) {
        auto list = entries(c.content);
        ArrayController controller(RecordType::Item);
        controller.setContent(list);
        if (c.descending)
            controller.setSortDescriptors({{kTitle, false}});
        // A refused insert has to leave this index as it was. For an empty list it would be
        // kNotFound, hence it is read and not assumed to be 0.
        const qsizetype selectedBefore = controller.selectionIndex();
        auto x = entry(QStringLiteral("X"));
        EXPECT_EQ(controller.insert(x, c.at), c.ok) << c.stored;
        EXPECT_EQ(titles(*list), split(c.stored)) << c.stored;
        EXPECT_EQ(titles(controller.arrangedObjects()), split(c.arranged)) << c.stored;
        if (c.ok)
            EXPECT_EQ(controller.selectionIndexes(), IndexSet({c.at})) << c.stored;
        else
            EXPECT_EQ(controller.selectionIndex(), selectedBefore) << c.stored;
    }
}

// With the automatic selection switched off, the selection stays on its object. B is selected at
// index 1, X goes in before it, and B is then found at index 2.
TEST(ArrayController, InsertWithoutSelectingKeepsTheSelectedObject)
{
    auto list = entries("A B C");
    ArrayController controller(RecordType::Item);
    controller.setContent(list);
    controller.setSelectsInsertedObjects(false);
    controller.setSelectionIndex(1);
    ASSERT_TRUE(controller.insert(entry(QStringLiteral("X")), 0));
    EXPECT_EQ(titles(controller.selectedObjects()), QStringList({"B"}));
    EXPECT_EQ(controller.selectionIndex(), 2);
}

// After a removal the selection stays on its object if that is still there. If not, the record
// that moved up into its place is taken, or the new last one when there is none. A selection
// emptied on purpose, or a controller that does not avoid empty selections, ends with nothing
// selected.
TEST(ArrayController, RemoveAndTheSelectionAfterwards)
{
    enum Op { RemoveSelection, RemoveAt0, RemoveAt1, RemoveFirstAndSelected };
    struct Case {
        const char* name;
        const char* content;
        IndexSet selected; // empty: no selection, set on purpose
        Op op;
        bool avoidsEmpty;
        const char* remaining;
        const char* selectedAfter;
    };
    const Case cases[] = {
        {"selected in the middle: the next one", "A B C D", {1}, RemoveSelection, true, "A C D", "C"},
        {"selected last: the new last one", "A B C D", {3}, RemoveSelection, true, "A B C", "C"},
        {"the only one", "A", {0}, RemoveSelection, true, "", ""},
        {"two selected", "A B C D", {1, 2}, RemoveSelection, true, "A D", "D"},
        {"another one: selection stays on its object", "A B C D", {2}, RemoveAt0, true, "B C D", "C"},
        {"selected and one before it", "A B C D", {1}, RemoveFirstAndSelected, true, "C D", "C"},
        {"nothing selected on purpose stays so", "A B C D", {}, RemoveAt1, true, "A C D", ""},
        {"without avoiding an empty selection", "A B C D", {1}, RemoveSelection, false, "A C D", ""},
    };
    for (const auto& c : cases) {
        auto list = entries(c.content);
        ArrayController controller(RecordType::Item);
        // Set before the content, because setContent() already uses it to decide whether to select
        // the first record.
        controller.setAvoidsEmptySelection(c.avoidsEmpty);
        controller.setContent(list);
        ASSERT_TRUE(controller.setSelectionIndexes(c.selected)) << c.name;
        // Connected after the preparations, so it counts the removal alone. Removing two records
        // at once must still be one announcement.
        Counter content(&controller, &ArrayController::contentChanged);
        bool ok = false;
        switch (c.op) {
        case RemoveSelection: ok = controller.remove(); break;
        case RemoveAt0: ok = controller.removeAtArrangedIndex(0); break;
        case RemoveAt1: ok = controller.removeAtArrangedIndex(1); break;
        // Takes out A and B while B is selected. C then stands at index 0 and becomes the selected
        // record, although the old selection was at index 1.
        case RemoveFirstAndSelected: ok = controller.removeAtArrangedIndexes({0, 1}); break;
        }
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(content.n, 1) << c.name;
        EXPECT_EQ(titles(*list), split(c.remaining)) << c.name;
        EXPECT_EQ(titles(controller.arrangedObjects()), split(c.remaining)) << c.name;
        EXPECT_EQ(titles(controller.selectedObjects()), split(c.selectedAfter)) << c.name;
    }
}

// Every refused removal returns false and leaves both entries in the list.
TEST(ArrayController, RemoveRefusesWhatIsNotThere)
{
    auto list = entries("A B");
    ArrayController controller(RecordType::Item);
    controller.setContent(list);
    controller.setSelectionIndexes({});
    EXPECT_FALSE(controller.remove());
    // "Remove the object at the selection index" without a selection removes nothing.
    static_assert(kNotFound == 9223372036854775807LL);
    EXPECT_FALSE(controller.removeAtArrangedIndex(controller.selectionIndex()));
    EXPECT_FALSE(controller.removeAtArrangedIndex(2));
    EXPECT_FALSE(controller.removeAtArrangedIndex(-1));
    // This entry has the title of a stored one but is another object. Records are found by
    // identity, not by their values.
    EXPECT_FALSE(controller.removeObject(entry(QStringLiteral("A"))));
    EXPECT_EQ(list->size(), 2);
}

// Removing by object works on the stored list, in contrast to removing by arranged index. A is
// hidden by the filter and C is shown; both go, and B remains stored but still hidden.
TEST(ArrayController, RemoveObjectsAlsoTakesRecordsTheFilterHides)
{
    auto list = entries("A B C");
    // A copy of the list, not of the pointer: it keeps the original positions while the controller
    // shortens the stored list.
    const RecordList all = *list;
    ArrayController controller(RecordType::Item);
    controller.setContent(list);
    controller.setFilterPredicate(keyPathEquals(kTitle, Value::string(QStringLiteral("C"))));
    ASSERT_TRUE(controller.removeObjects({all[0], all[2]}));
    EXPECT_EQ(titles(*list), QStringList({"B"}));
    EXPECT_TRUE(controller.arrangedObjects().isEmpty());
}

TEST(ArrayController, MovingRowsWithRemoveAndInsert)
{
    // The row move of the reorderable tables: take the rows S out and insert
    // them at d = t - |S below t|.
    struct Case { IndexSet rows; qsizetype target; const char* expected; };
    const Case cases[] = {
        {{1}, 4, "A C D B E"}, {{3}, 1, "A D B C E"}, {{0, 2}, 4, "B D A C E"},
        {{2}, 2, "A B C D E"}, {{2}, 3, "A B C D E"}, {{0}, 5, "B C D E A"}, {{4}, 0, "E A B C D"},
    };
    for (const auto& c : cases) {
        auto list = entries("A B C D E");
        ArrayController controller(RecordType::Item);
        controller.setContent(list);
        // For the rows {0, 2} and target 4 both lie below the target, so A and C go to 4 - 2 = 2
        // and 3. Without them the list is B D E, and inserting there gives B D A C E. Targets 2
        // and 3 for row 2 both give index 2, so nothing moves.
        qsizetype below = 0;
        RecordList moved;
        for (qsizetype i : c.rows) {
            below += i < c.target ? 1 : 0;
            // The records have to be collected before the removal, as the row numbers no longer
            // fit afterwards.
            moved.append(controller.arrangedObjectAt(i));
        }
        IndexSet at;
        for (qsizetype k = 0; k < moved.size(); ++k)
            at.insert(c.target - below + k);
        // The removal has to come first: the insert positions were computed for the list without
        // the moved rows.
        ASSERT_TRUE(controller.removeAtArrangedIndexes(c.rows));
        ASSERT_TRUE(controller.insertObjects(moved, at));
        EXPECT_EQ(titles(*list), split(c.expected)) << c.expected;
        EXPECT_EQ(controller.selectionIndexes(), at) << c.expected;
        EXPECT_EQ(controller.selectedObjects(), moved) << c.expected;
    }
}

// The controller normally selects the first record by itself. After an explicit empty selection it
// has to hold back through sorting, rearranging and changed content, until a record is added or a
// new list is set.
TEST(ArrayController, AnEmptySelectionSetOnPurposeIsKept)
{
    auto list = entries("A B C");
    ArrayController controller(RecordType::Item);
    controller.setContent(list);
    ASSERT_EQ(controller.selectionIndex(), 0);

    EXPECT_TRUE(controller.setSelectionIndexes({}));
    EXPECT_FALSE(controller.hasSelection());
    controller.rearrangeObjects();
    controller.setSortDescriptors({{kTitle, false}});
    list->append(entry(QStringLiteral("D")));
    controller.contentDidChange();
    EXPECT_FALSE(controller.hasSelection());
    EXPECT_TRUE(controller.selectedObjects().isEmpty());
    EXPECT_EQ(controller.selectedObject(), nullptr);

    // Adding selects the new record; a new list chooses afresh.
    auto e = entry(QStringLiteral("E"));
    controller.addObject(e);
    EXPECT_EQ(controller.selectedObject(), e);
    // Empties the selection on purpose once more, so that the choice below is made by setContent()
    // and is not left over from the added entry.
    controller.setSelectionIndex(kNotFound);
    EXPECT_FALSE(controller.hasSelection());
    controller.setContent(entries("X Y")); // still sorted descending
    // Y is stored last but stands first in the descending order: the automatic choice takes the
    // first arranged record, not the first stored one.
    EXPECT_EQ(titles(controller.selectedObjects()), QStringList({"Y"}));
}

// Indexes out of range are dropped from a request. If some remain, as 1 does from {1, 7}, the rest
// is taken; if none remain, as with {3} or {-1}, the request is refused and the old selection
// stays. An empty set and kNotFound both mean "select nothing" and are accepted.
TEST(ArrayController, SelectionRequestsBeyondTheEnd)
{
    struct Case { IndexSet request; bool taken; IndexSet after; };
    const Case cases[] = {
        {{2}, true, {2}},
        {{3}, false, {1}},
        {{1, 7}, true, {1}},
        {{0, 2}, true, {0, 2}},
        {{-1}, false, {1}},
        {{kNotFound}, true, {}},
        {{}, true, {}},
    };
    for (const auto& c : cases) {
        ArrayController controller(RecordType::Item);
        controller.setContent(entries("A B C"));
        controller.setSelectionIndex(1);
        Counter changes(&controller, &ArrayController::selectionChanged);
        EXPECT_EQ(controller.setSelectionIndexes(c.request), c.taken);
        EXPECT_EQ(controller.selectionIndexes(), c.after);
        // The signal tells of a change, not of a request. {1, 7} is accepted but leaves index 1
        // selected as before, so it stays silent just like the refused requests.
        EXPECT_EQ(changes.n, c.after == IndexSet({1}) ? 0 : 1);
    }
    ArrayController controller(RecordType::Item);
    controller.setContent(entries("A B C"));
    EXPECT_FALSE(controller.setSelectionIndex(3));
    EXPECT_EQ(controller.selectionIndex(), 0);
    // An object that is not among the arranged ones cannot be selected, and the selection made
    // before is kept.
    EXPECT_FALSE(controller.setSelectedObjects({entry(QStringLiteral("elsewhere"))}));
    EXPECT_EQ(controller.selectionIndex(), 0);
    EXPECT_TRUE(controller.setSelectedObjects({controller.arrangedObjectAt(2)}));
    EXPECT_EQ(controller.selectionIndex(), 2);
    // Taking the last index out of the selection counts as emptying it on purpose, so the first
    // record is not selected in its stead.
    EXPECT_TRUE(controller.removeSelectionIndexes({2}));
    EXPECT_FALSE(controller.hasSelection());
}

// Moving stops at both ends without wrapping round. Without a selection there is no starting
// point, so neither direction is possible and the move does nothing.
TEST(ArrayController, SelectNextAndPrevious)
{
    enum Move { Next, Previous };
    struct Case { qsizetype from; Move move; bool can; qsizetype to; };
    const Case cases[] = {
        {0, Next, true, 1},     {1, Next, true, 2},           {2, Next, false, 2},
        {2, Previous, true, 1}, {0, Previous, false, 0},      {kNotFound, Next, false, kNotFound},
        {kNotFound, Previous, false, kNotFound},
    };
    for (const auto& c : cases) {
        ArrayController controller(RecordType::Item);
        controller.setContent(entries("A B C"));
        controller.setSelectionIndex(c.from);
        if (c.move == Next) {
            // canSelectNext() is asked before the move, since it describes the position the move
            // starts from. The move is made even when the answer is no, to show that it is
            // harmless.
            EXPECT_EQ(controller.canSelectNext(), c.can);
            controller.selectNext();
        } else {
            EXPECT_EQ(controller.canSelectPrevious(), c.can);
            controller.selectPrevious();
        }
        EXPECT_EQ(controller.selectionIndex(), c.to);
    }
}

// Records appended directly stay unseen until contentDidChange() is called. The selection was
// empty only for lack of records, not on purpose, so the first record is then selected if the
// controller avoids empty selections.
TEST(ArrayController, ContentChangesSelectTheFirstUnlessTold)
{
    for (const bool avoids : {true, false}) {
        auto list = std::make_shared<RecordList>();
        ArrayController controller(RecordType::Item);
        controller.setAvoidsEmptySelection(avoids);
        controller.setContent(list);
        EXPECT_FALSE(controller.hasSelection());
        list->append(entry(QStringLiteral("A")));
        list->append(entry(QStringLiteral("B")));
        Counter arranged(&controller, &ArrayController::arrangedObjectsChanged);
        controller.contentDidChange();
        // Two records were appended but reported once, so the arrangement is announced once.
        EXPECT_EQ(arranged.n, 1);
        EXPECT_EQ(controller.arrangedCount(), 2);
        EXPECT_EQ(controller.selectionIndex(), avoids ? 0 : kNotFound);
    }
}

// A controller that is not bound starts with an empty list of its own, and add() works at once.
// Setting null gives it an empty list again, whereas a bound controller without an owner has null
// as its content.
TEST(ArrayController, ContentWithoutListIsItsOwn)
{
    ArrayController controller(RecordType::Item);
    ASSERT_NE(controller.content(), nullptr);
    auto e = controller.add();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(*controller.content(), RecordList({e}));
    controller.setContent(nullptr);
    EXPECT_TRUE(controller.content()->isEmpty());
}

// Reads and writes values by arranged row. A change made through the controller, or reported to it
// with objectDidChange(), is announced with the row concerned.
TEST(ArrayController, ValuesThroughKeyPaths)
{
    ArrayController controller(RecordType::Item);
    controller.setContent(entries("A B"));
    qsizetype changedRow = -1;
    QObject::connect(&controller, &ArrayController::objectChanged, [&](qsizetype row) { changedRow = row; });
    EXPECT_TRUE(controller.setValue(1, QStringLiteral("properties.amount"), Value::float32(12.5f)));
    EXPECT_EQ(changedRow, 1);
    EXPECT_EQ(controller.arrangedObjectAt(1)->value(QStringLiteral("amount")), Value::float32(12.5f));
    EXPECT_EQ(controller.valueAt(1, QStringLiteral("properties.amount")), Value::float32(12.5f));
    // A row past the end reads as a null value and refuses to be written, so callers do not have
    // to check the row first.
    EXPECT_TRUE(controller.valueAt(5, kTitle).isNull());
    EXPECT_FALSE(controller.setValue(5, kTitle, Value()));
    // Reset because the next announcement has to set it anew; row 0 could otherwise not be told
    // from a signal that never came.
    changedRow = -1;
    controller.objectDidChange(controller.arrangedObjectAt(0));
    EXPECT_EQ(changedRow, 0);
}

// The result is compared exactly, without a tolerance, so both the order of the additions and the
// widening of each value to double before adding are part of what is fixed here.
TEST(ArrayController, SumOfKeyPathAddsInListOrderAsDouble)
{
    const QString key = QStringLiteral("incomeWithout");
    RecordList list;
    for (const Value& v : {Value::float32(0.1f), Value::float32(0.2f), Value(), Value::string(QStringLiteral(" 1.5 EUR")),
                           Value::int32(-3)}) {
        auto e = entry(QStringLiteral("x"));
        // Removes the default the new entry may carry, so that this entry has no value at all and
        // adds nothing to the sum.
        if (v.isNull())
            e->properties().remove(key);
        else
            e->setValue(key, v);
        list.append(e);
    }
    // The text " 1.5 EUR" counts with its leading number 1.5. Together that is about 0.3 + 1.5 - 3
    // = -1.2; the brackets repeat the order of the list, because another order could round
    // differently.
    const double expected = ((double(0.1f) + double(0.2f)) + 1.5) - 3.0;
    EXPECT_EQ(sumOfKeyPath(list, QStringLiteral("properties.incomeWithout")), expected);
    EXPECT_EQ(sumOfKeyPath({}, QStringLiteral("properties.incomeWithout")), 0.0);
}

// The inner block ends the life of the upstream controller while the bound one goes on. That one
// has to let go of the pointer and drop its content, although the client and its year still exist.
TEST(ArrayController, LosingTheUpstreamEmptiesTheContent)
{
    auto clients = std::make_shared<RecordList>(RecordList{client(QStringLiteral("A"))});
    clients->first()->mutableRecords(QStringLiteral("theYears")).append(year(QStringLiteral("2014")));
    ArrayController years(RecordType::Year);
    {
        ArrayController clientController(RecordType::Client);
        clientController.setContent(clients);
        years.bindContent(&clientController, QStringLiteral("theYears"));
        EXPECT_EQ(years.arrangedCount(), 1);
    }
    EXPECT_EQ(years.upstream(), nullptr);
    EXPECT_EQ(years.content(), nullptr);
    EXPECT_EQ(years.arrangedCount(), 0);
}

// recordChangeCount() has to move with every change of the data and stand still when only the
// presentation changes.
TEST_F(Tree, ChangesThroughTheControllerAreCountedSelectingAndSortingAreNot)
{
    // The entries of Januar are the ones worked on below, so the whole path down to them is
    // selected first.
    clientController.setSelectionIndex(0);
    yearController.setSelectionIndex(1);
    listController.setSelectionIndex(0);
    ASSERT_EQ(items(), split("rent fee"));
    struct Case {
        const char* what;
        std::function<void()> act;
        bool counted;
    };
    // The cases run in this order on the same tree, and each finds what the one before left
    // behind. The entry removed at index 0, for instance, comes from the list after an addition
    // and an insertion.
    const Case cases[] = {
        {"selecting", [&] { itemsController.setSelectionIndex(1); listController.setSelectionIndex(1); listController.setSelectionIndex(0); }, false},
        {"sorting and filtering", [&] {
             itemsController.setSortDescriptors({{kTitle, true}});
             itemsController.setFilterPredicate(keyPathEquals(kTitle, Value::string(QStringLiteral("fee"))));
             itemsController.setFilterPredicate({});
             itemsController.rearrangeObjects();
         }, false},
        {"an entry added", [&] { itemsController.addObject(entry(QStringLiteral("tax"))); }, true},
        {"an entry inserted", [&] { itemsController.insert(entry(QStringLiteral("gas")), 0); }, true},
        {"an entry removed", [&] { itemsController.removeAtArrangedIndex(0); }, true},
        {"a value set through the controller", [&] { itemsController.setValue(0, kTitle, Value::string(QStringLiteral("x"))); }, true},
        {"the list changed behind the controller's back", [&] { itemsController.contentDidChange(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the difference within one case matters, since the counter has already moved through
        // the preparations. How far it moves is left open; the check asks only whether it moved.
        const quint64 before = recordChangeCount();
        c.act();
        EXPECT_EQ(recordChangeCount() != before, c.counted);
    }
}

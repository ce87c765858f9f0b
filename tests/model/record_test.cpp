/*
 * Checks the record model: what a fresh record holds, how values and lists are set, shared and
 * counted as changes, and what a frozen copy or an archive keeps of a tree. The trees grow from a
 * client through theYears, thelists and items, and two trees are taken as equal when
 * archiveRecordList makes the same bytes of them. The clock, the change counter and the switch for
 * unknown keys are shared by the whole program, so a test that sets the clock or the switch puts
 * it back, and the counter is compared with an earlier reading. A copy made in parts is driven by
 * calling step until it returns true, and take then hands it over.
 */
#include "model/archive.h"
#include "model/record.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

#include "support/testsupport.h"

using namespace selvano;

namespace {
// A plain function, as setClock is given its address. It counts seconds from 1970, the same base
// as unixSeconds() of a date, so the two can be compared directly.
double fixedClock()
{
    return 1420070400.0; // 2015-01-01T00:00:00Z
}

// Holds the fixed clock for one scope, also when a failed assertion leaves the test early. The end
// hands over a null pointer, not the clock that was set before, so two of these must not be
// nested: the end of the inner one would take the clock from the outer one too.
struct FixedClock {
    FixedClock() { setClock(&fixedClock); }
    ~FixedClock() { setClock(nullptr); }
};
} // namespace

TEST(Record, EveryClassHasItsKeysAndListsWithDefaults)
{
    // The field keys is the size of a new record's dictionary and lists the number of lists it has
    // from the start. A key or list added to a class's defaults means a higher number here.
    struct Case { RecordType type; const char* name; int keys; int lists; };
    const Case cases[] = {
        {RecordType::Client, "Client", 17, 10},   {RecordType::Year, "Year", 24, 4},
        {RecordType::Thelist, "Thelist", 24, 2},  {RecordType::Item, "Item", 63, 0},
        {RecordType::Account, "Account", 9, 0},   {RecordType::Group, "Group", 8, 0},
        {RecordType::File, "File", 9, 0},         {RecordType::Cashbook, "Cashbook", 24, 2},
        {RecordType::CashBookItem, "CashBookItem", 23, 0}, {RecordType::Allowance, "Allowance", 35, 0},
        {RecordType::InventoryItem, "InventoryItem", 17, 0},
    };
    for (const auto& c : cases) {
        auto r = Record::create(c.type);
        EXPECT_EQ(r->className(), QString::fromLatin1(c.name));
        // Compares addresses: looking a class up by name must lead to the same class object the
        // record refers to, not to an equal one.
        EXPECT_EQ(RecordClass::named(QString::fromLatin1(c.name)), &r->recordClass());
        EXPECT_EQ(r->properties().size(), c.keys) << c.name;
        EXPECT_EQ(int(r->presentLists().size()), c.lists) << c.name;
        // The lists are there from the start but hold nothing, which the count of lists alone
        // would not show.
        for (const auto& [name, list] : r->presentLists())
            EXPECT_TRUE(list->isEmpty()) << c.name << " " << name.toStdString();
    }
}

TEST(Record, DefaultsOfTheSpineAndTheEntry)
{
    // Set before any record is made, since a year takes its date from the clock at the moment of
    // creation.
    FixedClock clock;
    auto client = Record::create(RecordType::Client);
    EXPECT_EQ(client->value(QStringLiteral("company")), Value::string(QStringLiteral("New Company")));
    EXPECT_EQ(client->value(QStringLiteral("currency")), Value::string(QString(QChar(0x20AC))));
    EXPECT_EQ(client->value(QStringLiteral("taxationKind")), Value::int32(1));
    EXPECT_EQ(client->value(QStringLiteral("image")), Value::image(QStringLiteral("client")));
    EXPECT_EQ(client->value(QStringLiteral("misc9")), Value::string(QString()));

    auto year = Record::create(RecordType::Year);
    EXPECT_EQ(year->text(QStringLiteral("check")), QStringLiteral("2014"));
    EXPECT_EQ(year->value(QStringLiteral("date")).toDate()->unixSeconds(), fixedClock());

    auto tab = Record::create(RecordType::Thelist);
    EXPECT_EQ(tab->value(QStringLiteral("taxBool")), Value::boolean(false));
    EXPECT_EQ(tab->value(QStringLiteral("balance")), Value::float32(0.0f));
    EXPECT_EQ(tab->value(QStringLiteral("image")), Value::image(QStringLiteral("miniList")));

    auto item = Record::create(RecordType::Item);
    // The order of the keys matters here, not only their presence: the first, the nineteenth
    // (index 18) and the last of the entry's 63 keys are pinned.
    const QStringList keys = item->properties().keys();
    EXPECT_EQ(keys.first(), QStringLiteral("image"));
    EXPECT_EQ(keys[18], QStringLiteral("taxPerecent"));
    EXPECT_EQ(keys.last(), QStringLiteral("additionalDate3"));
    EXPECT_EQ(item->value(QStringLiteral("amount")), Value::string(QString()));
    EXPECT_EQ(item->value(QStringLiteral("kind")), Value::int32(0));
    EXPECT_EQ(item->value(QStringLiteral("image")), Value::image(QStringLiteral("miniItemGrey")));
    // Under the fixed clock the two dates must agree exactly; with a running clock they could
    // differ if the time were read once for each.
    EXPECT_EQ(item->value(QStringLiteral("date")), item->value(QStringLiteral("additionalDate3")));

    auto account = Record::create(RecordType::Account);
    EXPECT_EQ(account->text(QStringLiteral("number")), QStringLiteral("Number"));
    // The same key differs by class: an account's image is an empty text, an entry's is an image
    // name, and a file has no such key at all.
    EXPECT_EQ(account->value(QStringLiteral("image")), Value::string(QString()));
    EXPECT_FALSE(Record::create(RecordType::File)->properties().contains(QStringLiteral("image")));
    EXPECT_EQ(Record::create(RecordType::Allowance)->value(QStringLiteral("dauerTag")), Value::int64(0));
    EXPECT_EQ(Record::create(RecordType::CashBookItem)->value(QStringLiteral("nummer")), Value::float32(0.0f));
}

TEST(Record, SetPropertiesCopiesButOwnDictionaryStays)
{
    auto item = Record::create(RecordType::Item);
    Dict d{{QStringLiteral("title"), Value::string(QStringLiteral("a"))}};
    item->setProperties(d);
    // Changed only after it was handed over. The entry still reads "a" below, so it holds its own
    // copy and not the caller's dictionary.
    d.set(QStringLiteral("title"), Value::string(QStringLiteral("b")));
    EXPECT_EQ(item->text(QStringLiteral("title")), QStringLiteral("a"));
    // The record is handed its own dictionary. Clearing the old values before copying the new ones
    // would leave nothing; the one key must survive. The size of 1 also shows that setProperties
    // replaces the 63 defaults and does not merge into them.
    item->setProperties(item->properties());
    EXPECT_EQ(item->properties().size(), 1);
}

TEST(Record, ClientListsAreSharedYearListsAreCopied)
{
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    auto handed = std::make_shared<RecordList>();
    client->setList(QStringLiteral("accounts"), handed);
    year->setList(QStringLiteral("thelists"), handed);
    // Appended after both records were given the list, which tells sharing from copying: the
    // client sees the new record through the same list, while the year's copy, taken when the list
    // was empty, stays at 0.
    handed->append(Record::create(RecordType::Account));
    EXPECT_EQ(client->records(QStringLiteral("accounts")).size(), 1);
    EXPECT_EQ(year->records(QStringLiteral("thelists")).size(), 0);
    // A year's reserved `array` follows the shared pattern.
    year->setList(QStringLiteral("array"), handed);
    EXPECT_EQ(year->list(QStringLiteral("array")), handed);
}

TEST(Record, KeyPathsReachProperties)
{
    auto item = Record::create(RecordType::Item);
    item->setValueForKeyPath(QStringLiteral("properties.title"), Value::string(QStringLiteral("Miete")));
    EXPECT_EQ(item->valueForKeyPath(QStringLiteral("properties.title")).toString(), QStringLiteral("Miete"));
    // Values are reached through the "properties." prefix alone. The bare name gives null although
    // the title was set just above.
    EXPECT_TRUE(item->valueForKeyPath(QStringLiteral("title")).isNull());
}

TEST(Record, EveryChangeToValuesAndListsIsCountedAndReadingIsNot)
{
    const auto k = [](const char* s) { return QString::fromLatin1(s); };
    RecordPtr client = Record::create(RecordType::Client);
    RecordPtr year = Record::create(RecordType::Year);
    RecordPtr tab = Record::create(RecordType::Thelist);
    RecordPtr entry = Record::create(RecordType::Item);
    tab->mutableRecords(k("items")).append(entry);
    year->mutableRecords(k("thelists")).append(tab);
    client->mutableRecords(k("theYears")).append(year);
    // A dictionary as a value, so that a case below can change something inside it without setting
    // the key again.
    entry->properties().set(k("misc6"), Value::dict(Dict{{k("a"), Value::int32(1)}}));

    struct Case {
        const char* what;
        std::function<void()> act;
        bool counted;
    };
    // The cases run in this order on the same four records. The change inside misc6 has to come
    // before the case that replaces the dictionary, because from then on the entry holds a title
    // and nothing else.
    const Case cases[] = {
        {"reading values, lists and key paths",
         [&] {
             (void)entry->text(k("title"));
             (void)entry->value(k("misc6")).toDict().value(k("a"));
             (void)entry->valueForKeyPath(k("properties.amount"));
             (void)tab->records(k("items")).size();
             (void)tab->list(k("items"));
             // The const form of properties() is chosen on purpose: the other one hands out a
             // dictionary that can be changed, and this case must stay a pure reading.
             for (const auto& pair : std::as_const(*entry).properties())
                 (void)pair.second;
             (void)archiveRecord(*client);
             (void)Record::frozenCopy({client});
         },
         false},
        {"making records and reading them from an archive",
         [&] {
             (void)Record::create(RecordType::Client);
             (void)deepCopy(*client);
             (void)unarchiveRecordList(archiveRecordList(k("clients"), {client}), k("clients"));
         },
         false},
        {"a value set", [&] { entry->setValue(k("title"), Value::string(k("Miete"))); }, true},
        {"a value set through the dictionary", [&] { entry->properties().set(k("amount"), Value::real(1.5)); }, true},
        {"a key path set", [&] { entry->setValueForKeyPath(k("properties.number"), Value::string(k("7"))); }, true},
        {"a value removed", [&] { entry->properties().remove(k("comment")); }, true},
        {"a value changed in place", [&] { entry->properties().ref(k("misc6")).mutableDict().set(k("a"), Value::int32(2)); }, true},
        {"the dictionary replaced", [&] { entry->setProperties(Dict{{k("title"), Value::string(k("x"))}}); }, true},
        {"the dictionary emptied", [&] { entry->properties().clear(); }, true},
        {"a list handed out to change", [&] { tab->mutableRecords(k("items")).append(Record::create(RecordType::Item)); }, true},
        {"a list set", [&] { tab->setList(k("files"), std::make_shared<RecordList>()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quint64 before = recordChangeCount();
        c.act();
        // Asks whether the counter moved, not by how much, so a single call is free to count more
        // than once.
        EXPECT_EQ(recordChangeCount() != before, c.counted);
    }
}

TEST(Record, FrozenCopyKeepsWhatWasAndWhatIsShared)
{
    const auto k = [](const char* s) { return QString::fromLatin1(s); };
    RecordPtr client = Record::create(RecordType::Client);
    RecordPtr year = Record::create(RecordType::Year);
    RecordPtr tab = Record::create(RecordType::Thelist);
    RecordPtr entry = Record::create(RecordType::Item);
    entry->setValue(k("title"), Value::string(k("Miete")));
    entry->setValue(k("misc6"), Value::dict(Dict{{k("a"), Value::int32(1)}}));
    tab->mutableRecords(k("items")).append(entry);
    year->mutableRecords(k("thelists")).append(tab);
    client->mutableRecords(k("theYears")).append(year);
    // One entry in two lists (a migrated database keeps them so), and a list two records share.
    client->mutableRecords(k("items")).append(entry);
    // The list is held by a pointer, so that the same list can go to two records and still be
    // emptied from here later on.
    auto shared = std::make_shared<RecordList>(RecordList{Record::create(RecordType::Account)});
    client->setList(k("accounts"), shared);
    // A year copies most reliably told apart lists such as thelists but takes array as it is, so
    // the client and the year now hold one and the same list.
    year->setList(k("array"), shared);

    // The bytes of the tree before any change. They are the measure twice: right after the
    // copying, and again once the tree has moved on.
    const QByteArray original = archiveRecordList(k("clients"), {client});
    const RecordList frozen = Record::frozenCopy({client});
    ASSERT_EQ(frozen.size(), 1);
    // Archived the same, byte for byte, sharing included.
    EXPECT_EQ(archiveRecordList(k("clients"), frozen), original);
    const RecordPtr& copy = frozen.first();
    EXPECT_NE(copy.get(), client.get());
    const RecordPtr copiedEntry = copy->records(k("theYears")).first()->records(k("thelists")).first()->records(k("items")).first();
    // Compares addresses, since two equal copies would read the same: the entry found under the
    // tab and the one in the client's own list must be one record in the copy, as they are in the
    // tree.
    EXPECT_EQ(copiedEntry.get(), copy->records(k("items")).first().get());
    EXPECT_EQ(copy->list(k("accounts")).get(), copy->records(k("theYears")).first()->list(k("array")).get());

    // The tree changes on; the copy does not.
    entry->setValue(k("title"), Value::string(k("Strom")));
    // Reaches into the nested dictionary without setting the key. A copy that still shared this
    // dictionary with the tree would read 2 below instead of 1.
    entry->properties().ref(k("misc6")).mutableDict().set(k("a"), Value::int32(2));
    tab->mutableRecords(k("items")).append(Record::create(RecordType::Item));
    client->mutableRecords(k("theYears")).clear();
    // Empties the list for both records that hold it. The copy keeps its account, so its shared
    // list is a list of its own.
    shared->clear();
    EXPECT_EQ(copiedEntry->text(k("title")), k("Miete"));
    EXPECT_EQ(copiedEntry->value(k("misc6")).toDict().value(k("a")).toInt(), 1);
    EXPECT_EQ(archiveRecordList(k("clients"), frozen), original);
}

namespace {

// Every class twice: one record as created (every key at its default) and one with every key
// set to a value of its kind that is not the default, in a client tree as the database holds it.
RecordPtr everyClassTree()
{
    // New records take their dates from the clock. Without a fixed one the bytes would differ from
    // run to run and could not match a stored fixture.
    const FixedClock clock;
    auto filled = [](RecordType type) {
        RecordPtr r = Record::create(type);
        int n = 0;
        // The number n follows the order of the class's keys, and the values follow n: the third
        // key gets 3.1 as a float, -3 as an int or 5000000003 as an int64. Inserting or moving a
        // key therefore changes the values after it, and with them the bytes compared with the
        // fixture.
        for (const KeyInfo& key : r->recordClass().keys) {
            ++n;
            Value v;
            switch (key.kind) {
            case KeyInfo::Kind::Text: v = Value::string(QStringLiteral("Wert %1 – äöü €").arg(n)); break;
            case KeyInfo::Kind::Float: v = Value::float32(float(n) + 0.1f); break;
            case KeyInfo::Kind::Int: v = Value::int32(-n); break;
            // More than 32 bits can hold, so that a number cut short on its way into the archive
            // would show.
            case KeyInfo::Kind::Int64: v = Value::int64(5000000000LL + n); break;
            case KeyInfo::Kind::Flag: v = Value::boolean(true); break;
            // The quarter of a second is exact in a double, so a date that lost its fraction in
            // the archive would show as well.
            case KeyInfo::Kind::Date: v = Value::date(Date{440000000.25 + n}); break;
            case KeyInfo::Kind::Image: v = Value::image(QStringLiteral("miniItemRedTax")); break;
            }
            r->setValue(key.key, v);
        }
        return r;
    };
    RecordPtr client = filled(RecordType::Client);
    RecordPtr year = filled(RecordType::Year);
    RecordPtr tab = filled(RecordType::Thelist);
    RecordPtr entry = filled(RecordType::Item);
    // Replaces what the loop has set. A new entry's amount is an empty text, so a float here, and
    // a dictionary under misc6, bring values into the archive whose kind is not that of the
    // default.
    entry->setValue(QStringLiteral("amount"), Value::float32(119.0f));
    entry->setValue(QStringLiteral("misc6"), Value::dict(Dict{{QStringLiteral("uid"), Value::string(QStringLiteral("A-1"))},
                                                             {QStringLiteral("amount"), Value::real(-12.5)}}));
    // The record at its defaults goes in before the filled one, here and in the lists below. The
    // archive keeps the order, so swapping the two would change the bytes.
    tab->mutableRecords(QStringLiteral("items")) << Record::create(RecordType::Item) << entry;
    tab->mutableRecords(QStringLiteral("files")) << Record::create(RecordType::File) << filled(RecordType::File);
    year->mutableRecords(QStringLiteral("thelists")) << Record::create(RecordType::Thelist) << tab;
    client->mutableRecords(QStringLiteral("theYears")) << Record::create(RecordType::Year) << year;
    client->mutableRecords(QStringLiteral("accounts")) << Record::create(RecordType::Account) << filled(RecordType::Account);
    client->mutableRecords(QStringLiteral("groups")) << Record::create(RecordType::Group) << filled(RecordType::Group);
    RecordPtr cashbook = filled(RecordType::Cashbook);
    cashbook->mutableRecords(QStringLiteral("items")) << Record::create(RecordType::CashBookItem) << filled(RecordType::CashBookItem);
    client->mutableRecords(QStringLiteral("cashbooks")) << Record::create(RecordType::Cashbook) << cashbook;
    client->mutableRecords(QStringLiteral("allowances")) << Record::create(RecordType::Allowance) << filled(RecordType::Allowance);
    client->mutableRecords(QStringLiteral("inventorys")) << Record::create(RecordType::InventoryItem)
                                                         << filled(RecordType::InventoryItem);
    return client;
}

} // namespace

TEST(Record, RecordsAtTheirDefaultsAndWithEveryKeySetArchiveToTheBytesOfEarlierVersions)
{
    // The fixture was written by an earlier version of the program from the same tree: however
    // records keep their values, the file they make stays byte for byte the same, and reads back
    // to the same bytes.
    const QString clientsKey = QStringLiteral("clients");
    // The second client is made when the tree's fixed clock has already ended. The comparison with
    // the fixture therefore holds only as long as a new client takes nothing from the clock.
    const RecordList clients{everyClassTree(), Record::create(RecordType::Client)};
    const QByteArray bytes = archiveRecordList(clientsKey, clients);
    const QByteArray fixture = testsupport::readFile(QStringLiteral(SELVANO_MODEL_TESTDATA "/every-class.kxdb4"));
    // On a difference the new bytes are left in the folder for temporary files, where they can be
    // compared with the fixture. The test then goes on, and what follows reads the fixture and not
    // the new bytes, so reading is checked even when writing differs.
    if (bytes != fixture) {
        const QString written = QDir::temp().filePath(QStringLiteral("every-class.kxdb4"));
        testsupport::writeFile(written, bytes);
        ADD_FAILURE() << "the archive differs from the fixture; written to " << written.toStdString();
    }
    auto read = unarchiveRecordList(fixture, clientsKey);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(archiveRecordList(clientsKey, *read), fixture);
}

TEST(Record, AKeyTheClassLacksStopsATestBuildAndReadsAsAbsentInTheProgram)
{
    // The tests run as a debug build does: a misspelt key is a programming error that stops
    // the program, through every way a value is read or set by name.
    ASSERT_TRUE(unknownKeysFatal());
    // In this style each death test starts the test program anew and runs this test up to the
    // statement that should die. That is slower than a bare fork but does not depend on the
    // threads running at that moment.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const RecordPtr entry = Record::create(RecordType::Item);
    const QString misspelt = QStringLiteral("titel");
    // The one question about a name that may be asked while unknown keys are fatal: hasKey answers
    // false and does not stop the program.
    EXPECT_FALSE(entry->hasKey(misspelt));
    EXPECT_TRUE(entry->hasKey(QStringLiteral("title")));
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"value", [&] { (void)entry->value(misspelt); }},
        {"text", [&] { (void)entry->text(misspelt); }},
        {"floatValue", [&] { (void)entry->floatValue(QStringLiteral("finalAmout")); }},
        {"setValue", [&] { entry->setValue(misspelt, Value::string(QStringLiteral("x"))); }},
        {"key path", [&] { (void)entry->valueForKeyPath(QStringLiteral("properties.titel")); }},
        {"set key path", [&] { entry->setValueForKeyPath(QStringLiteral("properties.titel"), Value::int32(1)); }},
        // A key of another class is no key of this one.
        {"another class's key", [&] { (void)entry->text(QStringLiteral("company")); }},
    };
    for (const auto& [what, use] : uses) {
        SCOPED_TRACE(what);
        // The statement runs in a process of its own, so what the setting cases do there never
        // reaches this entry. The pattern leaves out the key's name, because the cases use
        // different ones.
        EXPECT_DEATH(use(), "A record of class Item has no key");
    }

    // The program itself goes on: the key reads as absent and is kept, as before.
    setUnknownKeysFatal(false);
    entry->setValue(misspelt, Value::string(QStringLiteral("Miete")));
    EXPECT_EQ(entry->text(misspelt), QStringLiteral("Miete"));
    EXPECT_EQ(entry->floatValue(QStringLiteral("finalAmout")), 0.0f);
    // Switched on again for the tests that follow. The misspelt key set in between stays in the
    // record, and contains finds it without stopping, as it asks the dictionary and not the
    // record.
    setUnknownKeysFatal(true);
    EXPECT_TRUE(entry->properties().contains(misspelt));

    // Keys read from a file of another version are kept through the dictionary, never refused.
    Dict foreign;
    foreign.set(QStringLiteral("futureKey"), Value::int32(7));
    // Unknown keys are fatal again at this point, yet neither setting the whole dictionary nor
    // reading from it stops the program. The check belongs to the record's own calls that take a
    // name.
    entry->setProperties(foreign);
    EXPECT_EQ(entry->properties().value(QStringLiteral("futureKey")).toInt(), 7);
}

// A large tree copied a part at a time: the copy is of the tree as it was when the copying began
// (again) — a change between two parts begins it again, a change after the last part is not in it.
TEST(Record, FrozenCopyMadeInPartsIsOfOneMoment)
{
    const auto k = [](const char* s) { return QString::fromLatin1(s); };
    RecordPtr client = Record::create(RecordType::Client);
    RecordPtr year = Record::create(RecordType::Year);
    client->mutableRecords(k("theYears")).append(year);
    // Keeps the 1,200 entries in the order they were made: front() is "Entry 0" of the first tab
    // and back() is "Entry 299" of the fourth.
    std::vector<RecordPtr> entries;
    for (int t = 0; t < 4; ++t) {
        RecordPtr tab = Record::create(RecordType::Thelist);
        for (int e = 0; e < 300; ++e) {
            RecordPtr entry = Record::create(RecordType::Item);
            entry->setValue(k("title"), Value::string(QStringLiteral("Entry %1").arg(e)));
            tab->mutableRecords(k("items")).append(entry);
            entries.push_back(entry);
        }
        year->mutableRecords(k("thelists")).append(tab);
    }
    // The last entry also in the client's list: shared in the copy as in the tree.
    client->mutableRecords(k("items")).append(entries.back());

    RecordFreezing freezing({client});
    // No time at all: a few hundred records per part.
    ASSERT_FALSE(freezing.step(0));
    EXPECT_EQ(freezing.restarts(), 0);
    // Changed between two parts: the value, a removed entry, a moved tab.
    entries.front()->setValue(k("title"), Value::string(k("Miete")));
    // The reference leads straight to the first tab's list in the tree, so removeAt(1) takes out
    // "Entry 1" and leaves 299 entries, the number the copy is checked for below.
    auto& firstTab = year->mutableRecords(k("thelists")).first()->mutableRecords(k("items"));
    firstTab.removeAt(1);
    // Read after the last of the changes. The copying that begins again must report this very
    // count as its generation.
    const quint64 changedAt = recordChangeCount();
    // Counts the calls of the loop below, with the last one that returns true included; the part
    // made before the changes is not counted.
    int parts = 1;
    while (!freezing.step(0))
        ++parts;
    // With one entry removed the tree has 1,205 records: a client, a year, four tabs and 1,199
    // entries. More than three calls show that the work really was divided.
    EXPECT_GT(parts, 3);
    // Several changes between two steps cost one fresh start, not one for each change.
    EXPECT_EQ(freezing.restarts(), 1);
    EXPECT_EQ(freezing.generation(), changedAt);
    const QByteArray atTheMoment = archiveRecordList(k("clients"), {client});
    // Changed after the last part: not in the copy.
    entries.back()->setValue(k("title"), Value::string(k("Strom")));
    const RecordList frozen = freezing.take();
    ASSERT_EQ(frozen.size(), 1);
    EXPECT_EQ(archiveRecordList(k("clients"), frozen), atTheMoment);
    const RecordPtr& copy = frozen.first();
    const RecordList& copiedTabs = copy->records(k("theYears")).first()->records(k("thelists"));
    EXPECT_EQ(copiedTabs.first()->records(k("items")).size(), 299);
    EXPECT_EQ(copiedTabs.first()->records(k("items")).first()->text(k("title")), k("Miete"));
    // The entry shared between the last tab and the client's list is again one record in the copy,
    // although the copying was spread over several steps.
    EXPECT_EQ(copiedTabs.last()->records(k("items")).last().get(), copy->records(k("items")).first().get());
    EXPECT_EQ(copy->records(k("items")).first()->text(k("title")), k("Entry 299"));

    // Made in one go, as the one-call copy does.
    RecordFreezing whole({client});
    // A time of -1 sets no limit, so a single step finishes the tree for which the steps of 0
    // above needed several calls.
    EXPECT_TRUE(whole.step(-1));
    EXPECT_EQ(archiveRecordList(k("clients"), whole.take()), archiveRecordList(k("clients"), {client}));
}

// When the copying begins again it asks for the roots again: what was added to them, or put
// in their place, meanwhile is in the copy, and the copy's generation counts every change in it.
// Another copy made between two parts (which marks the same records) spoils nothing either.
TEST(Record, FrozenCopyMadeInPartsBeginsAgainFromTheRootsOfThatMoment)
{
    const auto k = [](const char* s) { return QString::fromLatin1(s); };
    // Makes 1,206 records: the client, a year, four tabs and 1,200 entries. The company is part of
    // each entry's title, so a copy made from the wrong roots cannot have the same bytes.
    const auto largeClient = [&k](const QString& company) {
        RecordPtr client = Record::create(RecordType::Client);
        client->setValue(k("company"), Value::string(company));
        RecordPtr year = Record::create(RecordType::Year);
        client->mutableRecords(k("theYears")).append(year);
        for (int t = 0; t < 4; ++t) {
            RecordPtr tab = Record::create(RecordType::Thelist);
            for (int e = 0; e < 300; ++e) {
                RecordPtr entry = Record::create(RecordType::Item);
                entry->setValue(k("title"), Value::string(QStringLiteral("%1 %2").arg(company).arg(e)));
                tab->mutableRecords(k("items")).append(entry);
            }
            year->mutableRecords(k("thelists")).append(tab);
        }
        return client;
    };
    struct Case {
        const char* what;
        // Gets the very list the copying asks for, by reference, so what a case does to it is what
        // the next start finds.
        std::function<void(RecordList&)> meanwhile;
        int restarts;
    };
    const Case cases[] = {
        {"a root added", [&](RecordList& roots) {
             roots.append(largeClient(k("Delta")));
             noteRecordChange(); // as the client list's controller counts it
         }, 1},
        {"a root removed", [](RecordList& roots) {
             // The list belongs to the test and to no record, so taking a root out is not counted
             // by itself. The call after it reports the change; without it the copying would have
             // no new count to notice.
             roots.removeFirst();
             noteRecordChange();
         }, 1},
        {"the roots replaced", [&](RecordList& roots) {
             roots = {largeClient(k("Epsilon")), largeClient(k("Zeta"))};
             noteRecordChange();
         }, 1},
        {"another copy made", [](RecordList& roots) {
             // The count of changes stays as it was and a restart is expected all the same: the
             // copying under way begins again because its marks were disturbed, not because the
             // tree changed.
             const quint64 before = recordChangeCount();
             const RecordList other = Record::frozenCopy({roots.last()});
             EXPECT_EQ(other.size(), 1);
             EXPECT_EQ(recordChangeCount(), before) << "a copy changes nothing";
         }, 1},
        {"nothing", [](RecordList&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordList roots{largeClient(k("Alpha")), largeClient(k("Beta"))};
        // The function returns the roots as they stand when it is called. It refers to the list
        // above, which is declared first and so outlives the copying.
        RecordFreezing freezing([&roots] { return roots; });
        ASSERT_FALSE(freezing.step(0));
        ASSERT_FALSE(freezing.step(0));
        // Two parts are done by now and the 2,412 records of the two clients are not yet all
        // copied, so the case acts in the middle of the work.
        c.meanwhile(roots);
        const QByteArray atTheMoment = archiveRecordList(k("clients"), roots);
        const quint64 count = recordChangeCount();
        while (!freezing.step(0)) {
        }
        EXPECT_EQ(freezing.restarts(), c.restarts);
        // Holds for the case without any change too: the count at the start is then still the
        // current one.
        EXPECT_EQ(freezing.generation(), count);
        // Compared inside EXPECT_TRUE, so a failure prints the message and not two large archives.
        EXPECT_TRUE(archiveRecordList(k("clients"), freezing.take()) == atTheMoment) << "the copy is not of the tree at that moment";
    }
}

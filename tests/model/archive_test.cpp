#include "model/archive.h"
#include "platform/bplist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

#include "support/testsupport.h"

using namespace selvano;

namespace {

RecordPtr makeEntry(const QString& title, float amount)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(QStringLiteral("title"), Value::string(title));
    e->setValue(QStringLiteral("kind"), Value::int32(1));
    e->setValue(QStringLiteral("amount"), Value::float32(amount));
    e->setValue(QStringLiteral("expenseWith"), Value::float32(-amount));
    e->setValue(QStringLiteral("taxFee"), Value::float32(16.666664f));
    return e;
}

// A client with a year, a tab with entries, accounts, a cash book with a line and side ledgers.
RecordPtr makeClientTree()
{
    auto client = Record::create(RecordType::Client);
    client->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Müller & Söhne <GmbH>")));
    auto year = Record::create(RecordType::Year);
    year->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2015")));
    auto tab = Record::create(RecordType::Thelist);
    tab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Januar")));
    tab->mutableRecords(QStringLiteral("items")).append(makeEntry(QStringLiteral("Miete"), 100.0f));
    auto bill = makeEntry(QStringLiteral("Rechnung €"), 119.0f);
    bill->setValue(QStringLiteral("misc6"),
                   Value::dict(Dict{{QStringLiteral("invoiceNumber"), Value::string(QStringLiteral("R-1"))},
                                    {QStringLiteral("lines"), Value::array({Value::real(1.5), Value::int32(-2)})}}));
    tab->mutableRecords(QStringLiteral("items")).append(bill);
    tab->mutableRecords(QStringLiteral("files")).append(Record::create(RecordType::File));
    year->mutableRecords(QStringLiteral("thelists")).append(tab);
    client->mutableRecords(QStringLiteral("theYears")).append(year);
    auto account = Record::create(RecordType::Account);
    account->setValue(QStringLiteral("number"), Value::string(QStringLiteral("4930")));
    client->mutableRecords(QStringLiteral("accounts")).append(account);
    client->mutableRecords(QStringLiteral("groups")).append(Record::create(RecordType::Group));
    auto cashbook = Record::create(RecordType::Cashbook);
    auto line = Record::create(RecordType::CashBookItem);
    line->setValue(QStringLiteral("nummer"), Value::int32(1));
    cashbook->mutableRecords(QStringLiteral("items")).append(line);
    client->mutableRecords(QStringLiteral("cashbooks")).append(cashbook);
    client->mutableRecords(QStringLiteral("allowances")).append(Record::create(RecordType::Allowance));
    client->mutableRecords(QStringLiteral("inventorys")).append(Record::create(RecordType::InventoryItem));
    client->mutableRecords(QStringLiteral("arrayOne")).append(makeEntry(QStringLiteral("Vorlage"), 5.0f));
    return client;
}

// Integers are stored by value: a 64-bit integer that fits 32 bits reads back as a 32-bit one.
bool sameStoredValue(const Value& a, const Value& b)
{
    const auto isInt = [](const Value& v) { return v.kind() == Value::Kind::Int32 || v.kind() == Value::Kind::Int64; };
    if (isInt(a) && isInt(b))
        return a.toInt64() == b.toInt64();
    return a == b;
}

void expectSameProperties(const Dict& a, const Dict& b, const std::string& where)
{
    ASSERT_EQ(a.keys(), b.keys()) << where;
    for (const auto& [k, v] : a)
        EXPECT_TRUE(sameStoredValue(v, b.value(k))) << where << "." << k.toStdString() << ": " << debugString(v).toStdString()
                                                    << " vs " << debugString(b.value(k)).toStdString();
}

// Compares two records deeply: same class, same dictionary (order and kinds), same lists.
void expectSameTree(const Record& a, const Record& b, const std::string& where = "root")
{
    ASSERT_EQ(a.className(), b.className()) << where;
    expectSameProperties(a.properties(), b.properties(), where);
    const auto la = a.presentLists(), lb = b.presentLists();
    ASSERT_EQ(la.size(), lb.size()) << where;
    for (size_t i = 0; i < la.size(); ++i) {
        ASSERT_EQ(la[i].first, lb[i].first) << where;
        ASSERT_EQ(la[i].second->size(), lb[i].second->size()) << where << "/" << la[i].first.toStdString();
        for (qsizetype j = 0; j < la[i].second->size(); ++j)
            expectSameTree(*la[i].second->at(j), *lb[i].second->at(j), where + "/" + la[i].first.toStdString());
    }
}

} // namespace

TEST(Archive, ClientTreeRoundTripsAndRewritesTheSameBytes)
{
    const auto client = makeClientTree();
    const QByteArray bytes = archiveRecordList(QStringLiteral("clients"), {client});
    auto back = unarchiveRecordList(bytes, QStringLiteral("clients"));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    ASSERT_EQ(back->size(), 1);
    expectSameTree(*client, *back->first());
    // A record read back and archived again writes exactly what it read.
    EXPECT_EQ(archiveRecordList(QStringLiteral("clients"), *back), bytes);
    // Amounts keep their bits, the dictionary in misc6 its pairs.
    const auto& entry = back->first()->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).first()
                            ->records(QStringLiteral("items")).at(1);
    EXPECT_EQ(entry->value(QStringLiteral("taxFee")), Value::float32(16.666664f));
    EXPECT_EQ(entry->value(QStringLiteral("misc6")).toDict().value(QStringLiteral("lines")).toArray().at(1), Value::int32(-2));
}

// A dictionary of `width` keys "<prefix>0".."<prefix>n", each holding its position.
Dict numberedDict(const QString& prefix, int width)
{
    Dict d;
    for (int i = 0; i < width; ++i)
        d.append(prefix + QString::number(i), Value::int32(i));
    return d;
}

TEST(Archive, DictionariesNestedInADictionaryKeepTheirKeys)
{
    // An invoice taken over into misc6: its lines a list of dictionaries, next to dictionaries
    // of several widths, each nested one wider than its outer key's position and the last
    // wider than any read before it.
    Dict invoice;
    invoice.append(QStringLiteral("number"), Value::string(QStringLiteral("R-7")));
    invoice.append(QStringLiteral("customer"), Value::dict(numberedDict(QStringLiteral("c"), 4)));
    Array lines;
    for (int width : {1, 3, 7, 2, 12})
        lines.push_back(Value::dict(numberedDict(QStringLiteral("line"), width)));
    invoice.append(QStringLiteral("items"), Value::array(lines));
    Dict inner = numberedDict(QStringLiteral("deep"), 6);
    inner.append(QStringLiteral("wide"), Value::dict(numberedDict(QStringLiteral("w"), 300)));
    invoice.append(QStringLiteral("totals"), Value::dict(inner));
    invoice.append(QStringLiteral("isTax1Applied"), Value::boolean(true));
    invoice.append(QStringLiteral("last"), Value::dict(numberedDict(QStringLiteral("z"), 40)));

    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    auto tab = Record::create(RecordType::Thelist);
    for (int i = 0; i < 3; ++i) {
        auto entry = makeEntry(QStringLiteral("Rechnung %1").arg(i), 119.0f + float(i));
        Dict misc = invoice;
        misc.append(QStringLiteral("copy"), Value::int32(i)); // not shared: each is read on its own
        entry->setValue(QStringLiteral("misc6"), Value::dict(misc));
        tab->mutableRecords(QStringLiteral("items")).append(entry);
    }
    year->mutableRecords(QStringLiteral("thelists")).append(tab);
    client->mutableRecords(QStringLiteral("theYears")).append(year);

    const QByteArray bytes = archiveRecordList(QStringLiteral("clients"), {client});
    auto back = unarchiveRecordList(bytes, QStringLiteral("clients"));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    ASSERT_EQ(back->size(), 1);
    expectSameTree(*client, *back->first());
    const auto& items = back->first()->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).first()
                            ->records(QStringLiteral("items"));
    ASSERT_EQ(items.size(), 3);
    for (const auto& entry : items) {
        const Dict misc = entry->value(QStringLiteral("misc6")).toDict();
        EXPECT_EQ(misc.keys(), (QStringList{QStringLiteral("number"), QStringLiteral("customer"), QStringLiteral("items"),
                                            QStringLiteral("totals"), QStringLiteral("isTax1Applied"), QStringLiteral("last"),
                                            QStringLiteral("copy")}));
        EXPECT_EQ(misc.value(QStringLiteral("items")).toArray().size(), 5);
        EXPECT_EQ(misc.value(QStringLiteral("totals")).toDict().value(QStringLiteral("wide")).toDict().size(), 300);
    }
    // Read back and written again: the very same bytes.
    EXPECT_EQ(archiveRecordList(QStringLiteral("clients"), *back), bytes);
}

TEST(Archive, ReadingKeepsWhatTheArchiveLacks)
{
    // An older tab: no "files" list and no `taxBool` key.
    auto tab = Record::create(RecordType::Thelist);
    tab->properties().remove(QStringLiteral("taxBool"));
    tab->setList(QStringLiteral("files"), nullptr);
    auto back = unarchiveRecord(archiveRecord(*tab), RecordType::Thelist);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_FALSE((*back)->hasList(QStringLiteral("files")));
    EXPECT_TRUE((*back)->records(QStringLiteral("files")).isEmpty());
    EXPECT_FALSE((*back)->properties().contains(QStringLiteral("taxBool")));
    EXPECT_FALSE((*back)->flag(QStringLiteral("taxBool")));
    EXPECT_EQ((*back)->properties().size(), 23);
    // An empty client writes all eleven keys and reads back with ten empty lists.
    auto client = unarchiveRecord(archiveRecord(*Record::create(RecordType::Client)), RecordType::Client);
    ASSERT_TRUE(client.ok());
    EXPECT_EQ((*client)->presentLists().size(), 10u);
}

TEST(Archive, DeepCopyIsIndependent)
{
    const auto client = makeClientTree();
    const auto copy = deepCopy(*client);
    expectSameTree(*client, *copy);
    copy->mutableRecords(QStringLiteral("theYears")).first()->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2016")));
    EXPECT_EQ(client->records(QStringLiteral("theYears")).first()->text(QStringLiteral("dateValue")), QStringLiteral("2015"));
}

TEST(Archive, UnknownImageFormReadsAsTheClassIcon)
{
    auto item = Record::create(RecordType::Item);
    item->setValue(QStringLiteral("image"), Value::image(QString())); // written without a name
    auto back = unarchiveRecord(archiveRecord(*item));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ((*back)->value(QStringLiteral("image")), Value::image(QStringLiteral("miniItemGrey")));
}

TEST(Archive, BrokenArchivesGiveAnErrorAndNoTree)
{
    const QByteArray good = archiveRecordList(QStringLiteral("clients"), {makeClientTree()});
    // Swap the class name of the tab for an unknown one (same length keeps offsets valid).
    QByteArray unknown = good;
    unknown.replace("Thelist", "Thelisx");
    // A tab archive where a client is expected, a database without "clients".
    const QByteArray tabArchive = archiveRecord(*Record::create(RecordType::Thelist));
    const QByteArray wrongKey = archiveRecordList(QStringLiteral("accounts"), {});
    struct Case { const char* what; QByteArray bytes; };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("this is not an archive")},
        {"plain plist", writeBinaryPlist(Value::dict(Dict{{QStringLiteral("clients"), Value::array({})}}))},
        {"truncated", good.left(good.size() - 40)},
        {"cut in half", good.left(good.size() / 2)},
        {"unknown class", unknown},
        {"wrong root", tabArchive},
        {"no clients", wrongKey},
    };
    for (const auto& c : cases) {
        auto r = unarchiveRecordList(c.bytes, QStringLiteral("clients"));
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_FALSE(r.error().isEmpty()) << c.what;
    }
    EXPECT_FALSE(unarchiveRecord(tabArchive, RecordType::Client).ok());
    // UIDs out of range: corrupt every byte in turn and make sure nothing crashes.
    for (int i = 0; i < good.size(); i += 7) {
        QByteArray b = good;
        b[i] = char(b[i] + 1);
        (void)unarchiveRecordList(b, QStringLiteral("clients"));
    }
}

TEST(Archive, AnIndependentReaderFindsClassesAndKeys)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "no system python";
    const QString path = QDir::home().filePath(QStringLiteral("db.kxdb4"));
    ASSERT_TRUE(testsupport::writeFile(path, archiveRecordList(QStringLiteral("clients"), {makeClientTree()})));
    const QByteArray script = R"PY(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    p = plistlib.load(f)
assert p['$archiver'] == 'NSKeyedArchiver' and p['$version'] == 100000
objs = p['$objects']
assert objs[0] == '$null'
root = objs[p['$top']['root'].data]
def obj(u): return objs[u.data]
def cls(o): return obj(o['$class'])['$classname']
assert cls(root) == 'NSMutableDictionary'
keys = [obj(k) for k in root['NS.keys']]
assert keys == ['clients']
clients = obj(root['NS.objects'][0])
client = obj(clients['NS.objects'][0])
assert cls(client) == 'Client'
assert obj(client['$class'])['$classes'] == ['Client', 'NSObject']
props = obj(client['properties'])
pk = [obj(k) for k in props['NS.keys']]
pv = [obj(v) for v in props['NS.objects']]
d = dict(zip(pk, pv))
print(len(pk), d['company'], d['taxationKind'])
names = set(o['$classname'] for o in objs if isinstance(o, dict) and '$classname' in o)
print(' '.join(sorted(names)))
year = obj(obj(client['theYears'])['NS.objects'][0])
tab = obj(obj(year['thelists'])['NS.objects'][0])
item = obj(obj(tab['items'])['NS.objects'][0])
ip = obj(item['properties'])
ik = [obj(k) for k in ip['NS.keys']]
iv = dict(zip(ik, [obj(v) for v in ip['NS.objects']]))
print(len(ik), iv['title'], iv['expenseWith'], cls(obj(ip['NS.objects'][ik.index('date')])))
)PY";
    QByteArray out;
    const int rc = testsupport::runProgram(python, {QStringLiteral("-c"), QString::fromUtf8(script), path}, &out);
    ASSERT_EQ(rc, 0) << out.toStdString();
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("17 Müller & Söhne <GmbH> 1"));
    for (const char* name : {"Account", "Allowance", "CashBookItem", "Cashbook", "Client", "File", "Group", "InventoryItem",
                             "Item", "NSDate", "NSImage", "NSMutableArray", "NSMutableDictionary", "Thelist", "Year"})
        EXPECT_TRUE(lines[1].split(QLatin1Char(' ')).contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(lines[2], QStringLiteral("63 Miete -100.0 NSDate"));
}

namespace {
// A keyed archive made by hand: one Item whose fields are given as plist values (UIDs as uid values).
QByteArray handMadeItem(const Dict& fields)
{
    Dict item{{QStringLiteral("$class"), Value::uid(2)}};
    for (const auto& [k, v] : fields)
        item.set(k, v);
    const Dict cls{{QStringLiteral("$classname"), Value::string(QStringLiteral("Item"))},
                   {QStringLiteral("$classes"), Value::array({Value::string(QStringLiteral("Item")), Value::string(QStringLiteral("NSObject"))})}};
    const Dict props{{QStringLiteral("$class"), Value::uid(5)},
                     {QStringLiteral("NS.keys"), Value::array({Value::uid(4)})},
                     {QStringLiteral("NS.objects"), Value::array({Value::uid(4)})}};
    const Dict dictClass{{QStringLiteral("$classname"), Value::string(QStringLiteral("NSMutableDictionary"))},
                         {QStringLiteral("$classes"), Value::array({Value::string(QStringLiteral("NSMutableDictionary")),
                                                                    Value::string(QStringLiteral("NSObject"))})}};
    const Array objects{Value::string(QStringLiteral("$null")), Value::dict(item), Value::dict(cls), Value::dict(props),
                        Value::string(QStringLiteral("title")), Value::dict(dictClass)};
    return writeBinaryPlist(Value::dict(Dict{{QStringLiteral("$archiver"), Value::string(QStringLiteral("NSKeyedArchiver"))},
                                             {QStringLiteral("$version"), Value::int32(100000)},
                                             {QStringLiteral("$top"), Value::dict(Dict{{QStringLiteral("root"), Value::uid(1)}})},
                                             {QStringLiteral("$objects"), Value::array(objects)}}));
}
} // namespace

TEST(Archive, ARecordFieldThatIsNoReferenceIsAnErrorNotAnEmptyRecord)
{
    // The hand-made archive itself reads: an Item whose title is "title".
    auto good = unarchiveRecord(handMadeItem(Dict{{QStringLiteral("properties"), Value::uid(3)}}), RecordType::Item);
    ASSERT_TRUE(good.ok()) << good.error().toStdString();
    EXPECT_EQ((*good)->text(QStringLiteral("title")), QStringLiteral("title"));
    // Without properties or lists a record reads as it is (an older file).
    auto bare = unarchiveRecord(handMadeItem(Dict{}), RecordType::Item);
    ASSERT_TRUE(bare.ok()) << bare.error().toStdString();
    EXPECT_TRUE((*bare)->properties().isEmpty());
    // A field that is there but refers to nothing readable must not quietly drop the record's data.
    struct Case { const char* what; Dict fields; };
    const Case cases[] = {
        {"properties as a text", Dict{{QStringLiteral("properties"), Value::string(QStringLiteral("oops"))}}},
        {"properties as a number", Dict{{QStringLiteral("properties"), Value::int32(3)}}},
        {"properties out of range", Dict{{QStringLiteral("properties"), Value::uid(99)}}},
        {"properties inline", Dict{{QStringLiteral("properties"), Value::dict(Dict{})}}},
        {"properties not a dictionary", Dict{{QStringLiteral("properties"), Value::uid(4)}}},
    };
    for (const auto& c : cases) {
        auto r = unarchiveRecord(handMadeItem(c.fields), RecordType::Item);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_FALSE(r.error().isEmpty()) << c.what;
    }
    // The same for a list: a tab whose entries cannot be read is refused.
    KeyedArchiver a;
    const auto text = a.encode(Value::string(QStringLiteral("not a list")));
    const auto broken = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), text}});
    EXPECT_FALSE(unarchiveRecord(a.finish(broken)).ok());
}

TEST(Archive, RecordsSharedWithoutEndGiveAnErrorNotAHang)
{
    // Every year lists the year below it four times, 30 deep.
    KeyedArchiver a;
    auto year = a.addObject(QStringLiteral("Year"), {}, {});
    for (int i = 0; i < 30; ++i) {
        const auto list = a.encodeArrayOfUids({year, year, year, year});
        year = a.addObject(QStringLiteral("Year"), {}, {{QStringLiteral("thelists"), list}});
    }
    auto r = unarchiveRecord(a.finish(year));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("too many objects"))) << r.error().toStdString();
}

TEST(Archive, EveryChangedByteGivesAnErrorOrATree)
{
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    auto tab = Record::create(RecordType::Thelist);
    tab->mutableRecords(QStringLiteral("items")).append(makeEntry(QStringLiteral("Miete"), 100.0f));
    tab->mutableRecords(QStringLiteral("items")).append(makeEntry(QStringLiteral("Büro"), 19.99f));
    year->mutableRecords(QStringLiteral("thelists")).append(tab);
    client->mutableRecords(QStringLiteral("theYears")).append(year);
    const QByteArray good = archiveRecordList(QStringLiteral("clients"), {client});
    for (int i = 0; i < good.size(); ++i) {
        for (int change : {0xff, 0x01, 0x80}) {
            QByteArray b = good;
            b[i] = char(b[i] ^ change);
            auto r = unarchiveRecordList(b, QStringLiteral("clients"));
            if (!r.ok()) {
                EXPECT_FALSE(r.error().isEmpty()) << i;
            }
        }
    }
}

namespace {
// Two years of twelve tabs of 300 entries: enough entries for references of four bytes.
RecordPtr largeClient()
{
    auto client = Record::create(RecordType::Client);
    for (int y = 0; y < 2; ++y) {
        auto year = Record::create(RecordType::Year);
        year->setValue(QStringLiteral("dateValue"), Value::string(QString::number(2020 + y)));
        for (int t = 0; t < 12; ++t) {
            auto tab = Record::create(RecordType::Thelist);
            auto& items = tab->mutableRecords(QStringLiteral("items"));
            for (int e = 0; e < 300; ++e) {
                auto item = makeEntry(QStringLiteral("Entry %1/%2").arg(e).arg(t), float(e % 97) + 0.25f * float(t));
                item->setValue(QStringLiteral("date"), Value::date(Date{446904000.0 + 3600.0 * e}));
                items.append(item);
            }
            year->mutableRecords(QStringLiteral("thelists")).append(tab);
        }
        client->mutableRecords(QStringLiteral("theYears")).append(year);
    }
    return client;
}
} // namespace

TEST(Archive, ALargeDatabaseRoundTripsAndRewritesTheSameBytes)
{
    // Enough entries for references of four bytes.
    const RecordPtr client = largeClient();
    const QByteArray bytes = archiveRecordList(QStringLiteral("clients"), {client});
    ASSERT_EQ(int(quint8(bytes.at(bytes.size() - 25))), 4); // the trailer's reference size
    auto back = unarchiveRecordList(bytes, QStringLiteral("clients"));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    ASSERT_EQ(back->size(), 1);
    expectSameTree(*client, *back->first());
    EXPECT_EQ(archiveRecordList(QStringLiteral("clients"), *back), bytes);
}

namespace {
const QString kClientsKey = QStringLiteral("clients");

QStringList keysOf(const RecordPtr& r)
{
    return r->properties().keys();
}

// The number of objects of a class in an archive.
int objectsOfClass(const QByteArray& bytes, const QString& className)
{
    KeyedUnarchiver u;
    if (!u.open(bytes).ok)
        return -1;
    int n = 0;
    for (KeyedUnarchiver::Uid uid = 1; uid + 1 < u.objectCount(); ++uid)
        n += u.className(uid) == className ? 1 : 0;
    return n;
}
} // namespace

TEST(Archive, ADatabaseWrittenBeforeReadsAndRewritesTheSameBytes)
{
    // Written by the program before records kept their values in slots: an entry of another
    // version (its own key order, a key this version lacks, a key twice), an older tab without
    // `taxBool` and "files", a null value, a NaN, -0, 64-bit integers, a dictionary in misc6.
    const QByteArray bytes = testsupport::readFile(QStringLiteral(SELVANO_MODEL_TESTDATA "/written-before.kxdb4"));
    ASSERT_FALSE(bytes.isEmpty());
    auto clients = unarchiveRecordList(bytes, kClientsKey);
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    EXPECT_EQ(archiveRecordList(kClientsKey, *clients), bytes);

    ASSERT_EQ(clients->size(), 2);
    const RecordPtr client = clients->first();
    EXPECT_EQ(client->text(QStringLiteral("company")), QStringLiteral("Müller & Söhne <GmbH> €"));
    const RecordList tabs = client->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists"));
    ASSERT_EQ(tabs.size(), 2);
    const RecordList& items = tabs[0]->records(QStringLiteral("items"));
    ASSERT_EQ(items.size(), 7);
    EXPECT_TRUE(std::signbit(tabs[0]->floatValue(QStringLiteral("payment"))));
    const RecordPtr bill = items[5];
    EXPECT_TRUE(bill->properties().contains(QStringLiteral("misc5")));
    EXPECT_TRUE(bill->value(QStringLiteral("misc5")).isNull());
    EXPECT_TRUE(std::isnan(bill->floatValue(QStringLiteral("float1"))));
    EXPECT_EQ(bill->value(QStringLiteral("misc6")).toDict().value(QStringLiteral("lines")).toArray().at(2).toInt64(), 5000000000LL);
    EXPECT_FALSE(tabs[1]->hasList(QStringLiteral("files")));
    EXPECT_FALSE(tabs[1]->properties().contains(QStringLiteral("taxBool")));
    EXPECT_EQ(tabs[1]->properties().size(), 23);
    EXPECT_EQ(client->records(QStringLiteral("allowances")).first()->value(QStringLiteral("dauerTag")).toInt64(), -7);

    // The entry of another version keeps its order, its unknown key and its key read twice.
    const RecordPtr foreign = items[6];
    const QStringList foreignKeys{QStringLiteral("title"), QStringLiteral("futureKey"), QStringLiteral("date"),
                                  QStringLiteral("kind"), QStringLiteral("title"), QStringLiteral("image")};
    EXPECT_EQ(keysOf(foreign), foreignKeys);
    EXPECT_EQ(foreign->text(QStringLiteral("title")), QStringLiteral("Fremd"));
    EXPECT_EQ(foreign->properties().value(QStringLiteral("futureKey")).toDict().value(QStringLiteral("a")).toInt(), 1);
    // Changed, a key keeps its place and a key it lacked comes last; the unknown key stays.
    foreign->setValue(QStringLiteral("kind"), Value::int32(2));
    foreign->setValue(QStringLiteral("comment"), Value::string(QStringLiteral("neu")));
    auto again = unarchiveRecordList(archiveRecordList(kClientsKey, *clients), kClientsKey);
    ASSERT_TRUE(again.ok()) << again.error().toStdString();
    const RecordPtr foreignAgain = again->first()->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists"))
                                       .first()->records(QStringLiteral("items")).at(6);
    EXPECT_EQ(keysOf(foreignAgain), foreignKeys + QStringList{QStringLiteral("comment")});
    EXPECT_EQ(foreignAgain->value(QStringLiteral("kind")), Value::int32(2));
    EXPECT_TRUE(foreignAgain->properties().value(QStringLiteral("futureKey")).isDict());
}

TEST(Archive, RecordsSharedBetweenListsAreReadSharedAndWrittenOnce)
{
    // A migrated version-1 database keeps its entries in the client's list beside the tabs.
    const auto client = makeClientTree();
    const RecordPtr tab = client->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).first();
    client->mutableRecords(QStringLiteral("items")) = tab->records(QStringLiteral("items"));
    const QByteArray bytes = archiveRecordList(kClientsKey, {client});
    // makeClientTree has three entries of its own: the two shared ones are written once.
    EXPECT_EQ(objectsOfClass(bytes, QStringLiteral("Item")), 3);

    auto back = unarchiveRecordList(bytes, kClientsKey);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    const RecordPtr c = back->first();
    const RecordList& inTab = c->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).first()
                                  ->records(QStringLiteral("items"));
    const RecordList& inClient = c->records(QStringLiteral("items"));
    ASSERT_EQ(inTab.size(), 2);
    ASSERT_EQ(inClient.size(), 2);
    EXPECT_EQ(inTab[0].get(), inClient[0].get());
    EXPECT_EQ(inTab[1].get(), inClient[1].get());
    expectSameTree(*client, *c);
    EXPECT_EQ(archiveRecordList(kClientsKey, *back), bytes);

    // One list object in two places: each tab takes a copy of its own, clients keep the object.
    KeyedArchiver a;
    const auto entry = encodeRecord(a, *makeEntry(QStringLiteral("Miete"), 100.0f));
    const auto list = a.encodeArrayOfUids({entry});
    const auto tab1 = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), list}});
    const auto tab2 = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), list}});
    const auto year = a.addObject(QStringLiteral("Year"), {}, {{QStringLiteral("thelists"), a.encodeArrayOfUids({tab1, tab2})}});
    const auto years = a.encodeArrayOfUids({year});
    const auto c1 = a.addObject(QStringLiteral("Client"), {}, {{QStringLiteral("theYears"), years}, {QStringLiteral("items"), list}});
    const auto c2 = a.addObject(QStringLiteral("Client"), {}, {{QStringLiteral("items"), list}});
    const auto root = a.encodeDictOfUids({{kClientsKey, a.encodeArrayOfUids({c1, c2})}});
    auto shared = unarchiveRecordList(a.finish(root), kClientsKey);
    ASSERT_TRUE(shared.ok()) << shared.error().toStdString();
    const RecordList& readTabs = shared->first()->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists"));
    ASSERT_EQ(readTabs.size(), 2);
    EXPECT_NE(readTabs[0]->list(QStringLiteral("items")), readTabs[1]->list(QStringLiteral("items")));
    EXPECT_EQ(readTabs[0]->records(QStringLiteral("items")).first(), readTabs[1]->records(QStringLiteral("items")).first());
    EXPECT_EQ(shared->at(0)->list(QStringLiteral("items")), shared->at(1)->list(QStringLiteral("items")));
    readTabs[0]->mutableRecords(QStringLiteral("items")).clear();
    EXPECT_EQ(readTabs[1]->records(QStringLiteral("items")).size(), 1);
}

TEST(Archive, ARecordOrDictionaryThatContainsItselfIsRefused)
{
    {
        // A tab whose entries list holds the tab.
        KeyedArchiver a;
        const auto warm = a.encodeArrayOfUids({}); // the list class is written now, not later
        const auto list = a.encodeArrayOfUids({warm + 3});
        const auto tab = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), list}});
        ASSERT_EQ(tab, warm + 3); // the uid the list refers to
        auto r = unarchiveRecord(a.finish(tab));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("contains itself"))) << r.error().toStdString();
    }
    {
        // A dictionary in an entry's misc6 that holds itself.
        KeyedArchiver a;
        const auto warm = a.encodeDict(Dict());
        const auto self = a.encodeDictOfUids({{QStringLiteral("me"), warm + 2}});
        ASSERT_EQ(self, warm + 2);
        const auto props = a.encodeDictOfUids({{QStringLiteral("misc6"), self}});
        const auto item = a.addObject(QStringLiteral("Item"), {}, {{QStringLiteral("properties"), props}});
        auto r = unarchiveRecord(a.finish(item));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("contains itself"))) << r.error().toStdString();
    }
}

TEST(Archive, ARecordReadBeforeIsNoValueAndEachReaderOfOneArchiveKeepsItsOwnRecords)
{
    // An entry whose title refers to the entry before it, which was read as a record: an error,
    // never some value read before in its place.
    {
        KeyedArchiver a;
        const auto first = encodeRecord(a, *makeEntry(QStringLiteral("Miete"), 100.0f));
        const auto props = a.encodeDictOfUids({{QStringLiteral("title"), first}});
        const auto second = a.addObject(QStringLiteral("Item"), {}, {{QStringLiteral("properties"), props}});
        const auto tab = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), a.encodeArrayOfUids({first, second})}});
        auto r = unarchiveRecord(a.finish(tab));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("Item"))) << r.error().toStdString();
    }
    // Two readers of one archive, one after the other: each reads the whole tree, shared records
    // shared within it, and none of the records of the other.
    const auto client = makeClientTree();
    const RecordPtr tab = client->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).first();
    client->mutableRecords(QStringLiteral("items")) = tab->records(QStringLiteral("items"));
    KeyedUnarchiver u;
    ASSERT_TRUE(u.open(archiveRecord(*client)).ok);
    RecordPtr reads[2];
    for (RecordPtr& read : reads) {
        auto r = decodeRecord(u, u.top());
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        read = *r;
        expectSameTree(*client, *read);
        const RecordPtr readTab = read->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).first();
        EXPECT_EQ(readTab->records(QStringLiteral("items")).first().get(), read->records(QStringLiteral("items")).first().get());
    }
    EXPECT_NE(reads[0]->records(QStringLiteral("items")).first().get(), reads[1]->records(QStringLiteral("items")).first().get());
}

TEST(Archive, ManyReferencesToOneRecordAreReadOnce)
{
    // One year with thousands of junk fields before its properties, in a client's list 20,000 times.
    KeyedArchiver a;
    const auto junk = a.encode(Value::string(QStringLiteral("junk")));
    std::vector<std::pair<QString, KeyedArchiver::Uid>> fields;
    for (int i = 0; i < 3000; ++i)
        fields.emplace_back(QStringLiteral("j%1").arg(i), junk);
    fields.emplace_back(QStringLiteral("properties"), a.encodeDict(Dict{{QStringLiteral("dateValue"), Value::string(QStringLiteral("2015"))}}));
    const auto year = a.addObject(QStringLiteral("Year"), {}, fields);
    const auto years = a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(20000, year));
    const auto client = a.addObject(QStringLiteral("Client"), {}, {{QStringLiteral("theYears"), years}});
    const QByteArray bytes = a.finish(a.encodeDictOfUids({{kClientsKey, a.encodeArrayOfUids({client})}}));
    auto r = unarchiveRecordList(bytes, kClientsKey);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const RecordList& read = r->first()->records(QStringLiteral("theYears"));
    ASSERT_EQ(read.size(), 20000);
    EXPECT_EQ(read.first().get(), read.last().get());
    EXPECT_EQ(read.last()->text(QStringLiteral("dateValue")), QStringLiteral("2015"));
    EXPECT_EQ(keysOf(read.first()), QStringList{QStringLiteral("dateValue")});
}

TEST(Archive, RecordsUsedAgainAreTheRecordsFirstReadWhereverTheyWereFirstPut)
{
    // Entries listed again later in the list that is being read, in a tab read before, in another
    // client's list and at another place of it: every use is the record read first, at the place
    // it was first put, and nothing else.
    KeyedArchiver a;
    std::vector<KeyedArchiver::Uid> e;
    RecordList entries; // alive while written: the archiver knows a record by its address
    for (int i = 0; i < 6; ++i) {
        entries.append(makeEntry(QStringLiteral("e%1").arg(i), float(i)));
        e.push_back(encodeRecord(a, *entries.last()));
    }
    const auto tab1 = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), a.encodeArrayOfUids({e[3], e[2], e[4], e[0]})}});
    const auto tab2 = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), a.encodeArrayOfUids({e[5], e[4], e[5]})}});
    const auto year = a.addObject(QStringLiteral("Year"), {}, {{QStringLiteral("thelists"), a.encodeArrayOfUids({tab1, tab2})}});
    const auto c1 = a.addObject(QStringLiteral("Client"), {},
                                {{QStringLiteral("theYears"), a.encodeArrayOfUids({year})},
                                 {QStringLiteral("items"), a.encodeArrayOfUids({e[1], e[0], e[1], e[3], e[5], e[4]})}});
    const auto c2 = a.addObject(QStringLiteral("Client"), {}, {{QStringLiteral("items"), a.encodeArrayOfUids({e[4], e[2], e[1], e[2]})}});
    auto r = unarchiveRecordList(a.finish(a.encodeDictOfUids({{kClientsKey, a.encodeArrayOfUids({c1, c2})}})), kClientsKey);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const RecordList& tabs = r->at(0)->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists"));
    ASSERT_EQ(tabs.size(), 2);
    const std::vector<std::pair<RecordList, std::vector<int>>> lists = {
        {tabs[0]->records(QStringLiteral("items")), {3, 2, 4, 0}},
        {tabs[1]->records(QStringLiteral("items")), {5, 4, 5}},
        {r->at(0)->records(QStringLiteral("items")), {1, 0, 1, 3, 5, 4}},
        {r->at(1)->records(QStringLiteral("items")), {4, 2, 1, 2}},
    };
    std::vector<const Record*> first(6, nullptr);
    for (const auto& [list, titles] : lists) {
        ASSERT_EQ(list.size(), qsizetype(titles.size()));
        for (size_t i = 0; i < titles.size(); ++i) {
            const RecordPtr& read = list[qsizetype(i)];
            ASSERT_TRUE(read);
            EXPECT_EQ(read->text(QStringLiteral("title")), QStringLiteral("e%1").arg(titles[i]));
            const Record*& known = first[size_t(titles[i])];
            if (!known)
                known = read.get();
            EXPECT_EQ(read.get(), known) << "e" << titles[i];
        }
    }
}

TEST(Archive, ARecordUsedAgainCountsItsWholeSizeEachTime)
{
    // An entry with thousands of properties, listed many times: read once, but counted in full
    // at each use, so a few kilobytes cannot stand for a tree of hundreds of millions of values.
    const auto listed = [](int times) {
        KeyedArchiver a;
        std::vector<std::pair<QString, KeyedArchiver::Uid>> props;
        const auto value = a.encode(Value::string(QStringLiteral("v")));
        for (int i = 0; i < 3000; ++i)
            props.emplace_back(QStringLiteral("p%1").arg(i), value);
        const auto item = a.addObject(QStringLiteral("Item"), {}, {{QStringLiteral("properties"), a.encodeDictOfUids(props)}});
        const auto tab = a.addObject(QStringLiteral("Thelist"), {},
                                     {{QStringLiteral("items"), a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(size_t(times), item))}});
        return unarchiveRecordList(a.finish(a.encodeDictOfUids({{kClientsKey, a.encodeArrayOfUids({tab})}})), kClientsKey);
    };
    auto few = listed(10);
    ASSERT_TRUE(few.ok()) << few.error().toStdString();
    const RecordList& items = few->first()->records(QStringLiteral("items"));
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.first().get(), items.last().get());
    auto many = listed(20000);
    ASSERT_FALSE(many.ok());
    EXPECT_TRUE(many.error().contains(QStringLiteral("too many objects"))) << many.error().toStdString();
}

TEST(Archive, ListsSharedThreeDeepAreRefused)
{
    // 400 years that are one year, of 400 tabs that are one tab, of 400 entries that are one entry:
    // 64 million entries from a file of a few kilobytes.
    KeyedArchiver a;
    const auto item = encodeRecord(a, *makeEntry(QStringLiteral("x"), 1.0f));
    const auto tab = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(400, item))}});
    const auto year = a.addObject(QStringLiteral("Year"), {}, {{QStringLiteral("thelists"), a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(400, tab))}});
    const auto client = a.addObject(QStringLiteral("Client"), {}, {{QStringLiteral("theYears"), a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(400, year))}});
    auto r = unarchiveRecordList(a.finish(a.encodeDictOfUids({{kClientsKey, a.encodeArrayOfUids({client})}})), kClientsKey);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("too many objects"))) << r.error().toStdString();
}

TEST(Archive, ADatabaseFileReadThroughItsMapGivesTheSameTreeAndBytes)
{
    // The large database gives its pages back several times while it is read; the records
    // read must keep nothing of the file's bytes (the map is gone when they are written again).
    const QTemporaryDir dir;
    const QByteArray large = archiveRecordList(kClientsKey, {largeClient()});
    const QByteArray before = testsupport::readFile(QStringLiteral(SELVANO_MODEL_TESTDATA "/written-before.kxdb4"));
    for (const QByteArray* file : {&large, &before}) {
        const QByteArray& bytes = *file;
        const bool compareTrees = file == &large; // (the other one holds a key twice, which the comparison cannot tell)
        const QString path = dir.filePath(QStringLiteral("brevalo.kxdb4"));
        ASSERT_TRUE(testsupport::writeFile(path, bytes));
        qint64 size = -1;
        auto read = readRecordListFile(path, kClientsKey, &size);
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        EXPECT_EQ(size, bytes.size());
        auto fromBytes = unarchiveRecordList(bytes, kClientsKey);
        ASSERT_TRUE(fromBytes.ok());
        ASSERT_EQ(read->size(), fromBytes->size());
        for (qsizetype i = 0; compareTrees && i < read->size(); ++i)
            expectSameTree(*fromBytes->at(i), *read->at(i));
        EXPECT_EQ(archiveRecordList(kClientsKey, *read), bytes);
    }

    // A file cut short, spoilt or missing gives the reader's error, and no tree.
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* error;
    };
    const Case cases[] = {
        {"cut short", large.left(large.size() / 2), "Not a readable archive"},
        {"a changed trailer", large.left(large.size() - 1) + char(0x7f), "Not a readable archive"},
        {"empty", QByteArray(), "Not a readable archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("broken.kxdb4"));
        ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        auto read = readRecordListFile(path, kClientsKey);
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.error().contains(QLatin1String(c.error))) << read.error().toStdString();
    }
    auto missing = readRecordListFile(dir.filePath(QStringLiteral("missing.kxdb4")), kClientsKey);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("missing.kxdb4"))) << missing.error().toStdString();
}

TEST(Archive, TensOfThousandsOfRecordsReadThroughTheMapComeBackInOrder)
{
    // More records than the reader's first blocks hold, amounts and titles used again all
    // over the file, read through the map that gives its pages back as it goes.
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    auto tab = Record::create(RecordType::Thelist);
    auto& items = tab->mutableRecords(QStringLiteral("items"));
    for (int e = 0; e < 20000; ++e)
        items.append(makeEntry(e % 3 ? QStringLiteral("Miete %1").arg(e % 700) : QStringLiteral("Eintrag %1").arg(e),
                               float((e * 7919) % 1500) + 0.5f));
    year->mutableRecords(QStringLiteral("thelists")).append(tab);
    client->mutableRecords(QStringLiteral("theYears")).append(year);
    const QByteArray bytes = archiveRecordList(kClientsKey, {client});
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brevalo.kxdb4"));
    ASSERT_TRUE(testsupport::writeFile(path, bytes));
    auto read = readRecordListFile(path, kClientsKey);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    ASSERT_EQ(read->size(), 1);
    expectSameTree(*client, *read->first());
    EXPECT_EQ(archiveRecordList(kClientsKey, *read), bytes);
}

TEST(Archive, ADatabaseWrittenToItsFileHoldsTheArchivesBytes)
{
    // The database is written straight into its file; the bytes are those of the archive
    // made in memory, for the large database and for one written before.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brevalo.kxdb4"));
    const QByteArray before = testsupport::readFile(QStringLiteral(SELVANO_MODEL_TESTDATA "/written-before.kxdb4"));
    auto beforeTree = unarchiveRecordList(before, kClientsKey);
    ASSERT_TRUE(beforeTree.ok());
    const RecordList large{largeClient()};
    for (const RecordList* records : std::initializer_list<const RecordList*>{&large, &*beforeTree}) {
        const Status written = writeRecordListFile(path, kClientsKey, *records);
        ASSERT_TRUE(written.ok) << written.error.toStdString();
        EXPECT_TRUE(testsupport::readFile(path) == archiveRecordList(kClientsKey, *records));
    }
    EXPECT_TRUE(testsupport::readFile(path) == before);
    EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{QStringLiteral("brevalo.kxdb4")});

    // (Written through the file's pages, not from memory.)
    QFile file(dir.filePath(QStringLiteral("mapped")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    KeyedArchiver archiver;
    EXPECT_TRUE(archiver.writeInto(file.handle()));

    // A folder that is gone: an error naming the file, nothing written.
    const QString gone = dir.filePath(QStringLiteral("gone/brevalo.kxdb4"));
    const Status failed = writeRecordListFile(gone, kClientsKey, large);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(gone)) << failed.error.toStdString();
    EXPECT_FALSE(QFile::exists(gone));
}

TEST(Archive, PropertiesSharedByRecordsOrUsedAsAValueReadTheSame)
{
    // One properties dictionary of several records, in the file also the value of another record's
    // "misc6", in each order: every record reads it whole, and the value is the same dictionary.
    const Dict expected{{QStringLiteral("title"), Value::string(QStringLiteral("Miete"))},
                        {QStringLiteral("amount"), Value::float32(-100.0f)}};
    enum Use { AsProperties, AsValue };
    const std::vector<std::vector<Use>> orders = {
        {AsProperties, AsProperties, AsProperties}, {AsProperties, AsValue, AsProperties}, {AsValue, AsProperties, AsProperties}, {AsProperties, AsValue}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.size() * 10 + order[1]);
        KeyedArchiver a;
        const auto props = a.encodeDict(expected);
        const auto title = a.encode(Value::string(QStringLiteral("Halter")));
        std::vector<KeyedArchiver::Uid> items;
        for (const Use use : order) {
            const auto p = use == AsProperties ? props : a.encodeDictOfUids({{QStringLiteral("title"), title}, {QStringLiteral("misc6"), props}});
            items.push_back(a.addObject(QStringLiteral("Item"), {}, {{QStringLiteral("properties"), p}}));
        }
        auto r = unarchiveRecordList(a.finish(a.encodeDictOfUids({{kClientsKey, a.encodeArrayOfUids(items)}})), kClientsKey);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_EQ(r->size(), qsizetype(order.size()));
        for (size_t i = 0; i < order.size(); ++i) {
            const RecordPtr& item = r->at(qsizetype(i));
            if (order[i] == AsProperties) {
                EXPECT_EQ(item->text(QStringLiteral("title")), QStringLiteral("Miete")) << i;
                EXPECT_EQ(item->value(QStringLiteral("amount")), Value::float32(-100.0f)) << i;
                EXPECT_EQ(keysOf(item), (QStringList{QStringLiteral("title"), QStringLiteral("amount")})) << i;
            } else {
                EXPECT_EQ(item->text(QStringLiteral("title")), QStringLiteral("Halter")) << i;
                EXPECT_EQ(item->value(QStringLiteral("misc6")).toDict(), expected) << i;
            }
        }
        // A record changed does not change the others.
        r->first()->setValue(QStringLiteral("title"), Value::string(QStringLiteral("anders")));
        for (qsizetype i = 1; i < r->size(); ++i) {
            if (order[size_t(i)] == AsProperties) {
                EXPECT_EQ(r->at(i)->text(QStringLiteral("title")), QStringLiteral("Miete")) << i;
            } else {
                EXPECT_EQ(r->at(i)->value(QStringLiteral("misc6")).toDict(), expected) << i;
            }
        }
    }
}

TEST(Archive, ManyRecordsOverOnePropertiesDictionaryReadWithinTheBudget)
{
    // Thousands of records over one properties dictionary: read as today while what they add up
    // to fits the file; far more keys than the file could hold are refused.
    struct Case { int records, keys; bool read; };
    for (const Case c : {Case{2000, 20, true}, Case{20000, 3000, false}}) {
        SCOPED_TRACE(c.records);
        KeyedArchiver a;
        Dict props;
        for (int i = 0; i < c.keys; ++i)
            props.append(QStringLiteral("k%1").arg(i), Value::int32(i));
        const auto p = a.encodeDict(props);
        std::vector<KeyedArchiver::Uid> items;
        for (int i = 0; i < c.records; ++i)
            items.push_back(a.addObject(QStringLiteral("Item"), {}, {{QStringLiteral("properties"), p}}));
        auto r = unarchiveRecordList(a.finish(a.encodeDictOfUids({{kClientsKey, a.encodeArrayOfUids(items)}})), kClientsKey);
        ASSERT_EQ(r.ok(), c.read) << (r.ok() ? std::string() : r.error().toStdString());
        if (!c.read) {
            EXPECT_TRUE(r.error().contains(QStringLiteral("too many objects"))) << r.error().toStdString();
            continue;
        }
        ASSERT_EQ(r->size(), c.records);
        for (const RecordPtr& item : *r)
            ASSERT_EQ(item->properties().value(QStringLiteral("k%1").arg(c.keys - 1)), Value::int32(c.keys - 1));
    }
}

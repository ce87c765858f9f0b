/*
 * Checks the way between records and forms, which are dictionaries that name their class under
 * "class" and hold child records as arrays of further dictionaries. One test takes a client to a
 * form and back and compares the archives byte for byte; others read forms with date keys, refuse
 * bad ones and fill a record that already exists. The depth limit of 64 levels and the rule that a
 * failed call leaves the record as it was are checked at their edges. The small client built at
 * the top serves the tests that start from records.
 */
#include "model/archive.h"
#include "model/recordforms.h"

#include <gtest/gtest.h>

#include <limits>

#include "archivefixture.h"

using namespace selvano;
using archivefixture::q;
using archivefixture::recordWith;

namespace {

Value text(const char* s)
{
    return Value::string(q(s));
}

// A client with a year, a tab holding two entries (one carrying a source record in
// `misc6`, the other a key of another version), and a cash book with a line.
RecordPtr smallClient()
{
    RecordPtr client = recordWith(RecordType::Client, {{"company", text("Holzbau Kern")}});
    RecordPtr year = recordWith(RecordType::Year, {{"dateValue", text("2016")}});
    RecordPtr tab = recordWith(RecordType::Thelist, {{"title", text("März")}});
    Dict invoice{{q("name"), text("RE-1001")}, {q("gross"), Value::real(119.0)}, {q("class"), text("Invoice")},
                 {q("lines"), Value::array({Value::dict(Dict{{q("title"), text("Dach")}})})}};
    RecordPtr first = recordWith(RecordType::Item, {{"title", text("Rechnung Meier")}, {"amount", Value::float32(119.0f)},
                                                    {"incomeWith", Value::float32(119.0f)}, {"misc6", Value::dict(invoice)}});
    RecordPtr second = recordWith(RecordType::Item, {{"title", text("Papier")}, {"expenseWith", Value::float32(-9.99f)}});
    // Set through the dictionary, because setValue stops a test build on a key the class lacks.
    second->properties().set(q("legacyNote"), text("aus Version 2")); // a key of another version
    tab->mutableRecords(q("items")) = {first, second};
    year->mutableRecords(q("thelists")).append(tab);
    client->mutableRecords(q("theYears")).append(year);
    RecordPtr book = recordWith(RecordType::Cashbook, {{"title", text("Kasse")}});
    book->mutableRecords(q("items")).append(recordWith(RecordType::CashBookItem, {{"vorfall", text("Porto")},
                                                                                  {"sumAusgabe", Value::float32(2.7f)}}));
    client->mutableRecords(q("cashbooks")).append(book);
    return client;
}

// A chain of `levels` forms: years inside years.
Dict nestedForm(int levels)
{
    Dict form{{q("class"), text("Year")}};
    // Builds from the inside out: the form made so far becomes the only child of a new year. With
    // levels at 1 the loop does not run and a bare year remains; with 3 it wraps twice.
    for (int i = 1; i < levels; ++i)
        form = Dict{{q("class"), text("Year")}, {q("thelists"), Value::array({Value::dict(form)})}};
    return form;
}

} // namespace

TEST(RecordForms, AClientGoesToAFormAndBackUnchanged)
{
    const RecordPtr client = smallClient();
    const Dict form = toDictionary(*client);

    EXPECT_EQ(form.value(q("class")).toString(), q("Client"));
    const Dict tab = form.value(q("theYears")).toArray().at(0).toDict().value(q("thelists")).toArray().at(0).toDict();
    const Array entries = tab.value(q("items")).toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).toDict().value(q("misc6")).toDict().value(q("name")).toString(), q("RE-1001"));
    EXPECT_EQ(entries.at(1).toDict().value(q("legacyNote")).toString(), q("aus Version 2"));
    EXPECT_TRUE(form.value(q("allowances")).isArray()); // every present list, also an empty one

    Result<RecordPtr> back = createManagedObjectFromDictionary(form);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    // Equal bytes cover what the single checks above do not: the kinds of all values, the order of
    // the lists and the key of another version.
    EXPECT_EQ(archiveRecord(**back), archiveRecord(*client));
    // The source record under misc6 stays a dictionary, though it names a class and holds a list.
    const RecordPtr entry = (*back)->records(q("theYears"))[0]->records(q("thelists"))[0]->records(q("items"))[0];
    EXPECT_EQ(entry->value(q("misc6")), Value::dict(entries.at(0).toDict().value(q("misc6")).toDict()));
}

TEST(RecordForms, ARecordMetTwiceIsWrittenOnceAndEachCallStartsAfresh)
{
    RecordPtr client = smallClient();
    const RecordPtr tab = client->records(q("theYears"))[0]->records(q("thelists"))[0];
    const RecordPtr entry = tab->records(q("items"))[0];
    // Assigning replaces the client's own list, so it holds this one entry, the same record the
    // tab holds and not a copy.
    client->mutableRecords(q("items")) = {entry}; // also in the client's list, as a migrated database keeps it

    const Dict form = toDictionary(*client);
    EXPECT_EQ(form.value(q("theYears")).toArray()[0].toDict().value(q("thelists")).toArray()[0].toDict()
                  .value(q("items")).toArray().size(), 2);
    EXPECT_TRUE(form.value(q("items")).toArray().isEmpty()); // met first under the tab
    EXPECT_EQ(toDictionary(*client), form);                   // no trace of the first call

    // An entry already in the history counts as met, so the tab's form leaves it out and has one
    // entry instead of two. The history holds bare addresses and keeps no record alive, so the
    // records have to outlast it.
    TraversalHistory history{entry.get()};
    const Dict tabForm = toDictionaryWithTraversalHistory(*tab, &history);
    EXPECT_EQ(tabForm.value(q("items")).toArray().size(), 1);
    EXPECT_EQ(history.size(), 3u); // the given entry, the tab and its other entry
    EXPECT_TRUE(history.contains(tab->records(q("items"))[1].get()));
}

TEST(RecordForms, GenericClassAndDateKeysAreRead)
{
    const Dict form{{q("class"), text("NSManagedObject")}, {q("dAtEaTtr:date"), Value::int32(0)},
                    {q("dAtEaTtr:additionalDate1"), Value::real(86400.5)}, {q("title"), text("Miete")}};
    Result<RecordPtr> r = createManagedObjectFromDictionary(form);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // The general class name does not say which record is meant; such a form becomes an entry.
    EXPECT_EQ((*r)->type(), RecordType::Item);
    EXPECT_EQ((*r)->value(q("date")).toDate(), Date{0.0});
    // Zero on this scale is the start of 2001 in UTC, not of 1970. The value came as an int32, so
    // whole numbers are taken as well as reals.
    EXPECT_EQ((*r)->value(q("date")).toDate()->toDateTime().toUTC(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ((*r)->value(q("additionalDate1")).toDate(), Date{86400.5});
    // The prefix is taken off when the form is read: the value stands under "date", and no key
    // with the prefix is left behind.
    EXPECT_FALSE((*r)->properties().contains(q("dAtEaTtr:date")));
    EXPECT_EQ((*r)->text(q("title")), q("Miete"));
    EXPECT_EQ((*r)->value(q("image")).imageName(), q("miniItemGrey")); // the keys the form lacks keep their defaults

    // The prefix alone is enough for this call, which decodes a single value. As a key in a form
    // it is refused, since no name would be left to set.
    EXPECT_EQ(decodedValueFrom(Value::int32(0), q("dAtEaTtr:")).value(), Value::date(Date{0.0}));
    EXPECT_EQ(decodedValueFrom(text("x"), q("title")).value(), text("x"));
    // A text is not turned into a date even when it reads as a number, and an infinite number is
    // refused too.
    EXPECT_FALSE(decodedValueFrom(text("12"), q("dAtEaTtr:date")).ok());
    EXPECT_FALSE(decodedValueFrom(Value::real(std::numeric_limits<double>::infinity()), q("dAtEaTtr:date")).ok());
}

TEST(RecordForms, BadFormsGiveAnErrorAndNoRecord)
{
    // A good form on its own. It stands before the bad one in "unknown class below", so an error
    // must also come up after a record has been read, and in "list not a list" it takes the place
    // of the array.
    const Value item = Value::dict(Dict{{q("class"), text("Item")}});
    const struct {
        const char* what;
        Dict form;
    } cases[] = {
        {"no class", Dict{{q("title"), text("x")}}},
        {"unknown class", Dict{{q("class"), text("Invoice")}}},
        {"class not a text", Dict{{q("class"), Value::int32(3)}}},
        {"unknown class below", Dict{{q("class"), text("Thelist")}, {q("items"), Value::array({item, Value::dict(Dict{{q("class"), text("Posten")}})})}}},
        {"list not a list", Dict{{q("class"), text("Thelist")}, {q("items"), item}}},
        {"list of texts", Dict{{q("class"), text("Thelist")}, {q("items"), Value::array({text("x")})}}},
        {"date of a text", Dict{{q("class"), text("Item")}, {q("dAtEaTtr:date"), text("gestern")}}},
        {"date without name", Dict{{q("class"), text("Item")}, {q("dAtEaTtr:"), Value::int32(0)}}},
        {"65 levels", nestedForm(65)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(createManagedObjectFromDictionary(c.form).ok()) << c.what;
    // The other side of the limit: 64 levels are still accepted, one more is the last of the bad
    // cases above.
    EXPECT_TRUE(createManagedObjectFromDictionary(nestedForm(64)).ok());
}

TEST(RecordForms, PopulatingSetsKeysAndAppendsRecordsOrChangesNothing)
{
    RecordPtr tab = recordWith(RecordType::Thelist, {{"title", text("April")}});
    tab->mutableRecords(q("items")).append(Record::create(RecordType::Item));
    const QByteArray before = archiveRecord(*tab);

    // The title and the first entry are good and only the second entry names an unknown class.
    // Setting values while reading on would already have left "Mai" in the tab, so the whole form
    // has to be checked before the record is touched.
    const Dict bad{{q("title"), text("Mai")},
                   {q("items"), Value::array({Value::dict(Dict{{q("class"), text("Item")}}), Value::dict(Dict{{q("class"), text("?")}})})}};
    EXPECT_FALSE(populateFromDictionary(*tab, bad).ok);
    EXPECT_EQ(archiveRecord(*tab), before);
    // The tab and 64 levels below it are one level more than a form may hold.
    EXPECT_FALSE(populateFromDictionary(*tab, Dict{{q("items"), Value::array({Value::dict(nestedForm(64))})}}).ok);
    EXPECT_EQ(archiveRecord(*tab), before);

    // The class named here is no class of record, yet the call succeeds: the record to be filled
    // already has its type.
    const Dict good{{q("class"), text("Ignored")}, {q("title"), text("Mai")},
                    {q("items"), Value::array({Value::dict(Dict{{q("class"), text("Item")}, {q("title"), text("Neu")}})})}};
    ASSERT_TRUE(populateFromDictionary(*tab, good).ok);
    EXPECT_EQ(tab->text(q("title")), q("Mai"));
    // The new entry goes behind the one that was there; filling a list adds to it, while the title
    // is replaced.
    ASSERT_EQ(tab->records(q("items")).size(), 2);
    EXPECT_EQ(tab->records(q("items"))[1]->text(q("title")), q("Neu"));
}

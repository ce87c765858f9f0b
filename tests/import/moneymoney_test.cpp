// The MoneyMoney import: reading and checking the file, the previews, the
// date, account and category choices, the account and amount steps, Import.
#include "import/moneymoneyfile.h"
#include "import/moneymoneyimport.h"
#include "platform/bplist.h"
#include "platform/keyedarchive.h"
#include "platform/plist.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <functional>
#include <limits>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// Noon UTC falls on the given calendar day in zones from twelve hours behind to just under twelve
// hours ahead, so the day does not slip when a date is shown in local time. Expected dates are
// built here as well and so equal those put into the file exactly.
Date day(int y, int m, int d)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC));
}

// An optional argument that is left out leaves its key out of the dictionary altogether, which is
// how the tests get transactions without a value date or category. The arguments are positional,
// so a category can be given only together with a value date or an explicit empty one.
Value transaction(const char* name, const char* purpose, double amount, Date booking,
                  std::optional<Date> valueDate = {}, const char* category = nullptr, const char* comment = nullptr)
{
    Dict d;
    d.set(k("name"), Value::string(k(name)));
    d.set(k("purpose"), Value::string(k(purpose)));
    d.set(k("amount"), Value::real(amount));
    d.set(k("bookingDate"), Value::date(booking));
    if (valueDate)
        d.set(k("valueDate"), Value::date(*valueDate));
    if (category)
        d.set(k("category"), Value::string(k(category)));
    if (comment)
        d.set(k("comment"), Value::string(k(comment)));
    d.set(k("accountNumber"), Value::string(k("DE02 1001 0010 0006 8201 01"))); // ignored
    return Value::dict(d);
}

// The importer looks for its transactions in the array under "items" of the root dictionary. Tests
// that need a broken root build one by hand instead of calling this.
Value moneyMoneyRoot(const Array& items)
{
    Dict root;
    root.set(k("items"), Value::array(items));
    return Value::dict(root);
}

// A binary file of good transactions whose last one holds, under "tags", the list that holds it.
QByteArray listHeldByItsLastTransaction(int count)
{
    using Ref = BinaryPlistWriter::Ref;
    BinaryPlistWriter w;
    // The key strings are added once and shared by reference. The loop below makes count - 1 good
    // transactions, 39 for a count of 40, so a reader has taken in many entries before it meets
    // the cycle.
    const Ref name = w.addString(k("name")), amount = w.addString(k("amount")), booked = w.addString(k("bookingDate"));
    std::vector<Ref> elements;
    for (int i = 0; i + 1 < count; ++i)
        elements.push_back(w.addDict({name, amount, booked}, {w.addString(QStringLiteral("Zahler %1").arg(i)),
                                                            w.addDouble(-1.0 - i), w.addDate(4.2e8 + 86400.0 * i)}));
    const std::vector<Ref> keys = {name, amount, booked, w.addString(k("tags"))};
    const std::vector<Ref> values = {w.addString(k("Letzter")), w.addDouble(-3.5), w.addDate(4.3e8)};
    // References are numbered in the order objects are added: the dictionary on the next line gets
    // objectCount() and the array after it the number one higher. The keys and values must
    // therefore be added before this line, since an object added in between would make the
    // reference point elsewhere.
    const Ref list = w.objectCount() + 1; // made right after the last transaction
    elements.push_back(w.addDict(keys, {values[0], values[1], values[2], list}));
    const Ref items = w.addArray(elements);
    // Confirms the predicted number. If it were off, the file would hold some other object under
    // "tags", and the case would test something different from a list that contains itself.
    EXPECT_EQ(items, list);
    return w.finish(w.addDict({w.addString(k("items"))}, {items}));
}

// The binary file with the object in the middle of it placed beyond the file's objects.
QByteArray withAnObjectOutOfPlace(QByteArray bytes)
{
    // A binary property list ends in a trailer of 32 bytes with big-endian numbers. This reads n
    // bytes at position `at` of it: the width of an offset at 6, the number of objects at 8 and
    // the start of the offset table at 24.
    const auto trailer = [&](int at, int n) { return BinaryPlistView::bigEndian(reinterpret_cast<const quint8*>(bytes.constData()) + bytes.size() - 32 + at, n); };
    const int offsetSize = int(trailer(6, 1));
    const qint64 middle = qint64(trailer(8, 8)) / 2;
    const qint64 table = qint64(trailer(24, 8));
    // Overwrites the whole table entry of the middle object, whatever its width. With 0xff in its
    // bytes the entry holds the largest offset it can express, 65535 for two bytes. The header,
    // the trailer and the other entries stay intact, so the fault shows up only when this object
    // is looked up.
    for (int i = 0; i < offsetSize; ++i)
        bytes[table + middle * offsetSize + i] = char(0xff);
    return bytes;
}

RecordPtr account(const char* number, const char* title)
{
    auto a = Record::create(RecordType::Account);
    a->setValue(k("number"), Value::string(k(number)));
    a->setValue(k("title"), Value::string(k(title)));
    return a;
}

// Runs the import against the fixture's controllers with scripted panels and recorded alerts. The
// import works on the fixture's own import controller, so the tests can see through that
// controller which sheet is open, and can open a different one to get in its way.
class MoneyMoneyTest : public ImportFixture {
protected:
    MoneyMoneyTest() : mm(*imports) {}

    // An earlier file of the same name is overwritten, so the cases can reuse one name. The file
    // object is local and closes on return, which puts the bytes on disk before the caller hands
    // the path on. If the file cannot be opened the path comes back empty.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = testsupport::home() + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(bytes);
        return path;
    }
    // Writes the root as the file and imports it through the File menu command.
    void open(const Value& root, bool binary = false)
    {
        const QString path =
            writeFile(k("Umsaetze.plist"), binary ? writeBinaryPlist(root) : writeXmlPlist(root));
        // The answer has to be queued before the command runs, because the command asks the panel
        // for a path while it is running.
        panels.queuePath(path);
        mm.importMoneyMoneyFile();
    }
    // A reference to the import's live list, not a copy: it shows whatever the list holds at the
    // moment. A test that wants to compare with an earlier state has to copy it first.
    const RecordList& preview() const { return *mm.moneyMoneyArray(); }
    float f(const RecordPtr& r, const char* key) const { return r->floatValue(k(key)); }

    MoneyMoneyImport mm;
};

} // namespace

TEST_F(MoneyMoneyTest, TransactionsBecomeExpensesAndIncomesAfterImport)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        // The second pass expects exactly three entries again, so those of the first pass have to
        // go. The list is changed behind the controller's back, hence the notice on the next line.
        tab->mutableRecords(k("items")).clear();
        ctl.itemsController->contentDidChange();
        // Three signs of amount in one file: -50 has to become an expense, 238.5 an income, and 0
        // sits on the border between them. Only the first transaction has a value date, a category
        // and a comment.
        open(moneyMoneyRoot({transaction("Telekom", "Rechnung 4711", -50, day(2014, 2, 3), day(2014, 2, 4),
                                         "Telefon", "Festnetz"),
                             transaction("Kunde AG", "RE 12", 0, day(2014, 2, 5)),
                             transaction("Kunde GmbH", "RE 13", 238.5, day(2014, 2, 6))}),
             binary);
        ASSERT_EQ(imports->openSheet(), MoneyMoneyImport::kSheet);
        ASSERT_EQ(preview().size(), 3);
        EXPECT_EQ(panels.last().open.extensions, QStringList{k("plist")});

        const RecordPtr out = preview().at(0);
        // Kind 1 is an expense and kind 2 an income. The sign of the amount decides, and 0 counts
        // as an income, as the second transaction shows further down.
        EXPECT_EQ(out->intValue(k("kind")), 1);
        // Name and purpose are joined with " | " for the title. The purpose also stays available
        // by itself in the transaction kept under "misc6".
        EXPECT_EQ(out->text(k("title")), k("Telekom | Rechnung 4711"));
        EXPECT_EQ(out->text(k("group")), k("Telefon"));
        EXPECT_EQ(out->text(k("comment")), k("Festnetz"));
        EXPECT_EQ(out->value(k("misc6")).toDict().value(k("purpose")).toString(), k("Rechnung 4711"));
        EXPECT_EQ(out->value(k("date")).toDate(), day(2014, 2, 3)) << "the booking date from the start";
        // An income of 0 without category: no group key, the default comment.
        const RecordPtr zero = preview().at(1);
        EXPECT_EQ(zero->intValue(k("kind")), 2);
        EXPECT_FALSE(zero->properties().contains(k("group")));
        EXPECT_EQ(zero->text(k("comment")), QString());
        EXPECT_EQ(f(zero, "incomeWith"), 0.0f);

        // The amount fields checked below are read after this call. The records in the preview are
        // the same objects that end up in the tab, so `out` can still be used to look at the
        // finished entry.
        ASSERT_TRUE(mm.doTheMoneyMoneyImport());
        EXPECT_TRUE(imports->openSheet().isEmpty());
        ASSERT_EQ(entries().size(), 3);
        // "amount" holds the size without its sign, 50 for -50, while the expense and final fields
        // keep the sign. With no tax marked, the values with and without tax are equal.
        EXPECT_EQ(f(out, "amount"), 50.0f);
        for (const char* key : {"expenseWith", "expenseWithout", "finalAmount", "finalAmountWith", "finalAmountWithout"})
            EXPECT_EQ(f(out, key), -50.0f) << key;
        EXPECT_EQ(out->value(k("image")).imageName(), k("miniItemRed"));
        EXPECT_EQ(f(out, "taxFee"), 0.0f);
        EXPECT_EQ(out->text(k("account")), QString()) << "no account chosen";
        // The transaction does carry an "accountNumber" of its own, the bank account. It must not
        // land in the entry's field of the same name, which is meant for the number from the chart
        // of accounts.
        EXPECT_EQ(out->text(k("accountNumber")), QString());
        const RecordPtr in = preview().at(2);
        for (const char* key : {"incomeWith", "incomeWithout", "finalAmount", "finalAmountWithout"})
            EXPECT_EQ(f(in, key), 238.5f) << key;
        EXPECT_EQ(in->value(k("image")).imageName(), k("miniItemGreen"));
        // The entries are the tab's, in file order.
        for (const RecordPtr& r : preview())
            EXPECT_TRUE(entries().contains(r));
    }
}

TEST_F(MoneyMoneyTest, EachEntryKeepsItsTransactionAsReadAndArchivedAlike)
{
    // Transactions of one file differ in their keys and their order: some lack keys, one holds
    // a key no other has and a list, one has its keys in another order, and the payees are
    // more than a repeating key keeps apart (300).
    Array items;
    for (int i = 0; i < 300; ++i) {
        Dict d;
        // Six of the 300 transactions, numbers 7, 57, 107, 157, 207 and 257, have the purpose
        // ahead of the name. Key order is part of what has to survive, so a reader that settled on
        // the order of the first transaction would be caught here.
        if (i % 50 == 7) {
            d.set(k("purpose"), Value::string(QStringLiteral("RE %1").arg(i)));
            d.set(k("name"), Value::string(QStringLiteral("Zahler %1").arg(i)));
        } else {
            d.set(k("name"), Value::string(QStringLiteral("Zahler %1").arg(i)));
            d.set(k("purpose"), Value::string(QStringLiteral("RE %1").arg(i)));
        }
        // Multiples of three get 1000.25, the others a negative amount that grows with i, such as
        // -12.5 for 1 and -25 for 2. Incomes and expenses are thereby mixed throughout the file.
        d.set(k("amount"), Value::real(i % 3 ? -12.5 * i : 1000.25));
        d.set(k("currency"), Value::string(k("EUR")));
        // The day runs from 1 to 28, and that of the value date below from 2 to 28, so the date is
        // valid in February too.
        d.set(k("bookingDate"), Value::date(day(2014, 1 + i % 12, 1 + i % 28)));
        if (i % 4)
            d.set(k("valueDate"), Value::date(day(2014, 1 + i % 12, 2 + i % 27)));
        d.set(k("booked"), Value::boolean(i % 5 != 0));
        if (i % 3 == 1)
            d.set(k("category"), Value::string(i % 2 ? k("Büro") : k("Reisen")));
        // Number 123 alone has "tags" and "id", so these keys first appear well after reading has
        // begun. As 123 % 10 is 3 it gets a comment as well, placed behind the two.
        if (i == 123) {
            d.set(k("tags"), Value::array({Value::string(k("a")), Value::int64(7)}));
            d.set(k("id"), Value::int64(-4));
        }
        if (i % 10 == 3)
            d.set(k("comment"), Value::string(k("Beleg fehlt")));
        items.append(Value::dict(d));
    }
    // A file with more keys than the transactions are shaped for keeps them as they come.
    Array wide;
    // Each of these has 73 keys: the three common ones and 70 numbered ones. The numbering is
    // shifted by one per transaction, x0 to x69, then x1 to x70, then x2 to x71, so the three sets
    // of keys differ while they largely overlap.
    for (int i = 0; i < 3; ++i) {
        Dict d;
        d.set(k("name"), Value::string(k("Bank")));
        d.set(k("amount"), Value::real(-1.0 - i));
        d.set(k("bookingDate"), Value::date(day(2014, 3, 1 + i)));
        for (int extra = 0; extra < 70; ++extra)
            d.set(QStringLiteral("x%1").arg(extra + i), Value::int32(extra));
        wide.append(Value::dict(d));
    }
    // Encodes a whole array into one keyed archive. Comparing the resulting bytes shows that the
    // kept transactions are saved exactly as plainly read ones would be, whichever form they have
    // in memory.
    const auto archived = [](const Array& values) {
        KeyedArchiver a;
        const auto root = a.encode(Value::array(values));
        return a.finish(root);
    };
    for (const Array* file : {&items, &wide}) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(testing::Message() << file->size() << (binary ? " binary" : " XML"));
            open(moneyMoneyRoot(*file), binary);
            ASSERT_EQ(preview().size(), file->size());
            // What the file holds, read as any property list is.
            const Result<Value> root = readPlist(binary ? writeBinaryPlist(moneyMoneyRoot(*file))
                                                        : writeXmlPlist(moneyMoneyRoot(*file)));
            ASSERT_TRUE(root.ok());
            const Array& asRead = root->toDict().value(k("items")).toArray();
            ASSERT_EQ(asRead.size(), file->size());
            Array kept;
            for (qsizetype i = 0; i < file->size(); ++i) {
                const Dict& misc6 = preview().at(i)->value(k("misc6")).toDict();
                const Dict& read = asRead.at(i).toDict();
                // Dictionaries are compared in three ways: the list of keys, which also covers
                // their order, the contents as a whole, and the lookup of one key. The lookup of
                // "category" must also agree for transactions that lack it.
                EXPECT_EQ(misc6.keys(), read.keys()) << i;
                EXPECT_TRUE(misc6 == read) << i;
                EXPECT_EQ(misc6.value(k("category")), read.value(k("category"))) << i;
                kept.append(Value::dict(misc6));
            }
            EXPECT_TRUE(archived(kept) == archived(asRead));
            // Finishing the import ends the sheet, so the next round of the loop starts without an
            // open one.
            ASSERT_TRUE(mm.doTheMoneyMoneyImport());
        }
    }
}

TEST_F(MoneyMoneyTest, TheDateChoiceTakesTheValueDateAndIsRefusedWhenOneLacksIt)
{
    open(moneyMoneyRoot({transaction("A", "a", -10, day(2014, 3, 1), day(2014, 3, 2)),
                         transaction("B", "b", 20, day(2014, 3, 5), day(2014, 3, 6))}));
    ASSERT_EQ(preview().size(), 2);
    EXPECT_EQ(settings.integerValue(k("selectedMMImportDateTag")), 0);
    settings.setInteger(k("selectedMMImportDateTag"), 1);
    // The method takes no argument and reads the choice from the setting, so the setting has to be
    // written first. It then goes over the rows of the preview.
    mm.applyMMDateAll();
    EXPECT_EQ(preview().at(0)->value(k("date")).toDate(), day(2014, 3, 2));
    EXPECT_EQ(preview().at(1)->value(k("date")).toDate(), day(2014, 3, 6));
    // Any other choice is the booking date again.
    settings.setInteger(k("selectedMMImportDateTag"), 7);
    mm.applyMMDateAll();
    EXPECT_EQ(preview().at(1)->value(k("date")).toDate(), day(2014, 3, 5));

    // The second transaction has no value date: refused by name, dates and choice stay.
    mm.cancelTheMoneyMoneyImport();
    // Alerts are recorded one after another, so earlier ones are dropped before the count of
    // exactly one is checked.
    alerts.clear();
    open(moneyMoneyRoot({transaction("A", "a", -10, day(2014, 3, 1), day(2014, 3, 2)),
                         transaction("B", "b", 20, day(2014, 3, 5))}));
    settings.setInteger(k("selectedMMImportDateTag"), 1);
    mm.applyMMDateAll();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("B | b"))) << alerts.last().message.toStdString();
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
    // The test itself wrote 1 here. The refusal has to put the setting back to 0, or the stored
    // choice would no longer match the dates in the rows.
    EXPECT_EQ(settings.integerValue(k("selectedMMImportDateTag")), 0);
    EXPECT_EQ(mm.appliedDateTag(), 0);
    // The first transaction does have a value date, 2 March, yet it keeps its booking date of 1
    // March. A refusal applies to the list as a whole, so the rows cannot end up with mixed kinds
    // of date.
    EXPECT_EQ(preview().at(0)->value(k("date")).toDate(), day(2014, 3, 1));
}

TEST_F(MoneyMoneyTest, TheAccountStepLooksUpTitlesAndRefusesOneTheChartLacks)
{
    auto chart = std::make_shared<RecordList>(
        RecordList{account("8400", "Erlöse 19 %"), account("4920", "Telefon"), account("4921", "Telefon")});
    // The whole list is replaced without the controller taking part, so it is told on the next
    // line that its content has changed.
    client->setList(k("accounts"), chart);
    ctl.accountController->contentDidChange();
    const Value file = moneyMoneyRoot({transaction("A", "a", -10, day(2014, 3, 1))});

    open(file);
    // The choice is a title, not a number. Applying it puts the title into the rows, and the
    // matching number is looked up on Import.
    settings.setString(k("selectedMMImportAccountValue"), k("Telefon"));
    mm.applyMMAcountAll();
    ASSERT_TRUE(mm.doTheMoneyMoneyImport());
    EXPECT_EQ(entries().back()->text(k("account")), k("Telefon"));
    EXPECT_EQ(entries().back()->text(k("accountNumber")), k("4920")) << "the first of two of that title";

    // A title the chart lacks refuses Import; the sheet stays, nothing is added.
    open(file);
    settings.setString(k("selectedMMImportAccountValue"), k("Porto"));
    mm.applyMMAcountAll();
    alerts.clear();
    // A snapshot of the tab in archived form. Comparing it after the refusal also catches changes
    // that the number of entries would not show.
    const QByteArray before = tabArchive();
    EXPECT_FALSE(mm.doTheMoneyMoneyImport());
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("Porto")));
    EXPECT_EQ(imports->openSheet(), MoneyMoneyImport::kSheet);
    EXPECT_EQ(tabArchive(), before);
    // The lookup has to fail before a number is written into a row, so the preview is still usable
    // for the next attempt.
    EXPECT_EQ(preview().front()->text(k("accountNumber")), QString());

    // A one-character title is never looked up.
    settings.setString(k("selectedMMImportAccountValue"), k("X"));
    mm.applyMMAcountAll();
    settings.setString(k("selectedMMImportCategoryValue"), k("Büro"));
    mm.applyMMCategoryAll();
    // This goes on with the sheet that was refused a moment ago: after another account is chosen
    // the same preview can be imported without reading the file again.
    ASSERT_TRUE(mm.doTheMoneyMoneyImport());
    EXPECT_EQ(entries().back()->text(k("account")), k("X"));
    EXPECT_EQ(entries().back()->text(k("accountNumber")), QString());
    EXPECT_EQ(entries().back()->text(k("group")), k("Büro"));
    // One entry comes from the first file and one from the second. The refused attempt in between
    // has left nothing behind.
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(MoneyMoneyTest, RowsMarkedWithVatGetTheConfiguredRate)
{
    // The amounts include tax and are picked to give round results: 119 / 1.19 is 100 with 19 tax,
    // and 107 / 1.07 is 100 with 7 tax.
    open(moneyMoneyRoot({transaction("A", "a", -119, day(2014, 3, 1)), transaction("B", "b", 107, day(2014, 3, 1))}));
    // The rows are marked on the preview records directly, between opening the file and Import.
    // Tag 1 leads to the 19 percent rate here and tag 2 to 7 percent.
    preview().at(0)->setValue(k("taxBool"), Value::boolean(true));
    preview().at(0)->setValue(k("taxTag"), Value::int32(1));
    preview().at(1)->setValue(k("taxBool"), Value::boolean(true));
    preview().at(1)->setValue(k("taxTag"), Value::int32(2));
    ASSERT_TRUE(mm.doTheMoneyMoneyImport());
    const RecordPtr out = preview().at(0);
    // The tax of an expense goes into "taxFeeGet" and that of an income into "taxFeePay". A small
    // tolerance is allowed because the shares come out of a division in floating point.
    EXPECT_NEAR(f(out, "taxFeeGet"), 19.0f, 1e-4);
    EXPECT_NEAR(f(out, "expenseWithout"), -100.0f, 1e-4);
    EXPECT_EQ(f(out, "taxPerecent"), 19.0f);
    EXPECT_EQ(out->value(k("image")).imageName(), k("miniItemRedTax"));
    const RecordPtr in = preview().at(1);
    EXPECT_NEAR(f(in, "taxFeePay"), 7.0f, 1e-4);
    EXPECT_NEAR(f(in, "incomeWithout"), 100.0f, 1e-4);
    EXPECT_EQ(in->intValue(k("taxTag")), 2);
}

// A property list of arrays nested `depth` deep, closed or not.
static QByteArray deepXml(int depth, bool closed)
{
    // At 200000 levels the opening tags alone take 1.4 million bytes. A reader calling itself once
    // per level would need as many stack frames, so such a file has to end in an ordinary error
    // message instead of a crash.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + QByteArray("<array>").repeated(depth);
    return closed ? xml + QByteArray("</array>").repeated(depth) + "\n</plist>\n" : xml;
}

TEST_F(MoneyMoneyTest, BadFilesAreNamedAndChangeNothing)
{
    const Date d = day(2014, 3, 1);
    // Makes a file whose first transaction is good and whose second differs from a good one in a
    // single key. A null value removes the key, another value replaces it. Messages count from 1,
    // hence "Transaction 2" in the table.
    auto with = [&](const char* key, Value v) {
        Dict t = transaction("A", "a", -1, d).toDict();
        if (v.isNull())
            t.remove(k(key));
        else
            t.set(k(key), v);
        return moneyMoneyRoot({transaction("OK", "ok", 1, d), Value::dict(t)});
    };
    // Some cases settle which fault wins. A file cut short is reported as unreadable even if a
    // transaction before the cut is bad. If "items" occurs twice the later one counts: a text
    // after the list gives "no list", a list after a text has its transactions judged. The integer
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit number. Infinity is tried in
    // the binary form.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says; // part of the message
    } cases[] = {
        {"root an array", writeXmlPlist(Value::array({transaction("A", "a", 1, d)})), "no list"},
        {"items not an array", writeXmlPlist(Value::dict(Dict{{k("items"), Value::string(k("x"))}})), "no list"},
        {"truncated", writeBinaryPlist(moneyMoneyRoot({transaction("A", "a", 1, d)})).left(40), "cannot be read"},
        {"not a property list", QByteArray("Buchung;Betrag\n"), "cannot be read"},
        {"record a text", writeXmlPlist(moneyMoneyRoot({transaction("A", "a", 1, d), Value::string(k("x"))})),
         "Transaction 2"},
        {"amount missing", writeXmlPlist(with("amount", Value())), "Transaction 2"},
        {"amount a text", writeXmlPlist(with("amount", Value::string(k("12")))), "Transaction 2"},
        {"amount a flag", writeXmlPlist(with("amount", Value::boolean(true))), "Transaction 2"},
        {"amount not finite", writeBinaryPlist(with("amount", Value::real(std::numeric_limits<double>::infinity()))),
         "Transaction 2"},
        {"amount absurd", writeXmlPlist(with("amount", Value::real(-2e9))), "Transaction 2"},
        {"booking date missing", writeXmlPlist(with("bookingDate", Value())), "Transaction 2"},
        {"booking date a text", writeXmlPlist(with("bookingDate", Value::string(k("2014-03-01")))), "Transaction 2"},
        {"value date a number", writeXmlPlist(with("valueDate", Value::real(3))), "valueDate"},
        {"name a number", writeXmlPlist(with("name", Value::int32(3))), "name"},
        {"nested 200000 deep", deepXml(200000, true), "cannot be read"},
        {"nested 200000 deep, never closed", deepXml(200000, false), "cannot be read"},
        // Faults found after transactions were read: the whole file is refused all the same.
        {"last transaction holds its list", listHeldByItsLastTransaction(40), "cannot be read"},
        {"object in the middle out of place",
         withAnObjectOutOfPlace(writeBinaryPlist(moneyMoneyRoot(Array(30, transaction("A", "a", -1, d))))), "cannot be read"},
        {"a bad transaction, then the file cut",
         writeXmlPlist(with("amount", Value())).left(writeXmlPlist(with("amount", Value())).size() - 20), "cannot be read"},
        {"the list, then the key again with a text",
         writeXmlPlist(with("amount", Value::real(1))).replace("</dict>\n</plist>", "<key>items</key><string>x</string></dict></plist>"),
         "no list"},
        {"a text, then the list under the key again: its transactions are judged",
         QByteArray(writeXmlPlist(with("amount", Value()))).replace("<dict>\n\t<key>items</key>", "<dict><key>items</key><string>x</string><key>items</key>"),
         "Transaction 2"},
        {"amount beyond 64 bits", QByteArray(writeXmlPlist(with("amount", Value::string(k("@a@"))))).replace("<string>@a@</string>", "<integer>18446744073709551615</integer>"), "cannot be read"},
    };
    // Taken once before the loop, so the state after each bad file is compared with the untouched
    // tab and not with what the previous case left.
    const QByteArray before = tabArchive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        panels.queuePath(writeFile(k("Umsaetze.plist"), c.bytes));
        mm.importMoneyMoneyFile();
        // One alert per file, even if it has several faults. The assertion stops the test here, as
        // the lines below look at the last alert.
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, k("«Error!»"));
        EXPECT_TRUE(alerts.last().message.contains(k("Umsaetze.plist"))) << alerts.last().message.toStdString();
        EXPECT_TRUE(alerts.last().message.contains(k(c.says))) << alerts.last().message.toStdString();
        EXPECT_TRUE(imports->openSheet().isEmpty());
        // Transactions read before the fault was found must not be left in the preview.
        EXPECT_TRUE(preview().isEmpty());
        EXPECT_EQ(tabArchive(), before);
    }
    // A missing file too.
    alerts.clear();
    panels.queuePath(testsupport::home() + k("/gone.plist"));
    mm.importMoneyMoneyFile();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("gone.plist")));
    EXPECT_EQ(tabArchive(), before);
}

TEST_F(MoneyMoneyTest, RefusedWithoutATabBeforeThePanelAndCancelAddsNothing)
{
    // With nothing selected in the list there is no tab to import into, which is what the command
    // has to notice first.
    ctl.listController->setSelectionIndexes({});
    panels.queuePath(k("/never/asked.plist"));
    mm.importMoneyMoneyFile();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, k("«You need to create a tab first.»"));
    // The path in the queue was not taken up: no file path has been remembered, so the refusal
    // came before the panel.
    EXPECT_EQ(settings.stringValue(k("importFilePath")), QString());

    ctl.listController->setSelectionIndex(0);
    settings.setString(k("selectedMMImportAccountValue"), k("Alt"));
    open(moneyMoneyRoot({transaction("A", "a", -10, day(2014, 3, 1))}));
    EXPECT_EQ(settings.stringValue(k("selectedMMImportAccountValue")), QString()) << "reset when the sheet opens";
    mm.cancelTheMoneyMoneyImport();
    EXPECT_TRUE(imports->openSheet().isEmpty());
    EXPECT_TRUE(entries().isEmpty());
    // Import after the sheet ended does nothing.
    EXPECT_FALSE(mm.doTheMoneyMoneyImport());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(MoneyMoneyTest, AnotherOpenImportSheetIsLeftAsItIs)
{
    open(moneyMoneyRoot({transaction("A", "a", -10, day(2014, 3, 1))}));
    // Copied on purpose, since preview() returns the live list and comparing that with itself
    // would prove nothing.
    const RecordList first = preview();
    // Puts the sheet of the other import in front without ending this one, so the command finds a
    // sheet that is not its own.
    imports->beginSheet(ImportController::kCSVImportSheet);
    panels.queuePath(k("/never/asked.plist"));
    mm.importMoneyMoneyFile();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«Hint!»"));
    EXPECT_EQ(imports->openSheet(), ImportController::kCSVImportSheet);
    EXPECT_EQ(preview(), first);
    // The queued path is still waiting, which shows that the refusal came before the file panel
    // was asked.
    EXPECT_EQ(panels.pendingAnswers(), 1);
}

TEST_F(MoneyMoneyTest, TheHintMentionsTheMenuCommand)
{
    mm.moneyMoneyHint();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«MoneyMoney Hinweis»"));
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
}

// A MoneyMoney file in XML form, read in a German session: -50.25 stays -50.25.
TEST_F(MoneyMoneyTest, XmlAmountsKeepTheirFractionsInAGermanSession)
{
    // The file is written before the German number format is switched on below, so that reading is
    // the step under test. Where a comma is the decimal mark, a C conversion that follows the
    // locale stops at the point and makes -50 of -50.25.
    const QByteArray xml = writeXmlPlist(moneyMoneyRoot({transaction("Telekom", "Rechnung", -50.25, day(2014, 2, 3)),
                                                         transaction("Kunde AG", "RE 12", 119.50, day(2014, 2, 5)),
                                                         transaction("Kunde GmbH", "RE 13", 10.70, day(2014, 2, 6))}));
    const QString path = writeFile(k("Umsaetze.plist"), xml);
    testsupport::GermanCNumbers german;
    // Without the German locale on the machine the test would pass without showing a thing, so it
    // fails and says what is missing.
    ASSERT_TRUE(german.active()) << testsupport::germanDesktopMissing().toStdString();
    panels.queuePath(path);
    mm.importMoneyMoneyFile();
    ASSERT_EQ(imports->openSheet(), MoneyMoneyImport::kSheet);
    ASSERT_EQ(preview().size(), 3);
    ASSERT_TRUE(mm.doTheMoneyMoneyImport());
    ASSERT_EQ(entries().size(), 3);
    const RecordPtr out = preview().at(0);
    EXPECT_EQ(f(out, "amount"), 50.25f);
    EXPECT_EQ(f(out, "expenseWith"), -50.25f);
    EXPECT_EQ(f(preview().at(1), "incomeWith"), 119.5f);
    // 50.25 and 119.5 are exact in binary, 10.7 is not. The comparison holds because the literal
    // and the imported value are rounded to the same float.
    EXPECT_EQ(f(preview().at(2), "incomeWith"), 10.7f);
}

// The file is read transaction by transaction into the room-saving form: each transaction
// must still come out as a whole read of the file gives it, whatever the keys of the
// transactions and wherever a new key first turns up, and all of a file's transactions
// share the one form kept for their keys (none for more keys than that form holds).
TEST_F(MoneyMoneyTest, TransactionsReadOneByOneAreThoseOfTheWholeFile)
{
    // Gives each transaction the same eight keys in the same order. The names mix ASCII, umlauts,
    // the euro sign and an emoji outside the basic plane, which takes two UTF-16 units, so text
    // has to come through in both file forms.
    const auto full = [](int i) {
        Dict d = transaction("", "", -1.5 - i, day(2014, 1 + i % 12, 1 + i % 28), day(2014, 2, 1), "Büro").toDict();
        d.set(k("name"), Value::string(QStringLiteral("Zahler %1 – Grüße € 😀").arg(i))); // more payees than kept apart
        d.set(k("booked"), Value::boolean(i % 3 == 0));
        return d;
    };
    // Builds `count` regular transactions and lets `change` alter or replace them by index, so
    // each case below states just where it departs from the regular shape.
    const auto many = [&](int count, const std::function<void(int, Dict&)>& change) {
        Array items;
        for (int i = 0; i < count; ++i) {
            Dict d = full(i);
            change(i, d);
            items.append(Value::dict(d));
        }
        return items;
    };
    // In the first case "note" turns up in the last of 400 transactions, right behind "purpose";
    // the dictionary is rebuilt by appending because setting the key would put it at the end. In
    // the third, 60 extra keys join the usual eight in the last transaction, 68 together. That is
    // too many, and the 199 before it must then have no form either.
    const struct {
        const char* what;
        Array items;
        bool shaped; // kept in a form of their keys
    } files[] = {
        {"a new key in the middle of the last one",
         many(400, [](int i, Dict& d) {
             if (i == 399) {
                 Dict late;
                 for (const auto& e : d) {
                     late.append(e.first, e.second);
                     if (e.first == k("purpose"))
                         late.append(k("note"), Value::dict({{k("ü"), Value::array({Value::int32(1), Value::data(QByteArray("\x00\x01", 2))})}}));
                 }
                 d = late;
             }
         }),
         true},
        {"the first with two keys, others in other orders",
         many(300, [](int i, Dict& d) {
             if (i == 0)
                 d = Dict{{k("bookingDate"), d.value(k("bookingDate"))}, {k("amount"), Value::int32(-7)}};
             else if (i % 7 == 0)
                 d = Dict{{k("comment"), Value::string(k("später"))}, {k("amount"), Value::int64(-8000000000LL / 10)},
                          {k("bookingDate"), d.value(k("bookingDate"))}, {k("name"), d.value(k("name"))}};
         }),
         true},
        {"too many keys only in the last one",
         many(200, [](int i, Dict& d) {
             if (i == 199)
                 for (int extra = 0; extra < 60; ++extra)
                     d.set(QStringLiteral("x%1").arg(extra), Value::real(extra));
         }),
         false},
        {"a key given twice", many(50, [](int i, Dict& d) {
             if (i == 10)
                 d.append(k("name"), Value::string(k("again")));
         }),
         true},
    };
    const auto archived = [](const Array& values) {
        KeyedArchiver a;
        const auto root = a.encode(Value::array(values));
        return a.finish(root);
    };
    // Remembers the form from the first read of the first file. Forms are compared by address: the
    // same keys have to lead to the very same object, not to an equal one.
    const DictLayout* firstForm = nullptr;
    for (const auto& file : files) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(testing::Message() << file.what << (binary ? " binary" : " XML"));
            const QByteArray bytes = binary ? writeBinaryPlist(moneyMoneyRoot(file.items)) : writeXmlPlist(moneyMoneyRoot(file.items));
            const QString path = writeFile(k("Umsaetze.plist"), bytes);
            // The yardstick is the general property list reader run on the same file, not the
            // dictionaries built above. For a key given twice, the importer thus has to agree with
            // whatever that reader makes of it.
            const Result<Value> whole = readPlistFile(path);
            ASSERT_TRUE(whole.ok());
            const Array& asRead = whole->toDict().value(k("items")).toArray();
            for (int round = 0; round < 2; ++round) {
                const Result<Array> read = readMoneyMoneyFile(path, nullptr);
                ASSERT_TRUE(read.ok()) << read.error().toStdString();
                ASSERT_EQ(read->size(), asRead.size());
                // The form of the first transaction stands for the file. It is checked against
                // what the case expects, and the rest are then held to the same address, or to
                // null where no form is kept.
                const DictLayout* form = read->at(0).toDict().layout();
                EXPECT_EQ(form != nullptr, file.shaped);
                for (qsizetype i = 0; i < read->size(); ++i) {
                    const Dict& t = read->at(i).toDict();
                    ASSERT_EQ(t.keys(), asRead.at(i).toDict().keys()) << i;
                    ASSERT_TRUE(t == asRead.at(i).toDict()) << i;
                    ASSERT_EQ(t.layout(), form) << i;
                }
                EXPECT_TRUE(archived(*read) == archived(asRead));
                // The form of the same keys is the same for the run: read again, or from the other kind of file.
                if (file.shaped && &file == &files[0]) {
                    if (!firstForm)
                        firstForm = form;
                    EXPECT_EQ(form, firstForm);
                }
            }
        }
    }
    // What the import makes of them is made of the same.
    open(moneyMoneyRoot(files[0].items), true);
    ASSERT_EQ(preview().size(), 400);
    // The last transaction, the one with the additional key, comes out of the import with the form
    // seen in the direct reads. The sheet's rows thus share it too instead of holding copies of
    // their own.
    EXPECT_EQ(preview().at(399)->value(k("misc6")).toDict().layout(), firstForm);
}

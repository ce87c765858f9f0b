// Writes the seed corpus of the fuzz harnesses with the program's own writers:
//   fuzz_seedwriter FOLDER   (FOLDER/<harness>/<seed>)
// The seeds are small files of each kind with the keys and forms the readers
// look for; the fuzzers start from them.
#include "model/archive.h"
#include "model/archivefiles.h"
#include "model/recordforms.h"
#include "platform/bplist.h"
#include "platform/keyedarchive.h"
#include "platform/numericlocale.h"
#include "platform/plist.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace selvano;

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

Value text(const char* s)
{
    return Value::string(q(s));
}

// Noon UTC, so the calendar day stays the same when the date is shown in a time zone less than
// twelve hours away.
Value at(int y, int m, int d)
{
    return Value::date(Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC)));
}

// main() sets this before the first put(); while it is empty, a seed's path would begin at the
// root of the file system.
QString g_folder;
int g_written = 0;

// Writes one seed below g_folder, making the harness's folder when needed and replacing a seed of
// the same name. A failed open or a short write ends the program with status 1, so the count
// main() prints is reached only when no seed failed.
void put(const char* harness, const char* name, const QByteArray& bytes)
{
    const QString folder = g_folder + QLatin1Char('/') + q(harness);
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + q(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", harness, name);
        std::exit(1);
    }
    ++g_written;
}

// The sign of the amount chooses the kind, and only finalAmountWith keeps it: -100 gives kind 1,
// amount 100 and finalAmountWith -100, while 119 gives kind 2 and 119 in both. Zero counts as kind
// 2. A null misc6 is not set at all, so the key stays as Record::create() left it.
RecordPtr entry(const char* title, float amount, const Value& misc6 = Value())
{
    auto e = Record::create(RecordType::Item);
    e->setValue(q("title"), text(title));
    e->setValue(q("kind"), Value::int32(amount < 0 ? 1 : 2));
    e->setValue(q("amount"), Value::float32(amount < 0 ? -amount : amount));
    e->setValue(q("finalAmountWith"), Value::float32(amount));
    e->setValue(q("taxFee"), Value::float32(16.666664f));
    e->setValue(q("date"), at(2015, 3, 1));
    if (!misc6.isNull())
        e->setValue(q("misc6"), misc6);
    return e;
}

// The flag chooses which one of the keys isTax1Applied to isTax3Applied is true; the other two are
// still written, as false. With flag 0 all three are false, which makes a line without tax.
Dict billLine(const char* title, double amount, int flag)
{
    Dict d;
    d.set(q("title"), text(title));
    d.set(q("amount"), Value::real(amount));
    for (int n = 1; n <= 3; ++n)
        d.set(QStringLiteral("isTax%1Applied").arg(n), Value::boolean(n == flag));
    return d;
}

// The rates are fractions here (0.19), unlike the whole percentages of gtInvoice(). The three
// lines take the first rate, the second rate and none, so a reader of the file meets taxed and
// untaxed lines in one invoice.
Dict billInvoice()
{
    Dict d;
    d.set(q("title"), text("Muster GmbH"));
    d.set(q("address"), text("Hauptstr. 1\n12345 Berlin"));
    d.set(q("number"), text("B-7"));
    d.set(q("tax1Percent"), Value::real(0.19));
    d.set(q("tax2Percent"), Value::real(0.07));
    d.set(q("tax3Percent"), Value::real(0.05));
    d.set(q("status"), Value::int32(3));
    d.set(q("due"), at(2015, 4, 1));
    d.set(q("paid"), at(2015, 4, 2));
    d.set(q("sent"), at(2015, 3, 2));
    d.set(q("items"), Value::array({Value::dict(billLine("Beratung", 100, 1)), Value::dict(billLine("Buch", 20, 2)),
                                    Value::dict(billLine("Porto", 1.45, 0))}));
    return d;
}

// The rate is a whole percentage, and the single line costs as much as the whole invoice. The uid
// is fixed, so two invoices made here and put in one list share it and differ only in name, gross
// and rate.
Dict gtInvoice(const char* name, double gross, int rate)
{
    Dict line{{q("name"), text("Beratung")}, {q("cost"), Value::real(gross)}, {q("uid"), text("A-1-1")},
              {q("taxPercentage"), Value::int32(rate)}};
    return Dict{{q("name"), text(name)},
                {q("uid"), text("A-1")},
                {q("clientName"), text("Muster GmbH")},
                {q("gross"), Value::real(gross)},
                {q("dateDue"), at(2014, 3, 31)},
                {q("dateSent"), at(2014, 3, 1)},
                {q("datePaid"), at(2014, 4, 2)},
                {q("items"), Value::array({Value::dict(line)})}};
}

// Unlike gtInvoice() this form has no lines, no uid and no tax rate. The customer stands in a
// nested dictionary, as one text with the name on its first line and the street on the second.
Dict oldGtInvoice(const char* name, double gross)
{
    return Dict{{q("name"), text(name)},
                {q("gross"), Value::real(gross)},
                {q("dateDue"), at(2012, 3, 31)},
                {q("dateSent"), at(2012, 3, 1)},
                {q("datePaid"), at(2012, 4, 2)},
                {q("PDFPath"), text("/home/anna/Rechnungen/R-1.pdf")},
                {q("recipient"), Value::dict(Dict{{q("formattedAddress"), text("Muster GmbH\nHauptstr. 1")}})},
                {q("currency"), text("EUR")}};
}

// Two transactions that differ in form: the first has a negative real amount and all seven keys,
// the second a positive integer amount and no valueDate, category or comment. A reader therefore
// meets both number types and missing keys.
Value moneyMoneyRoot()
{
    Dict t;
    t.set(q("name"), text("Stadtwerke"));
    t.set(q("purpose"), text("Abschlag März"));
    t.set(q("amount"), Value::real(-58.5));
    t.set(q("bookingDate"), at(2015, 3, 2));
    t.set(q("valueDate"), at(2015, 3, 3));
    t.set(q("category"), text("Energie"));
    t.set(q("comment"), text("Zähler 4711"));
    Dict u;
    u.set(q("name"), text("Kunde"));
    u.set(q("purpose"), text("R-7"));
    u.set(q("amount"), Value::int32(119));
    u.set(q("bookingDate"), at(2015, 3, 5));
    return Value::dict(Dict{{q("items"), Value::array({Value::dict(t), Value::dict(u)})}});
}

// A client with a year, a tab with entries (one holding a taken-over invoice), accounts and side ledgers.
RecordPtr clientTree()
{
    // The company name holds an ampersand and angle brackets, which have to be escaped when
    // recordforms writes the client as XML, and umlauts, which take more than one byte in UTF-8.
    auto client = Record::create(RecordType::Client);
    client->setValue(q("company"), text("Müller & Söhne <GmbH>"));
    auto year = Record::create(RecordType::Year);
    year->setValue(q("dateValue"), text("2015"));
    auto tab = Record::create(RecordType::Thelist);
    tab->setValue(q("title"), text("Januar"));
    tab->mutableRecords(q("items")).append(entry("Miete", -100.0f));
    tab->mutableRecords(q("items")).append(entry("Rechnung B-7", 119.0f, Value::dict(billInvoice())));
    // The file record is left as Record::create() makes it, as are the group, allowance and
    // inventory item below; they bring their classes into the archive without values of their own.
    tab->mutableRecords(q("files")).append(Record::create(RecordType::File));
    year->mutableRecords(q("thelists")).append(tab);
    client->mutableRecords(q("theYears")).append(year);
    auto account = Record::create(RecordType::Account);
    account->setValue(q("number"), text("4930"));
    account->setValue(q("title"), text("Bürobedarf"));
    client->mutableRecords(q("accounts")).append(account);
    client->mutableRecords(q("groups")).append(Record::create(RecordType::Group));
    auto cashbook = Record::create(RecordType::Cashbook);
    auto line = Record::create(RecordType::CashBookItem);
    line->setValue(q("nummer"), Value::int32(1));
    cashbook->mutableRecords(q("items")).append(line);
    client->mutableRecords(q("cashbooks")).append(cashbook);
    client->mutableRecords(q("allowances")).append(Record::create(RecordType::Allowance));
    client->mutableRecords(q("inventorys")).append(Record::create(RecordType::InventoryItem));
    return client;
}

// Archives the client's lists side by side under one root dictionary, with no client record above
// them, so the company name is not in the result. Records become uids, uids become arrays, and the
// arrays become the root that finish() closes the archive with.
QByteArray versionOneDatabase(const RecordPtr& client)
{
    KeyedArchiver a;
    std::vector<std::pair<QString, KeyedArchiver::Uid>> entries;
    // Only the years change their key, from theYears to years. The items list does not come from
    // the client: it is a single entry of its own that belongs to no tab.
    const std::vector<std::pair<QString, RecordList>> lists = {
        {q("years"), client->records(q("theYears"))},     {q("groups"), client->records(q("groups"))},
        {q("accounts"), client->records(q("accounts"))},  {q("items"), {entry("Altposten", 3.0f)}},
        {q("cashbooks"), client->records(q("cashbooks"))}, {q("allowances"), client->records(q("allowances"))},
        {q("inventorys"), client->records(q("inventorys"))}};
    for (const auto& [key, records] : lists) {
        // Uids point into the archiver that gave them, so records, arrays and the root all go
        // through the same one.
        std::vector<KeyedArchiver::Uid> uids;
        for (const RecordPtr& r : records)
            uids.push_back(encodeRecord(a, *r));
        entries.emplace_back(key, a.encodeArrayOfUids(uids));
    }
    return a.finish(a.encodeDictOfUids(entries));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useCNumbersInCLibrary();
    // Records made now carry the time: a fixed clock writes the same seeds every time.
    setClock([] { return 1425211200.0; });
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);

    // Built only after the clock is fixed, since its records take their times from it. The
    // database, year, tab, chart, version-one and client dictionary seeds are all cut from this
    // one tree, so a change in clientTree() can alter many of them.
    const RecordPtr client = clientTree();
    const QByteArray database = archiveRecordList(q("clients"), {client});
    // first() needs a list that is not empty: clientTree() has to keep at least one year with one
    // tab in it.
    const RecordPtr year = client->records(q("theYears")).first();
    const RecordPtr tab = year->records(q("thelists")).first();
    const QByteArray v1 = versionOneDatabase(client);

    // One value of each kind, written below as binary list, keyed archive and XML. The long is
    // 5000000000, more than 32 bits can hold. The data gets its length of 3 explicitly, because
    // its first byte is zero and would end it as a C string.
    const Value plain = Value::dict(Dict{{q("text"), text("Grüße")},
                                         {q("float"), Value::float32(16.666664f)},
                                         {q("double"), Value::real(-0.5)},
                                         {q("int"), Value::int32(-7)},
                                         {q("long"), Value::int64(5000000000LL)},
                                         {q("yes"), Value::boolean(true)},
                                         {q("when"), at(2015, 1, 1)},
                                         {q("data"), Value::data(QByteArray("\x00\x01\xff", 3))},
                                         {q("list"), Value::array({text("x"), Value::dict(Dict{{q("a"), Value::int32(1)}})})}});
    put("bplist", "values.bplist", writeBinaryPlist(plain));
    // A keyed archive is itself a binary property list, so the same database serves the reader
    // underneath as well.
    put("bplist", "database.bplist", database);

    {
        KeyedArchiver a;
        put("keyedarchive", "values.archive", a.finish(a.encode(plain)));
    }
    {
        KeyedArchiver a;
        const auto name = a.encode(text("Konto"));
        // The text is encoded once and its uid used three times, twice in this list and once as
        // the object's title, so the archive has several references to one object.
        const auto list = a.encodeArrayOfUids({name, name});
        const auto object = a.addObject(q("Account"), {}, {{q("title"), name}, {q("lines"), list}});
        put("keyedarchive", "object.archive", a.finish(object));
    }
    put("keyedarchive", "database.kxdb4", database);

    put("database", "database.kxdb4", database);
    put("database", "client.kxdbc", archiveBytes(ArchiveKind::Client, *client));
    put("database", "year.kxdby", archiveBytes(ArchiveKind::Year, *year));
    put("database", "tab.kxdbt", archiveBytes(ArchiveKind::Tab, *tab));
    // A chart is archived from the list of accounts, where the three kinds above take a single
    // record.
    put("database", "chart.kmdb", archiveBytes(ArchiveKind::Chart, client->records(q("accounts"))));
    put("database", "empty.kxdb4", archiveRecordList(q("clients"), {}));

    {
        // An entry whose misc6 holds dictionaries wider than the entry's own place of the key,
        // and the widest one last.
        Dict wide;
        // The keys run from w0 to w299; a count of 300 no longer fits in one byte.
        for (int i = 0; i < 300; ++i)
            wide.append(QStringLiteral("w%1").arg(i), Value::int32(i));
        // Starts from the ordinary invoice and adds two dictionaries, customer with 3 keys and
        // then totals with 300. Setting totals after everything else is what puts the widest one
        // last.
        Dict invoice = billInvoice();
        invoice.set(q("customer"), Value::dict(Dict{{q("a"), Value::int32(1)}, {q("b"), Value::int32(2)}, {q("c"), Value::int32(3)}}));
        invoice.set(q("totals"), Value::dict(wide));
        auto nestedClient = Record::create(RecordType::Client);
        auto nestedYear = Record::create(RecordType::Year);
        auto nestedTab = Record::create(RecordType::Thelist);
        nestedTab->mutableRecords(q("items")).append(entry("Rechnung", 119.0f, Value::dict(invoice)));
        nestedYear->mutableRecords(q("thelists")).append(nestedTab);
        nestedClient->mutableRecords(q("theYears")).append(nestedYear);
        const QByteArray nested = archiveRecordList(q("clients"), {nestedClient});
        // The same bytes go to two harnesses, one reading them as a database and one as a bare
        // keyed archive.
        put("database", "nested-dictionaries.kxdb4", nested);
        put("keyedarchive", "nested-dictionaries.kxdb4", nested);
    }

    // The migration harness gets the old layout and the current one, so it starts with a file of
    // each.
    put("migration", "version1.kxdb", v1);
    put("migration", "database.kxdb4", database);

    // Texts, integers, a real, a boolean, a date, raw bytes and an array of mixed types under one
    // root. It is written as XML for three harnesses: plist, settings and xmlplist.
    const Value settings = Value::dict(Dict{{q("prefs1Rate"), Value::int32(19)},
                                            {q("prefs1RateTitle"), text("Standard VAT")},
                                            {q("prefsCompany"), text("Müller & Söhne")},
                                            {q("locDate"), text("Datum")},
                                            {q("isSaveAllowed"), Value::boolean(true)},
                                            {q("lastBackup"), at(2015, 3, 1)},
                                            {q("printFactor"), Value::real(0.85)},
                                            {q("windowFrame"), Value::data(QByteArray("frame"))},
                                            {q("recent"), Value::array({text("a"), Value::int32(2)})}});
    put("plist", "settings.plist", writeXmlPlist(settings));
    put("plist", "values.plist", writeXmlPlist(plain));
    put("plist", "values.bplist", writeBinaryPlist(plain));
    put("settings", "brevalo.plist", writeXmlPlist(settings));

    // Both invoices come to 100 before tax: 119 at 19 percent and 107 at 7 percent. The list is
    // written as XML and as binary, as the other invoice and transaction seeds are, so the fuzzer
    // starts from either form.
    const Value gt = Value::array({Value::dict(gtInvoice("R-10", 119, 19)), Value::dict(gtInvoice("R-9", 107, 7))});
    put("grandtotal", "invoices.brevo", writeXmlPlist(gt));
    put("grandtotal", "invoices-binary.brevo", writeBinaryPlist(gt));
    put("plist", "grandtotal.brevo", writeXmlPlist(gt));

    // The root is an array even for a single invoice.
    const Value bill = Value::array({Value::dict(billInvoice())});
    put("bill", "invoices.brevobill", writeXmlPlist(bill));
    put("bill", "invoices-binary.brevobill", writeBinaryPlist(bill));
    put("plist", "bill.brevobill", writeXmlPlist(bill));
    put("xmlplist", "settings.plist", writeXmlPlist(settings));
    put("xmlplist", "values.plist", writeXmlPlist(plain));
    put("xmlplist", "grandtotal.brevo", writeXmlPlist(gt));
    put("xmlplist", "bill.brevobill", writeXmlPlist(bill));
    // What other writers give: entities, references, CDATA, comments, a byte order mark, numbers in other notations.
    put("xmlplist", "forms.plist",
        "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- written by hand -->\n<plist version=\"1.0\">\n"
        "<dict><key>a &amp; b</key><string>&#x20AC; <![CDATA[<x>]]> &lt;y&gt;</string>"
        "<key>n</key><array><integer>0x1F</integer><integer>-0</integer><real>.5</real><real>1E-3</real>"
        "<real>-inf</real></array><key>d</key><date>2026-03-31T23:30:00Z</date><key>short</key><date>2026-03-31Z</date>"
        "<key>data</key><data>\n  AAEC\n  AwQ=\n</data><key>t</key><true></true><?pi x?></dict>\n</plist>\n");

    // Here the root is a dictionary with the transactions under items, not a bare array as in the
    // invoice files.
    put("moneymoney", "transactions.plist", writeXmlPlist(moneyMoneyRoot()));
    put("moneymoney", "transactions-binary.plist", writeBinaryPlist(moneyMoneyRoot()));

    const Value oldGt = Value::array({Value::dict(oldGtInvoice("R-1", 119)), Value::dict(oldGtInvoice("R-2", 50.5))});
    put("oldgrandtotal", "invoices.sel", writeXmlPlist(oldGt));
    put("oldgrandtotal", "invoices-binary.sel", writeBinaryPlist(oldGt));

    // A whole client tree and a lone entry, both in their dictionary form rather than archived.
    put("recordforms", "client.plist", writeXmlPlist(Value::dict(toDictionary(*client))));
    put("recordforms", "entry.plist", writeXmlPlist(Value::dict(toDictionary(*entry("Miete", -100.0f)))));

    // The first row is quoted throughout and has a delimiter inside a cell. The second mixes
    // quoted and bare cells, with a line break inside quotes, an empty cell, a rate with a percent
    // sign and a grouped amount. After an empty line comes a row of 8 cells instead of 9, in
    // another column order and ending in a bare line feed.
    const QByteArray csv = "\"01.03.2015\";\"B-1\";\"Miete; März\";\"R-1\";\"Raum\";\"4210\";\"Miete\";\"19\";\"-119,00\"\r\n"
                           "02.03.2015;B-2;\"Zeile\nmit Umbruch\";R-2;;8400;Erlöse;7,0 %;1.234,56\r\n"
                           "\r\n"
                           "03/03/15;Porto;B-3;Büro;4910;Porto;0;-1,45\n";
    put("csvreader", "entries.csv", csv);
    // The doubled quotes inside the last cell of the first row stand for one, so the cell reads
    // c"d.
    put("csvreader", "tabs.csv", "a\tb\t\"c\"\"d\"\n1\t2\t3\n");
    // The five quotes are an odd number, so they cannot pair up. The literal is split after the
    // byte order mark because the letter a is a hex digit and would be taken into the escape
    // before it.
    put("csvreader", "unbalanced.csv", "\xef\xbb\xbf" "a,\"b\nc,d\n\"e\"\"\",f,\n,\n");
    // Three different situations at the line ends: CR LF, a lone CR, and a quoted empty cell as
    // the last row.
    put("csvreader", "onecell.csv", "no delimiter here\r\nsecond line\r\"\"\r\n");
    put("csvrows", "entries.csv", csv);
    // Forms the other seed lacks: a four-digit year with slashes, 99 as a year, an amount with two
    // group dots and no decimals, and an explicit plus sign.
    put("csvrows", "older.csv", "03/03/2015;Porto;B-3;Büro;4910;Porto;19%;-1.234.567\n31/12/99;x;y;z;1;t;7;+0,5\n");
    // Quoted and bare rows, a title that itself ends in a quote, and a last row with no title
    // cell.
    put("chartcsv", "chart.csv", "\"4930\";\"Bürobedarf\"\n\"8400\";\"Erlöse \"\"19 %\"\"\"\n1000;Kasse\nnur eine Zelle\n");
    // The byte FC is ü in Windows-1252 but not valid UTF-8, so this file cannot be read as the one
    // above is.
    put("chartcsv", "chart-cp1252.csv", "\"4930\";\"B\xfc" "robedarf\"\r\n\"1200\";\"Bank\"\r\n");

    // Amounts in German and English notation, with and without grouping or outer spaces, and dates
    // in several orders, one without a year and one on a leap day.
    for (const char* typed : {"12,50", "1.234,56", "12.50", "1,234.56", " 0,5 ", "31.12.2015", "1.3.", "3/1/15",
                              "2015-03-01", "29.02.2016", "1 234,56", "999999999"}) {
        // The file name is the typed text in hex, since a text such as 3/1/15 has slashes that
        // would be taken for folders; 1.3. becomes 312e332e.
        QByteArray name = QByteArray(typed).toHex();
        put("typedinput", name.constData(), QByteArray(typed));
    }

    std::printf("%d seed files written under %s\n", g_written, qPrintable(g_folder));
    return 0;
}

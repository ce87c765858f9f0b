/*
 * Makes the books the benchmarks work on, in memory and from fixed seeds, so that repeated runs
 * measure the same kind of load. makeUserBook() builds the realistic book: it puts its own clock
 * in place of the program's, makes client, chart, years and tabs, and has makeEntry() fill each
 * tab. makeEveryKeyBook() takes that book and fills the texts left empty, homeBankFile() turns a
 * list of clients into an XML file, and databaseWithTexts() keeps one large book for reuse.
 * makeDatabase() stands apart: its values follow from the loop counters alone. Since the clock is
 * shared by the whole program, books must not be made on two threads at once.
 */
#include "benchdata.h"

#include "editing/vatarithmetic.h"
#include "model/recordviews.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <array>

namespace selvano::bench {

namespace {

// The tables below hold UTF-8 bytes with umlauts and dashes; they become text here, at the point
// of use.
QString k(const char* s)
{
    return QString::fromUtf8(s);
}

// The moment Record::create() takes as "now" while the book is made: an entry is made on the
// evening of the day it books, as a user types in the receipts of the day.
double g_makingAt = 0;
// A plain function without captures, as setClock() is given a function pointer; the moment
// therefore travels through g_makingAt. Whoever creates a record must set that variable first, in
// seconds since 1970, or the record gets the moment of the one before.
double makingClock()
{
    return g_makingAt;
}

// Points at string literals, so nothing is owned and copies stay valid for the whole run. Several
// accounts may name the same group; makeUserBook() makes a group record only for the first of
// them.
struct Account {
    const char* number;
    const char* title;
    const char* group;
};

// A freelancer's chart (the accounts entries are booked on), with the category each goes with.
const Account kExpenseAccounts[] = {
    {"4930", "Bürobedarf", "Büro und Verwaltung"},
    {"4920", "Telefon", "Kommunikation"},
    {"4925", "Internetkosten", "Kommunikation"},
    {"4910", "Porto", "Büro und Verwaltung"},
    {"4964", "Aufwendungen für die zeitlich befristete Überlassung von Rechten (Lizenzen, Software)", "Software und Lizenzen"},
    {"4670", "Reisekosten Unternehmer Fahrtkosten", "Reisen"},
    {"4674", "Reisekosten Unternehmer Übernachtungsaufwand", "Reisen"},
    {"4650", "Bewirtungskosten", "Bewirtung"},
    {"4210", "Miete (unbewegliche Wirtschaftsgüter)", "Raumkosten"},
    {"4240", "Gas, Strom, Wasser", "Raumkosten"},
    {"4360", "Versicherungen", "Versicherungen und Beiträge"},
    {"4380", "Beiträge", "Versicherungen und Beiträge"},
    {"4940", "Zeitschriften, Bücher", "Fortbildung"},
    {"4945", "Fortbildungskosten", "Fortbildung"},
    {"4955", "Buchführungskosten", "Beratung"},
    {"4957", "Abschluss- und Prüfungskosten", "Beratung"},
    {"4855", "Sofortabschreibung geringwertiger Wirtschaftsgüter", "Anschaffungen"},
    {"4530", "Laufende Kfz-Betriebskosten", "Fahrzeug"},
    {"4980", "Sonstiger Betriebsbedarf", "Büro und Verwaltung"},
    {"4970", "Nebenkosten des Geldverkehrs", "Bank"},
};
// The account is drawn separately from the VAT rate in makeEntry(), so title and rate of an entry
// need not match.
const Account kIncomeAccounts[] = {
    {"8400", "Erlöse 19 % USt", "Honorare"},
    {"8300", "Erlöse 7 % USt", "Honorare"},
    {"8120", "Steuerfreie Umsätze § 4 Nr. 1a UStG", "Honorare Ausland"},
    {"8338", "Erlöse aus im Inland steuerpflichtigen EU-Lieferungen", "Honorare Ausland"},
    {"8200", "Erlöse", "Sonstige Erlöse"},
};

// Expense descriptions: the recurring ones verbatim, the others with a detail of their own.
const char* const kExpenseTitles[] = {
    "Telekom Mobilfunk Rechnung",
    "Adobe Creative Cloud Monatsabo",
    "Bahnticket %1, Kundentermin",
    "Hotelübernachtung %1, zwei Nächte mit Frühstück",
    "Büromaterial: Druckerpapier, Toner und Ordner",
    "Bewirtung Projektbesprechung Restaurant %1",
    "Miete Büro Gartenstraße 12, anteilig",
    "Stromabschlag Stadtwerke",
    "Berufshaftpflicht Jahresbeitrag",
    "Fachbuch \"%1\"",
    "Webhosting und Domains, Jahresrechnung",
    "Workshop %1, Teilnahmegebühr",
    "Steuerberatung, Abschlussarbeiten",
    "Porto Einschreiben an %1",
    "Externe Festplatte 4 TB für Datensicherung",
    "Tankquittung, Fahrt nach %1",
    "Kontoführungsgebühren Geschäftskonto",
    "Druckerei %1, Visitenkarten und Flyer",
    "Schriftlizenz für Kundenprojekt %1",
    "Mitgliedsbeitrag Berufsverband",
};
// The %1 becomes the invoice number, as in "Honorar Workshop RE-2025-0007"; makeEntry() then adds
// a comma and a customer.
const char* const kIncomeTitles[] = {
    "Rechnung %1: Gestaltung Geschäftsbericht, zweite Rate",
    "Honorar Workshop %1",
    "Rechnung %1: Relaunch Website, Abschlagszahlung",
    "Lizenzgebühr Bildrechte %1",
    "Rechnung %1: Illustrationen Kinderbuch",
    "Rechnung %1: Beratung Corporate Design",
};
// Places and customers both fill the %1 of an expense title; the position of the title in its
// table decides which of the two is used.
const char* const kPlaces[] = {"Berlin Hbf – Hamburg Hbf", "München", "Köln Messe", "Leipzig", "Frankfurt (Main)", "Düsseldorf",
                               "Zum Goldenen Hirschen", "Stuttgart", "Nürnberg", "Dresden Neustadt", "Hannover", "Bremen"};
const char* const kCustomers[] = {"Müller & Söhne GmbH", "Architekturbüro Lindner", "Stadtwerke Neustadt", "Verlag am Fluss KG",
                                  "Bäckerei Kornblume", "Praxis Dr. Özdemir", "Agentur Blauweiß", "Weingut Hofmann"};
const char* const kComments[] = {"Projekt %1, Phase 2", "mit Kunde abgestimmt, siehe E-Mail vom Vortag",
                                 "Projekt %1: Reisekosten werden weiterberechnet", "Gutschrift folgt",
                                 "Zahlung per Lastschrift", "Projekt %1 – Nachtrag laut Angebot"};
// Indexed from 0, so tab 0 is Januar; the calendar month is the index plus one.
const char* const kMonths[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
                               "November", "Dezember"};

// Patterns without %1 are returned as they are, since QString::arg() would warn about the missing
// placeholder. The caller has drawn the detail by then, so a pattern that ignores it uses up just
// as many draws.
QString fill(const char* pattern, const QString& detail)
{
    const QString p = k(pattern);
    return p.contains(QLatin1String("%1")) ? p.arg(detail) : p;
}

// Counts elapsed seconds from midnight in Berlin: 8 * 3600 is 08:00 on an ordinary day, but 09:00
// on the day summer time begins, because that night lacks an hour. The fixed zone keeps the dates
// the same on any machine.
Date dateOf(const QDate& day, int secondsIntoDay)
{
    return Date::fromDateTime(QDateTime(day, QTime(0, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin"))).addSecs(secondsIntoDay));
}

// One entry made in the entry window on `day`: created from the class's defaults, filled in
// and calculated as the window does.
RecordPtr makeEntry(Dice& dice, const QDate& day, int year, int serial, const QString& tabTitle, const QString& yearText)
{
    // The order of the draws is part of the data: a draw added, removed or moved changes this
    // entry and all that follow it in the book.
    const bool income = dice.chance(22);
    const Account& account = income ? kIncomeAccounts[dice.below(int(std::size(kIncomeAccounts)))]
                                    : kExpenseAccounts[dice.below(int(std::size(kExpenseAccounts)))];
    const QDateTime made = QDateTime(day, QTime(19, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin"))).addSecs(dice.below(7200));
    // Must come before Record::create(), which reads this moment through the clock. The evening
    // runs from 19:00 to just before 21:00, with a random number of milliseconds added.
    g_makingAt = double(made.toSecsSinceEpoch()) + double(dice.below(1000)) / 1000.0;
    RecordPtr entry = Record::create(RecordType::Item);
    ItemEdit e(*entry);
    e.setKind(income ? entrykind::Income : entrykind::Expense);
    // The same moment as the creation time, in whole seconds and as text.
    entry->setValue(ItemKeys::uuid(), Value::string(QString::number(made.toSecsSinceEpoch())));
    entry->setValue(ItemKeys::parentTab(), Value::string(tabTitle));
    entry->setValue(ItemKeys::parentYear(), Value::string(yearText));
    // The booked moment lies between 08:00 and 18:00, so it comes before the evening on which the
    // entry is made.
    e.setDate(Value::date(dateOf(day, 8 * 3600 + dice.below(10 * 3600))));
    e.setGroup(k(account.group));
    e.setAccount(k(account.title));
    e.setAccountNumber(k(account.number));
    // Padded to four digits: serial 7 of 2025 gives "2025-0007". A serial above 9999 just gets
    // longer. Receipt, invoice number and file name of an entry all use this text.
    const QString invoice = QStringLiteral("%1-%2").arg(year).arg(serial, 4, 10, QLatin1Char('0'));
    if (income) {
        e.setTitle(fill(kIncomeTitles[dice.below(int(std::size(kIncomeTitles)))], QStringLiteral("RE-") + invoice) +
                   QStringLiteral(", ") + k(kCustomers[dice.below(int(std::size(kCustomers)))]));
        e.setNumber(QStringLiteral("RE-") + invoice);
    } else {
        const int t = dice.below(int(std::size(kExpenseTitles)));
        // Titles at index 0, 3, 6 and so on take a customer, the others a place: index 2 gives
        // "Bahnticket München, Kundentermin".
        e.setTitle(fill(kExpenseTitles[t], k(t % 3 == 0 ? kCustomers[dice.below(int(std::size(kCustomers)))]
                                                        : kPlaces[dice.below(int(std::size(kPlaces)))])));
        // A six-digit number from 100000 to 999999. Some expenses stay without one, as not every
        // receipt has a number; makeEveryKeyBook() fills these gaps.
        if (dice.chance(70))
            e.setNumber(QString::number(100000 + dice.below(900000)));
    }
    e.setReceipt(QStringLiteral("B-") + invoice);
    if (dice.chance(25))
        entry->setValue(ItemKeys::comment(), Value::string(fill(kComments[dice.below(int(std::size(kComments)))],
                                                                QString::number(dice.below(60)))));

    // Incomes mostly at the full rate, some reduced, some exempt; expenses at every rate and
    // without VAT (postage, insurance, fees).
    VatInput in;
    // The rates are handed over in the input, so the amounts do not depend on any settings.
    in.rates = {19.0f, 7.0f, 16.0f};
    in.kind = income ? entrykind::Income : entrykind::Expense;
    const int rateDie = dice.below(100);
    if (income) {
        // Drawn in cents and then divided: incomes run from 150.00 to 12,149.99.
        in.amount = float(15000 + dice.below(1200000)) / 100.0f;
        in.taxBool = rateDie >= 8;
        // One die decides both whether there is VAT and which tag is set, so the two limits must
        // stay equal: 7 gives no VAT and tag 0, 8 gives VAT and tag 1. Of 100 values, 8, 62, 15, 8
        // and 7 fall to the tags 0, 1, 2, 4 and 5.
        in.taxTag = rateDie < 8 ? 0 : rateDie < 70 ? 1 : rateDie < 85 ? 2 : rateDie < 93 ? 4 : 5;
    } else {
        // Mostly small sums from 2.50 to 252.49; the inner draw now and then lifts the upper end
        // to 2,502.49.
        in.amount = float(250 + dice.below(dice.chance(10) ? 250000 : 25000)) / 100.0f;
        in.taxBool = rateDie >= 25;
        // The same pairing with the limit at 25: of 100 values, 25 go without VAT, 50 get tag 1,
        // 20 tag 2 and 5 tag 3.
        in.taxTag = rateDie < 25 ? 0 : rateDie < 75 ? 1 : rateDie < 95 ? 2 : 3;
    }
    in.unpaid = dice.chance(income ? 8 : 2);
    // The record gets the same flag, tag and amount as the calculation below, so what was entered
    // and what was computed agree.
    e.setHasVat(in.taxBool);
    e.setTaxTag(in.taxTag);
    e.setEnteredAmount(in.amount);
    if (in.unpaid)
        entry->setValue(ItemKeys::unpaid(), Value::boolean(true));
    // Without a result the entry keeps the amounts it was created with. Otherwise the computed
    // ones are written now, before makeUserBook() reads the VAT of the entry for the sums of its
    // tab.
    if (const auto amounts = computeEntryAmounts(in))
        applyEntryAmounts(*entry, *amounts);
    // Only a path is stored; no file is made. The title is cut to 24 characters, which turns the
    // long licence account into "Aufwendungen für die zei".
    if (dice.chance(12))
        e.setFilePath(QStringLiteral("/home/anna/Dokumente/Buchhaltung/Belege/B-%1 %2.pdf").arg(invoice, k(account.title).left(24)));
    if (dice.chance(3))
        entry->setValue(ItemKeys::cashBookMark(), Value::string(QStringLiteral("isKassenbuch")));
    return entry;
}

} // namespace

// Returns a list with one client, whose years end with 2025: ten years start in 2016. A count of 0
// is fine at each level and leaves the list below it empty.
RecordList makeUserBook(int years, int tabs, int entries)
{
    // The clock found here is put back at the end. A return added in between would leave the whole
    // program on the frozen time of the last record made.
    const ClockFunction before = clock();
    setClock(&makingClock);
    Dice dice{0x5e1fa9u};
    const int lastYear = 2025;
    const int firstYear = lastYear - years + 1;
    g_makingAt = double(QDateTime(QDate(firstYear, 1, 1), QTime(9, 0), Qt::UTC).toSecsSinceEpoch());
    RecordPtr client = Record::create(RecordType::Client);
    client->setValue(ClientKeys::company(), Value::string(QStringLiteral("Anna Beispiel Kommunikationsdesign")));
    client->setValue(ClientKeys::taxNumber(), Value::string(QStringLiteral("21/815/08150")));
    client->setValue(ClientKeys::elsterNumber(), Value::string(QStringLiteral("2181")));
    // This reference and the next are held while both lists grow, and the list of years is fetched
    // from the same client later. The code relies on each staying valid when another list of the
    // record is asked for.
    RecordList& groups = client->mutableRecords(ClientKeys::groups());
    RecordList& accounts = client->mutableRecords(ClientKeys::accounts());
    QStringList groupTitles;
    // Adds an account, and its group if the title is new. Groups keep the order in which they
    // first appear: the 25 accounts give 15 groups.
    auto addAccount = [&](const Account& a) {
        RecordPtr r = Record::create(RecordType::Account);
        AccountEdit(*r).setNumber(k(a.number));
        AccountEdit(*r).setTitle(k(a.title));
        accounts.append(r);
        if (!groupTitles.contains(k(a.group))) {
            groupTitles << k(a.group);
            RecordPtr g = Record::create(RecordType::Group);
            g->setValue(GroupKeys::title(), Value::string(k(a.group)));
            groups.append(g);
        }
    };
    for (const Account& a : kExpenseAccounts)
        addAccount(a);
    for (const Account& a : kIncomeAccounts)
        addAccount(a);

    RecordList& yearList = client->mutableRecords(ClientKeys::years());
    for (int y = 0; y < years; ++y) {
        const int year = firstYear + y;
        const QString yearText = QString::number(year);
        // Moves the clock on before the year is made; the tabs and entries below do the same, each
        // for its own moment.
        g_makingAt = double(QDateTime(QDate(year, 1, 2), QTime(10, 0), Qt::UTC).toSecsSinceEpoch());
        RecordPtr yearRecord = Record::create(RecordType::Year);
        yearRecord->setValue(YearKeys::yearText(), Value::string(yearText));
        RecordList& tabList = yearRecord->mutableRecords(YearKeys::tabs());
        // Counts through all tabs of a year and starts again with the next, so a number is unique
        // within its year, and the year in the text keeps it apart from other years.
        int serial = 0;
        for (int t = 0; t < tabs; ++t) {
            const QDate first(year, 1 + t % 12, 1);
            // With exactly 12 tabs the month name is enough. Otherwise the months repeat and a
            // number tells them apart: of 24 tabs, the one at index 13 is "Februar 2" and also
            // lies in February.
            const QString tabTitle = tabs == 12 ? k(kMonths[t]) : QStringLiteral("%1 %2").arg(k(kMonths[t % 12])).arg(t / 12 + 1);
            g_makingAt = double(QDateTime(first, QTime(9, 30), Qt::UTC).toSecsSinceEpoch());
            RecordPtr tab = Record::create(RecordType::Thelist);
            tab->setValue(ThelistKeys::title(), Value::string(tabTitle));
            RecordList& items = tab->mutableRecords(ThelistKeys::entries());
            items.reserve(entries);
            // Sums for this tab only, hence declared inside the loop over the tabs.
            float outputVat = 0, inputVat = 0;
            for (int e = 0; e < entries; ++e) {
                // Spreads the entries evenly and in rising order over the month: with 300 entries
                // in 31 days, entry 10 falls on the 2nd and entry 299 on the 31st. The division
                // rounds down, so no day leaves the month. The 64-bit product cannot overflow for
                // large counts.
                const QDate day = first.addDays(qint64(e) * first.daysInMonth() / entries);
                RecordPtr entry = makeEntry(dice, day, year, ++serial, tabTitle, yearText);
                outputVat += ItemView(*entry).outputVat();
                inputVat += ItemView(*entry).inputVat();
                items.append(entry);
            }
            // Every month but the last one's was declared: its pre-return booked into the tab.
            if (y < years - 1 || t < tabs - 1) {
                // Needs the finished sums, so it follows the loop over the entries. With 500 of
                // output VAT and 120 of input VAT the balance is 380.
                ThelistEdit filed(*tab);
                filed.setFiled(true);
                filed.setPayment(outputVat);
                filed.setRePayment(inputVat);
                filed.setBalance(outputVat - inputVat);
                // Dated the 10th of the following month at 11:00; for December that is 10 January
                // of the next year.
                filed.setDate(Value::date(dateOf(first.addMonths(1).addDays(9), 11 * 3600)));
            }
            tabList.append(tab);
        }
        yearList.append(yearRecord);
    }
    setClock(before);
    return {client};
}

// The same book as makeUserBook() gives for these counts, with the gaps filled. Its own dice leave
// the draws of the base book untouched. No record is created here, so the clock plays no part.
RecordList makeEveryKeyBook(int years, int tabs, int entries)
{
    RecordList book = makeUserBook(years, tabs, entries);
    Dice dice{0xe7e4u};
    for (const RecordPtr& year : book.front()->records(ClientKeys::years())) {
        for (const RecordPtr& tab : year->records(YearKeys::tabs())) {
            for (const RecordPtr& entry : tab->records(ThelistKeys::entries())) {
                // Read once, as both the file path and the file title are built from it; the two
                // therefore name the same receipt.
                const QString receipt = entry->text(ItemKeys::receipt());
                ItemEdit e(*entry);
                // Only empty fields are filled, so values the base book already has survive.
                if (entry->text(ItemKeys::number()).isEmpty())
                    e.setNumber(QString::number(100000 + dice.below(900000)));
                if (entry->text(ItemKeys::comment()).isEmpty())
                    entry->setValue(ItemKeys::comment(), Value::string(fill(kComments[dice.below(int(std::size(kComments)))],
                                                                            QString::number(dice.below(60)))));
                if (entry->text(ItemKeys::filePath()).isEmpty())
                    e.setFilePath(QStringLiteral("/home/anna/Dokumente/Buchhaltung/Belege/%1 %2.pdf").arg(receipt, entry->text(ItemKeys::account()).left(24)));
                entry->setValue(ItemKeys::fileTitle(), Value::string(receipt + QStringLiteral(".pdf")));
                entry->setValue(ItemKeys::hasFile(), Value::boolean(true));
                // Account numbers from 1200 to 1999, with keys from 0 to 9 in the next line.
                entry->setValue(ItemKeys::customDatevAccount(), Value::string(QString::number(1200 + dice.below(800))));
                entry->setValue(ItemKeys::customDatevKey(), Value::string(QString::number(dice.below(10))));
                entry->setValue(ItemKeys::customDatevData(), Value::string(QStringLiteral("KOST1 ") + QString::number(dice.below(100))));
                // Every other text still empty (the spare fields among them) gets a short text of its own;
                // the side-ledger marks and the amount as typed keep their meaning.
                const QStringList kept = {ItemKeys::cashBookMark(), ItemKeys::inventoryMark(), ItemKeys::depreciationMark(),
                                          ItemKeys::enteredAmount()};
                // Loops over a copy, because setValue() changes the entry's properties meanwhile.
                // It has to come last: run earlier, it would put its filler into the number,
                // comment and path, and the checks above would find them taken. Only keys the
                // entry already has as empty strings are touched; none are added.
                for (const auto& [key, value] : Dict(entry->properties()))
                    if (value.isString() && value.toString().isEmpty() && !kept.contains(key))
                        entry->setValue(key, Value::string(key + QLatin1Char('-') + QString::number(dice.below(1000))));
            }
        }
    }
    return book;
}

namespace {

// The texts end up inside double-quoted attributes, where a bare & or quotation mark would break
// the file: "Müller & Söhne GmbH" is written with &amp;, and the book title in quotation marks
// with &quot;.
QByteArray xmlText(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

} // namespace

QByteArray homeBankFile(const RecordList& clients)
{
    // One account; the categories are the entries' categories, the payees their accounts (what
    // a HomeBank user keeps in the payee); dates are GLib's Julian day numbers (day 1 is 0001-01-01).
    QByteArray out = QByteArrayLiteral("<?xml version=\"1.0\"?>\n<homebank v=\"1.4\" d=\"050600\">\n"
                                       "<properties title=\"Bench\" curr=\"1\" auto_smode=\"1\" auto_weekday=\"1\"/>\n"
                                       "<cur key=\"1\" flags=\"0\" iso=\"EUR\" name=\"Euro\" symb=\"&#x20ac;\" syprf=\"0\" "
                                       "dchar=\",\" gchar=\".\" frac=\"2\" rate=\"0\" mdate=\"0\"/>\n"
                                       "<account key=\"1\" pos=\"1\" type=\"1\" curr=\"1\" name=\"Geschäftskonto\" initial=\"0\" "
                                       "minimum=\"0\" cheque1=\"0\" cheque2=\"0\"/>\n");
    // Subtracting this offset makes 1 January of year 1 day 1 and 1 February day 32.
    const qint64 julianOffset = QDate(1, 1, 1).toJulianDay() - 1;
    QHash<QString, int> categories, payees;
    // Categories and payees turn up only while the entries are walked, yet stand before the
    // operations in the file. Collecting both parts separately needs just one pass.
    QByteArray head, operations;
    // Returns the number of a name and, the first time it is seen, writes its element to the head.
    // Numbers start at 1 in order of appearance. Each table counts for itself, so category 1 and
    // payee 1 can both exist. An empty name gets a number like any other.
    auto keyOf = [](QHash<QString, int>& table, const QString& name, QByteArray& head, const char* element) {
        auto it = table.constFind(name);
        if (it != table.constEnd())
            return *it;
        const int key = int(table.size()) + 1;
        table.insert(name, key);
        head += "<" + QByteArray(element) + " key=\"" + QByteArray::number(key) + "\" name=\"" + xmlText(name) + "\"/>\n";
        return key;
    };
    for (const RecordPtr& client : clients)
        for (const RecordPtr& year : client->records(ClientKeys::years()))
            for (const RecordPtr& tab : YearView(*year).tabs())
                for (const RecordPtr& entry : tab->records(ThelistKeys::entries())) {
                    const ItemView e(*entry);
                    const auto date = e.date().toDate();
                    // The day is taken in Berlin time: half past midnight there is still the day
                    // before in UTC. An entry without a date goes to 1 January 2010.
                    const QDate day = date ? date->toDateTime().toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Berlin"))).date()
                                           : QDate(2010, 1, 1);
                    const int category = keyOf(categories, e.group(), head, "cat");
                    const int payee = keyOf(payees, e.account(), head, "pay");
                    // QByteArray::number() writes a decimal point whatever the locale, here with
                    // two digits after it.
                    operations += "<ope date=\"" + QByteArray::number(day.toJulianDay() - julianOffset) + "\" amount=\"" +
                                  QByteArray::number(double(e.amount()), 'f', 2) + "\" account=\"1\" paymode=\"4\" st=\"" +
                                  (e.isUnpaid() ? "0" : "1") + "\" flags=\"0\" payee=\"" + QByteArray::number(payee) +
                                  "\" category=\"" + QByteArray::number(category) + "\" wording=\"" + xmlText(e.title()) +
                                  "\" info=\"" + xmlText(e.number()) + "\"/>\n";
                }
    return out + head + operations + "</homebank>\n";
}

// Simple, regular data without dice, under literal keys. The clock is left alone, so the records
// are created with whatever time it gives. Years are labelled from 2010 upwards.
RecordList makeDatabase(int years, int tabs, int entries)
{
    auto client = Record::create(RecordType::Client);
    for (int y = 0; y < years; ++y) {
        auto year = Record::create(RecordType::Year);
        year->setValue(QStringLiteral("dateValue"), Value::string(QString::number(2010 + y)));
        for (int t = 0; t < tabs; ++t) {
            auto tab = Record::create(RecordType::Thelist);
            tab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Tab %1").arg(t + 1)));
            auto& items = tab->mutableRecords(QStringLiteral("items"));
            items.reserve(entries);
            for (int e = 0; e < entries; ++e) {
                auto item = Record::create(RecordType::Item);
                // Exact in a float, as the fractions are quarters: entry 5 gives 5.25 and entry 0
                // gives 0. Whole parts repeat after 997 entries.
                const float amount = float(e % 997) + 0.25f * float(e % 4);
                // Two of three entries are expenses; entries 0, 3, 6 and so on are incomes.
                const bool expense = e % 3 != 0;
                item->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Entry %1 of tab %2").arg(e).arg(t)));
                item->setValue(QStringLiteral("kind"), Value::int32(expense ? 1 : 2));
                item->setValue(QStringLiteral("amount"), Value::float32(amount));
                item->setValue(QStringLiteral("taxBool"), Value::boolean(true));
                item->setValue(QStringLiteral("taxTag"), Value::int32(1));
                // The VAT contained in a gross sum at 19 %: 119 gives 19. It stays positive for
                // expenses too, while their gross amounts below are stored as negative.
                const float tax = amount - (100.0f * amount) / 119.0f;
                item->setValue(QStringLiteral("taxFee"), Value::float32(tax));
                item->setValue(expense ? QStringLiteral("expenseWith") : QStringLiteral("incomeWith"), Value::float32(expense ? -amount : amount));
                item->setValue(QStringLiteral("finalAmount"), Value::float32(expense ? -amount : amount));
                // One hour apart, so entry 24 is a day after entry 0. Every tab starts at the same
                // moment, whatever its year.
                item->setValue(QStringLiteral("date"), Value::date(Date{446904000.0 + 3600.0 * e}));
                items.append(item);
            }
            year->mutableRecords(QStringLiteral("thelists")).append(tab);
        }
        client->mutableRecords(QStringLiteral("theYears")).append(year);
    }
    return {client};
}

// Built at the first call, 36,000 entries in all, and kept until the program ends; call it once
// before a timed loop, or the building is measured too. All callers share the one list, so a
// change made to its records shows up in whatever runs later.
const RecordListPtr& databaseWithTexts()
{
    static const RecordListPtr list = std::make_shared<RecordList>(makeUserBook(10, 12, 300));
    return list;
}

} // namespace selvano::bench

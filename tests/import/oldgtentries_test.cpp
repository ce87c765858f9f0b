#include "import/oldgtentries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace selvano;

namespace {

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

const Date kDue{500000000.0}, kSent{499000000.0}, kPaid{501000000.0};

// One invoice of the older hand-over file, with every key the import reads.
Dict invoice(const char* name, double gross, const char* address = "Meier GmbH\nHauptstr. 1\n12345 Berlin")
{
    return Dict{{q("name"), Value::string(q(name))},
                {q("gross"), Value::real(gross)},
                {q("dateDue"), Value::date(kDue)},
                {q("dateSent"), Value::date(kSent)},
                {q("datePaid"), Value::date(kPaid)},
                {q("PDFPath"), Value::string(q("/home/anna/Rechnungen/%1.pdf").arg(q(name)))},
                {q("recipient"), Value::dict(Dict{{q("formattedAddress"), Value::string(q(address))}})},
                {q("currency"), Value::string(q("EUR"))}};
}

Result<Value> file(std::initializer_list<Dict> invoices)
{
    Array a;
    for (const Dict& d : invoices)
        a.append(Value::dict(d));
    return Value::array(a);
}

struct Chart {
    ArrayController accounts{RecordType::Account};
    Chart(std::initializer_list<std::pair<const char*, const char*>> numbersAndTitles)
    {
        auto list = std::make_shared<RecordList>();
        for (const auto& [number, title] : numbersAndTitles) {
            RecordPtr a = Record::create(RecordType::Account);
            a->setValue(q("number"), Value::string(q(number)));
            a->setValue(q("title"), Value::string(q(title)));
            list->append(a);
        }
        accounts.setContent(list);
    }
};

OldGTContext contextWith(const Chart& chart)
{
    OldGTContext c;
    c.accounts = &chart.accounts;
    c.rates = {19.0f, 7.0f, 5.0f};
    return c;
}

OldGTChoices choicesOf(int kind, bool vat, int tag, int date = 0)
{
    OldGTChoices c;
    c.kind = kind;
    c.withVat = vat;
    c.taxTag = tag;
    c.dateTag = date;
    return c;
}

} // namespace

TEST(OldGTEntries, IncomeWithVatAndExpenseWithoutVatGetTheirAmountsAndAttachment)
{
    const Chart chart{{"8400", "Erlöse 19 %"}, {"4930", "Bürobedarf"}, {"8401", "Erlöse 19 %"}};
    OldGTChoices income = choicesOf(2, true, 1);
    income.accountTitle = q("Erlöse 19 %");
    income.categoryTitle = q("Handwerk");
    const OldGTOutcome in = oldGTEntries(file({invoice("RE-1", 119.0)}), income, contextWith(chart));
    ASSERT_FALSE(in.refusal) << in.refusal->message.toStdString();
    ASSERT_EQ(in.entries.size(), 1);
    const Record& e = *in.entries[0];
    EXPECT_EQ(e.value(q("amount")), Value::real(119.0)); // as the file holds it
    EXPECT_EQ(e.intValue(q("kind")), 2);
    EXPECT_NEAR(e.floatValue(q("taxFee")), 19.0f, 1e-4);
    EXPECT_NEAR(e.floatValue(q("taxFeePay")), 19.0f, 1e-4);
    EXPECT_EQ(e.floatValue(q("taxFeeGet")), 0.0f);
    EXPECT_NEAR(e.floatValue(q("incomeWithout")), 100.0f, 1e-4);
    EXPECT_NEAR(e.floatValue(q("finalAmountWithout")), 100.0f, 1e-4);
    EXPECT_EQ(e.floatValue(q("incomeWith")), 119.0f);
    EXPECT_EQ(e.floatValue(q("taxPerecent")), 19.0f);
    EXPECT_EQ(e.intValue(q("taxTag")), 1);
    EXPECT_TRUE(e.flag(q("taxBool")));
    EXPECT_EQ(e.value(q("image")).imageName(), q("miniItemGreenTax"));
    EXPECT_EQ(e.text(q("account")), q("Erlöse 19 %"));
    EXPECT_EQ(e.text(q("accountNumber")), q("8400")); // the first of two with the title
    EXPECT_EQ(e.text(q("group")), q("Handwerk"));
    EXPECT_EQ(e.text(q("number")), q("RE-1"));
    EXPECT_EQ(e.text(q("filePath")), q("/home/anna/Rechnungen/RE-1.pdf")); // linked where it lies, no file needed
    EXPECT_EQ(e.text(q("fileTitle")), q("GT Rechnung"));
    EXPECT_TRUE(e.flag(q("fileBool")));
    EXPECT_EQ(e.value(q("date")).toDate(), kDue);
    EXPECT_FALSE(chart.accounts.hasFilterPredicate());

    const OldGTOutcome out = oldGTEntries(file({invoice("RE-2", 119.0)}), choicesOf(1, false, 2), contextWith(chart));
    ASSERT_EQ(out.entries.size(), 1);
    const Record& x = *out.entries[0];
    EXPECT_EQ(x.intValue(q("taxTag")), 0);
    EXPECT_EQ(x.floatValue(q("taxPerecent")), 0.0f);
    EXPECT_EQ(x.floatValue(q("taxFee")), 0.0f);
    for (const char* key : {"expenseWith", "expenseWithout", "finalAmount", "finalAmountWith", "finalAmountWithout"})
        EXPECT_EQ(x.floatValue(q(key)), -119.0f) << key;
    EXPECT_EQ(x.floatValue(q("incomeWith")), 0.0f);
    EXPECT_EQ(x.value(q("image")).imageName(), q("miniItemRed"));
    EXPECT_TRUE(x.text(q("account")).isEmpty()); // no account chosen

    // Tags 4 and 5 and tags without a rate: VAT at rate 0.
    const OldGTOutcome exempt = oldGTEntries(file({invoice("RE-3", 100.0)}), choicesOf(2, true, 4), contextWith(chart));
    ASSERT_EQ(exempt.entries.size(), 1);
    EXPECT_EQ(exempt.entries[0]->floatValue(q("taxFee")), 0.0f);
    EXPECT_EQ(exempt.entries[0]->floatValue(q("incomeWithout")), 100.0f);
    EXPECT_EQ(exempt.entries[0]->intValue(q("taxTag")), 4);
}

TEST(OldGTEntries, TheDateChoiceTakesDueSentOrPaid)
{
    const Chart chart{};
    const struct { int tag; Date expected; } cases[] = {{0, kDue}, {1, kSent}, {2, kPaid}, {7, kPaid}};
    for (const auto& c : cases) {
        const OldGTOutcome o = oldGTEntries(file({invoice("RE-1", 10.0)}), choicesOf(1, false, 0, c.tag), contextWith(chart));
        ASSERT_EQ(o.entries.size(), 1) << c.tag;
        EXPECT_EQ(o.entries[0]->value(q("date")).toDate(), c.expected) << c.tag;
    }
}

TEST(OldGTEntries, TitlesJoinTheAddressLinesAndAreCutOnWholeCharacters)
{
    const QString s40 = QString(40 - 9, QLatin1Char('x')); // with "Rechnung " 40 characters
    const struct { QString address; QString title; } cases[] = {
        {q("Meier GmbH\nHauptstr. 1\n12345 Berlin"), q("Rechnung Meier GmbH Hauptstr. 1 12345 Berlin").left(40)},
        {q("A\nB\nC"), q("Rechnung A B C")},
        {q("A\r\nB"), q("Rechnung A  B")},
        {q("A\rB\u0085C\u2028D\u2029E\u000bF\u000cG"), q("Rechnung A B C D E F G")},
        {QString(), q("Rechnung")},
        {s40 + q("a"), q("Rechnung ") + s40 + q("a")}, // 41 stay whole
        {s40 + q("ab"), q("Rechnung ") + s40},         // 42 keep 40
        {s40.left(30) + q("e\u0301bc"), q("Rechnung ") + s40.left(30) + q("e\u0301")}, // an accent stays with its letter
        {s40.left(30) + q("😀bc"), q("Rechnung ") + s40.left(30) + q("😀")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oldGTEntryTitle(c.address), c.title) << c.address.toStdString();

    const Chart chart{};
    Dict noRecipient = invoice("RE-1", 10.0);
    noRecipient.remove(q("recipient"));
    const OldGTOutcome o = oldGTEntries(file({invoice("RE-0", 5.0, "A\nB"), noRecipient}), choicesOf(1, false, 0), contextWith(chart));
    ASSERT_EQ(o.entries.size(), 2);
    EXPECT_EQ(o.entries[0]->text(q("title")), q("Rechnung A B"));
    EXPECT_EQ(o.entries[1]->text(q("title")), q("Rechnung"));
}

TEST(OldGTEntries, AnInvoiceWithoutNameOrPdfStillImports)
{
    const Chart chart{};
    Dict noName = invoice("RE-1", 10.0);
    noName.remove(q("name"));
    Dict noPdf = invoice("RE-2", 20.0);
    noPdf.remove(q("PDFPath"));
    const OldGTOutcome o = oldGTEntries(file({noName, noPdf}), choicesOf(2, false, 0), contextWith(chart));
    ASSERT_EQ(o.entries.size(), 2);
    EXPECT_TRUE(o.entries[0]->text(q("number")).isEmpty());
    EXPECT_TRUE(o.entries[0]->flag(q("fileBool")));
    EXPECT_EQ(o.entries[1]->text(q("number")), q("RE-2"));
    EXPECT_FALSE(o.entries[1]->flag(q("fileBool")));
    EXPECT_TRUE(o.entries[1]->text(q("filePath")).isEmpty());
    EXPECT_TRUE(o.entries[1]->text(q("fileTitle")).isEmpty());
}

TEST(OldGTEntries, AFaultAnywhereRefusesTheWholeFileNamingTheInvoice)
{
    const Chart chart{{"8400", "Erlöse"}};
    auto without = [](const char* key) {
        Dict d = invoice("RE-2", 50.0);
        d.remove(q(key));
        return d;
    };
    auto with = [](const char* key, Value v) {
        Dict d = invoice("RE-2", 50.0);
        d.set(q(key), std::move(v));
        return d;
    };
    Dict unnamed = without("name");
    unnamed.remove(q("gross"));
    const struct {
        const char* what;
        Dict second;
        const char* message;
    } cases[] = {
        {"no gross", without("gross"), "The invoice “RE-2” has no gross amount. Nothing was imported."},
        {"no gross nor name", unnamed, "The invoice no. 2 has no gross amount. Nothing was imported."},
        {"no due date", without("dateDue"), "The invoice “RE-2” has no due date. Nothing was imported."},
        {"gross as text", with("gross", Value::string(q("50,00"))),
         "The invoice “RE-2” holds a value of the wrong kind under “gross”. Nothing was imported."},
        {"gross as flag", with("gross", Value::boolean(true)),
         "The invoice “RE-2” holds a value of the wrong kind under “gross”. Nothing was imported."},
        {"gross not finite", with("gross", Value::real(std::numeric_limits<double>::quiet_NaN())),
         "The gross amount of the invoice “RE-2” is not a usable amount. Nothing was imported."},
        {"gross absurd", with("gross", Value::real(-2e9)),
         "The gross amount of the invoice “RE-2” is not a usable amount. Nothing was imported."},
        {"date as text", with("dateDue", Value::string(q("2016-03-01"))),
         "The invoice “RE-2” holds a value of the wrong kind under “dateDue”. Nothing was imported."},
        {"name as number", with("name", Value::int32(2)),
         "The invoice no. 2 holds a value of the wrong kind under “name”. Nothing was imported."},
        {"pdf as number", with("PDFPath", Value::int32(2)),
         "The invoice “RE-2” holds a value of the wrong kind under “PDFPath”. Nothing was imported."},
        {"recipient as text", with("recipient", Value::string(q("Meier"))),
         "The invoice “RE-2” holds a value of the wrong kind under “recipient”. Nothing was imported."},
        {"address as list", with("recipient", Value::dict(Dict{{q("formattedAddress"), Value::array({})}})),
         "The invoice “RE-2” holds a value of the wrong kind under “formattedAddress”. Nothing was imported."},
    };
    for (const auto& c : cases) {
        const OldGTOutcome o = oldGTEntries(file({invoice("RE-1", 119.0), c.second}), choicesOf(2, true, 1), contextWith(chart));
        ASSERT_TRUE(o.refusal) << c.what;
        EXPECT_FALSE(o.refusal->ofChoice) << c.what;
        EXPECT_EQ(o.refusal->message, q(c.message)) << c.what;
        EXPECT_TRUE(o.entries.isEmpty()) << c.what;
    }
}

TEST(OldGTEntries, FilesAndChoicesTheImportCannotUse)
{
    const QString fileError = q("The selected file is either empty, not formatted correctly, or corrupted.");
    const Chart chart{{"8400", "Erlöse"}};
    const struct {
        const char* what;
        Result<Value> root;
    } files[] = {
        {"unreadable", Result<Value>::failure(q("cut short"))},
        {"a dictionary", Value::dict(invoice("RE-1", 1.0))},
        {"empty", Value::array({})},
        {"a text among the invoices", Value::array({Value::dict(invoice("RE-1", 1.0)), Value::string(q("x"))})},
    };
    for (const auto& f : files) {
        const OldGTOutcome o = oldGTEntries(f.root, choicesOf(2, false, 0), contextWith(chart));
        ASSERT_TRUE(o.refusal) << f.what;
        EXPECT_EQ(o.refusal->message, fileError) << f.what;
        EXPECT_TRUE(o.entries.isEmpty());
    }

    // Kind never chosen, or neither expense nor income: refused before the file counts.
    for (int kind : {0, 3}) {
        const OldGTOutcome o = oldGTEntries(file({invoice("RE-1", 1.0)}), choicesOf(kind, false, 0), contextWith(chart));
        ASSERT_TRUE(o.refusal);
        EXPECT_TRUE(o.refusal->ofChoice);
        EXPECT_EQ(o.refusal->message, q("Please choose whether the invoices are imported as expenses or as income."));
    }

    // An account the chart lacks is refused; with an empty chart entries come without account.
    OldGTChoices unknown = choicesOf(2, false, 0);
    unknown.accountTitle = q("Erlöse 7 %");
    const OldGTOutcome refused = oldGTEntries(file({invoice("RE-1", 1.0)}), unknown, contextWith(chart));
    ASSERT_TRUE(refused.refusal);
    EXPECT_TRUE(refused.refusal->ofChoice);
    EXPECT_EQ(refused.refusal->message, q("The chart of accounts has no account titled “Erlöse 7 %”. Nothing was imported."));
    const Chart empty{};
    const OldGTOutcome accepted = oldGTEntries(file({invoice("RE-1", 1.0)}), unknown, contextWith(empty));
    ASSERT_EQ(accepted.entries.size(), 1);
    EXPECT_TRUE(accepted.entries[0]->text(q("account")).isEmpty());
}

// Reading a Bill file: the checks, the entries of an invoice's lines, their
// VAT from the applied flags, and the invoice dates.
#include "import/billfile.h"
#include "platform/bplist.h"
#include "platform/plist.h"

#include <gtest/gtest.h>

#include <QFile>

#include <limits>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// The configured rates in percent, while the invoices hold fractions such as 0.19. The expected
// taxTag is the place in this list counted from 1, so 7 % has tag 2, and 0 stands for no VAT.
const std::array<float, 3> kRates{19.0f, 7.0f, 5.0f};

// One invoice line with its gross amount. All three flags are written, and flag picks the one that
// is true; with 0 none applies, which is different from a line without flags.
Value line(const char* title, double amount, int flag = 0)
{
    Dict d;
    d.set(k("title"), Value::string(k(title)));
    d.set(k("amount"), Value::real(amount));
    for (int n = 1; n <= 3; ++n)
        d.set(k("isTax%1Applied").arg(n), Value::boolean(n == flag));
    return Value::dict(d);
}

// A paid invoice (status 3) with an address of two lines and no dates. Tests that need other rates
// pass them as fractions, and the date test adds its own dates.
Dict invoice(const Array& lines, double t1 = 0.19, double t2 = 0.07, double t3 = 0.05)
{
    Dict d;
    d.set(k("title"), Value::string(k("Muster GmbH")));
    d.set(k("address"), Value::string(k("Hauptstr. 1\n12345 Berlin")));
    d.set(k("number"), Value::string(k("B-7")));
    d.set(k("tax1Percent"), Value::real(t1));
    d.set(k("tax2Percent"), Value::real(t2));
    d.set(k("tax3Percent"), Value::real(t3));
    d.set(k("status"), Value::int32(3));
    d.set(k("items"), Value::array(lines));
    return d;
}

// A refusal comes back as an empty list, just like an invoice without lines. Tests that care about
// the difference or the message call billInvoiceEntries themselves.
RecordList entriesOf(const Dict& inv, const QString& account = QString())
{
    auto r = billInvoiceEntries(inv, 0, kRates, [] { return Record::create(RecordType::Item); }, account, QString(),
                                k("R.brevobill"), nullptr);
    return r ? *r : RecordList{};
}

class BillFileTest : public ImportFixture {
protected:
    // Each call truncates and rewrites the same file, so a shorter one keeps no tail of the one
    // before. The QFile is closed when the function returns, so the bytes are on disk before the
    // caller reads them. If the file cannot be opened, the empty path makes the reading fail.
    QString write(const QByteArray& bytes)
    {
        const QString path = testsupport::home() + k("/Rechnungen.brevobill");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(BillFileTest, EveryLineBecomesAnIncomeEntryOfTheInvoice)
{
    const Dict inv = invoice({line("Beratung", 119, 1), line("Bücher", 107, 2), line("Porto", 2.5)});
    // Both property list encodings must pass the checks and give one invoice. The entries further
    // down are made from the dictionary itself, so they do not depend on the encoding.
    for (bool binary : {false, true}) {
        const auto read = readBillFile(write(binary ? writeBinaryPlist(Value::array({Value::dict(inv)}))
                                                    : writeXmlPlist(Value::array({Value::dict(inv)}))),
                                       nullptr);
        ASSERT_TRUE(read) << read.error().toStdString();
        ASSERT_EQ(read->size(), 1);
    }
    const RecordList e = entriesOf(inv, k("Erlöse"));
    ASSERT_EQ(e.size(), 3);
    for (const RecordPtr& r : e) {
        EXPECT_EQ(r->text(k("number")), k("B-7"));
        EXPECT_EQ(r->intValue(k("kind")), 2);
        EXPECT_EQ(r->text(k("account")), k("Erlöse"));
        EXPECT_EQ(r->value(k("misc6")).toDict().value(k("title")).toString(), k("Muster GmbH"));
        // A missing group and an empty one both count as no category, because none was asked for.
        EXPECT_FALSE(r->properties().contains(k("group")) && !r->text(k("group")).isEmpty());
    }
    // The title joins the invoice's title, the first line of its address and the line's own title.
    // The town in the second address line is dropped.
    EXPECT_EQ(e[0]->text(k("title")), k("Muster GmbH | Hauptstr. 1 | Beratung"));
    EXPECT_EQ(e[0]->intValue(k("taxTag")), 1);
    EXPECT_EQ(e[0]->floatValue(k("taxPerecent")), 19.0f);
    EXPECT_TRUE(e[0]->flag(k("taxBool")));
    EXPECT_EQ(e[0]->floatValue(k("amount")), 119.0f);
    EXPECT_EQ(e[1]->intValue(k("taxTag")), 2);
    EXPECT_FALSE(e[2]->flag(k("taxBool")));
    EXPECT_EQ(e[2]->intValue(k("taxTag")), 0);

    // No address, an empty address, or one of a single line.
    for (const auto& [address, middle] : {std::pair<const char*, const char*>{nullptr, ""}, {"", ""},
                                          {"Postfach 3\r\nBerlin", "Postfach 3"}}) {
        // The separators stay even when the middle part is empty, giving "Muster GmbH |  |
        // Beratung". The address with \r\n shows that no carriage return is left at the end of its
        // first line.
        Dict d = invoice({line("Beratung", 1)});
        if (address)
            d.set(k("address"), Value::string(k(address)));
        else
            d.remove(k("address"));
        EXPECT_EQ(entriesOf(d).front()->text(k("title")), k("Muster GmbH | %1 | Beratung").arg(k(middle)));
    }
    // No lines, no entry; a line without amount has none.
    EXPECT_TRUE(entriesOf(invoice({})).isEmpty());
    Dict noAmount = line("Frei", 0).toDict();
    noAmount.remove(k("amount"));
    // The property has to be absent rather than 0, so that an unknown amount can be told from a
    // line that costs nothing.
    EXPECT_FALSE(entriesOf(invoice({Value::dict(noAmount)})).front()->properties().contains(k("amount")));
}

TEST_F(BillFileTest, AnAppliedRateMatchesAnyConfiguredRateOrStopsTheImport)
{
    // Rates are matched by value and not by slot: tax1 at 0.07 is 7 %, which is second in kRates,
    // so the tag is 2. Only the applied rate counts. An unknown 16 % in tax2 does no harm while
    // flag 1 is set, and without a flag it is not looked at. An applied rate of 0 means no VAT.
    const struct {
        const char* what;
        Dict inv;
        std::optional<int> tag; // nothing: refused
    } cases[] = {
        {"tax1 0.19 flag 1", invoice({line("a", 119, 1)}), 1},
        {"tax2 0.07 flag 2", invoice({line("a", 107, 2)}), 2},
        {"tax1 0.07 flag 1", invoice({line("a", 107, 1)}, 0.07), 2},
        {"tax3 0.05 flag 3", invoice({line("a", 105, 3)}), 3},
        {"tax1 0.16 flag 1", invoice({line("a", 116, 1)}, 0.16), std::nullopt},
        {"tax2 0.16 flag 1", invoice({line("a", 116, 1)}, 0.19, 0.16), 1},
        {"rate 0 flag 1", invoice({line("a", 100, 1)}, 0.0), 0},
        {"no flag", invoice({line("a", 100)}, 0.16), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = billInvoiceEntries(c.inv, 4, kRates, [] { return Record::create(RecordType::Item); }, QString(),
                                    QString(), k("R.brevobill"), nullptr);
        if (!c.tag) {
            ASSERT_FALSE(r);
            EXPECT_TRUE(r.error().contains(k("B-7"))) << r.error().toStdString();
            // The message must lead the user to the spot: the invoice number, the line counted
            // from 1 and the rate that fits none of the configured ones.
            EXPECT_TRUE(r.error().contains(k("Line 1"))) << r.error().toStdString();
            EXPECT_TRUE(r.error().contains(k("16"))) << r.error().toStdString();
            continue;
        }
        ASSERT_TRUE(r) << r.error().toStdString();
        EXPECT_EQ(r->front()->intValue(k("taxTag")), *c.tag);
        EXPECT_EQ(r->front()->flag(k("taxBool")), *c.tag != 0);
    }
    // Two applied flags of different rates stop; of the same rate they agree.
    Dict both = line("a", 1, 1).toDict();
    // Flags 1 and 2 are now both set. At 19 % and 7 % they contradict each other and are refused;
    // with 7 % in both slots they name one rate, tag 2.
    both.set(k("isTax2Applied"), Value::boolean(true));
    EXPECT_FALSE(billLineVat(invoice({}), both, kRates));
    EXPECT_EQ(billLineVat(invoice({}, 0.07, 0.07), both, kRates)->taxTag, 2);
    // Rates that single precision does not hit exactly still match.
    EXPECT_EQ(billLineVat(invoice({}, 0.15), line("a", 1, 1).toDict(), {15.0f, 7.0f, 5.0f})->taxTag, 1);
    // 2.6 as a float is about 2.5999999, so an exact comparison with 0.026 * 100 in double would
    // fail. The match has to allow for a small difference.
    EXPECT_EQ(billLineVat(invoice({}, 0.026), line("a", 1, 1).toDict(), {8.1f, 2.6f, 3.8f})->taxTag, 2);
}

TEST_F(BillFileTest, BadFilesAreNamedByInvoiceAndLine)
{
    // Puts the broken invoice behind a good one, so the reader has to go past the first and cannot
    // stop at it.
    auto with = [](const char* k1, Value v) {
        Dict d = invoice({line("a", 1, 1)});
        d.set(k(k1), v);
        return writeXmlPlist(Value::array({Value::dict(invoice({})), Value::dict(d)}));
    };
    auto withLine = [](const char* k1, Value v) {
        Dict l = line("a", 1, 1).toDict();
        if (v.isNull())
            l.remove(k(k1));
        else
            l.set(k(k1), v);
        return writeXmlPlist(Value::array({Value::dict(invoice({line("b", 2), Value::dict(l)}))}));
    };
    // The field says holds a piece the message must contain. Texts that look like numbers, such as
    // "3" or "0.19", are refused and not converted. The truncated file loses its end, where a
    // binary property list keeps the table of its objects. 5e12 is finite but still too large for
    // an amount.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"root a dictionary", writeXmlPlist(Value::dict(invoice({}))), "no list"},
        {"truncated", writeBinaryPlist(Value::array({Value::dict(invoice({line("a", 1)}))})).left(60), "cannot be read"},
        {"text", QByteArray("Rechnung B-7"), "cannot be read"},
        {"invoice a number", writeXmlPlist(Value::array({Value::dict(invoice({})), Value::int32(3)})), "#2"},
        {"items a text", with("items", Value::string(k("x"))), "items"},
        {"paid a text", with("paid", Value::string(k("2014-01-01"))), "paid"},
        {"rate a text", with("tax1Percent", Value::string(k("0.19"))), "tax1Percent"},
        {"status a text", with("status", Value::string(k("3"))), "status"},
        {"title a number", with("title", Value::int32(3)), "title"},
        {"line a text", writeXmlPlist(Value::array({Value::dict(invoice({line("a", 1), Value::string(k("x"))}))})),
         "Line 2"},
        {"amount a text", withLine("amount", Value::string(k("119"))), "Line 2"},
        {"amount not finite", withLine("amount", Value::real(std::numeric_limits<double>::quiet_NaN())), "Line 2"},
        {"amount absurd", withLine("amount", Value::real(5e12)), "Line 2"},
        {"flag a text", withLine("isTax1Applied", Value::string(k("YES"))), "isTax1Applied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The faults have to be found while the file is read, before billInvoiceEntries makes a
        // single entry. The message also names the file.
        const auto r = readBillFile(write(c.bytes), nullptr);
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().contains(k("Rechnungen.brevobill"))) << r.error().toStdString();
        EXPECT_TRUE(r.error().contains(k(c.says))) << r.error().toStdString();
    }
    EXPECT_FALSE(readBillFile(testsupport::home() + k("/gone.brevobill"), nullptr));
}

TEST_F(BillFileTest, DatesComeFromTheInvoiceOfTheChoice)
{
    const Date due{100.0}, paid{200.0}, sent{300.0};
    Dict a = invoice({line("a", 1)});
    a.set(k("due"), Value::date(due));
    a.set(k("paid"), Value::date(paid));
    a.set(k("sent"), Value::date(sent));
    // b starts with all of a's dates and loses sent. It keeps its paid date but has status 2, so
    // the refusal of choice 2 below shows that the status decides and not the date alone.
    Dict b = a;
    b.set(k("status"), Value::int32(2));
    b.remove(k("sent"));
    RecordList e = entriesOf(a) + entriesOf(b);
    // The choices are 1 for due, 2 for paid and 3 for sent. The result is the index of the first
    // entry whose invoice cannot give that date, here 1 for b, or -1 if there is none. Choice 0
    // asks for no date, so nothing can be missing.
    EXPECT_EQ(firstEntryWithoutBillDate(e, 1), -1);
    EXPECT_EQ(firstEntryWithoutBillDate(e, 2), 1) << "not paid";
    EXPECT_EQ(firstEntryWithoutBillDate(e, 3), 1) << "never sent";
    EXPECT_EQ(firstEntryWithoutBillDate(e, 0), -1);
    applyBillDate(e, 1);
    EXPECT_EQ(e[0]->value(k("date")).toDate(), due);
    EXPECT_EQ(e[1]->value(k("date")).toDate(), due);
    // The new list holds the same record as e[0], so the change shows through e. The other entry
    // is left out because its invoice has no sent date.
    applyBillDate(RecordList{e[0]}, 3);
    EXPECT_EQ(e[0]->value(k("date")).toDate(), sent);
}

// The amount and VAT step of the GrandTotal and Bill imports to the last bit,
// at amounts where the order and the precision of the single-precision steps
// show (support/pinnedvat.h): each invoice's VAT, net and gross as the entry
// arithmetic's steps give them, whichever way the entries come in.
#include "import/billimport.h"
#include "import/grandtotalproimport.h"
#include "import/importcontroller.h"
#include "platform/plist.h"

#include <gtest/gtest.h>

#include <QFile>

#include "importfixture.h"
#include "support/pinnedvat.h"

using namespace selvano;
using namespace importtest;
using namespace pinnedvat;

namespace {

class PinnedVatImport : public ImportFixture {
protected:
    // The configured rate that `rate` is, as the fixture's 19, 7 and 5 percent
    // with the third one set to 16 for the cases at 16 percent; its tag.
    int configure(float rate)
    {
        settings.setInteger(k("prefs3Rate"), rate == 16.0f ? 16 : 5);
        return rate == 19.0f ? 1 : rate == 7.0f ? 2 : 3;
    }

    void handOver(const char* name, const Array& invoices)
    {
        const QString path = testsupport::home() + QLatin1Char('/') + k(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(writeXmlPlist(Value::array(invoices)));
        f.close();
        settings.setString(k("importFilePath"), path);
    }

    void clearTab()
    {
        tab->mutableRecords(k("items")).clear();
        ctl.itemsController->contentDidChange();
    }

    // Every entry of the tab is an income of one case of `cases`, found by its gross amount.
    void expectIncomes(const std::vector<const EntryCase*>& cases, int tag)
    {
        ASSERT_EQ(entries().size(), qsizetype(cases.size()));
        for (const EntryCase* c : cases) {
            SCOPED_TRACE(c->amount);
            RecordPtr found;
            for (const RecordPtr& e : entries())
                if (bitsOf(e->floatValue(k("incomeWith"))) == c->gross)
                    found = e;
            ASSERT_TRUE(found);
            const Record& e = *found;
            EXPECT_EQ(e.intValue(k("taxTag")), tag);
            EXPECT_TRUE(hasBits(bitsOf(c->rate), e.floatValue(k("taxPerecent"))));
            EXPECT_TRUE(hasBits(c->gross, e.floatValue(k("amount"))));
            EXPECT_TRUE(hasBits(c->gross, e.floatValue(k("finalAmount"))));
            EXPECT_TRUE(hasBits(c->gross, e.floatValue(k("finalAmountWith"))));
            EXPECT_TRUE(hasBits(c->vat, e.floatValue(k("taxFee"))));
            EXPECT_TRUE(hasBits(c->vat, e.floatValue(k("taxFeePay"))));
            EXPECT_TRUE(hasBits(0u, e.floatValue(k("taxFeeGet"))));
            EXPECT_TRUE(hasBits(c->netIncome, e.floatValue(k("incomeWithout"))));
            EXPECT_TRUE(hasBits(c->netIncome, e.floatValue(k("finalAmountWithout"))));
        }
    }

    // The cases at one rate.
    static std::vector<const EntryCase*> casesAt(float rate)
    {
        std::vector<const EntryCase*> out;
        for (const EntryCase& c : kEntryCases)
            if (c.rate == rate)
                out.push_back(&c);
        return out;
    }

    static constexpr float kRates[] = {19.0f, 7.0f, 16.0f, 5.0f};
};

} // namespace

TEST_F(PinnedVatImport, GrandTotalInvoicesAndLines)
{
    for (float rate : kRates) {
        const int tag = configure(rate);
        const auto cases = casesAt(rate);
        Array invoices;
        int n = 0;
        for (const EntryCase* c : cases) {
            ++n;
            const double amount = QString::fromLatin1(c->amount).toDouble();
            const Dict line{{k("name"), Value::string(k("Beratung"))},
                            {k("cost"), Value::real(amount)},
                            {k("uid"), Value::string(k("L-%1").arg(n))},
                            {k("taxPercentage"), Value::real(double(c->rate))}};
            invoices.append(Value::dict(Dict{{k("name"), Value::string(k("R-%1").arg(n))},
                                             {k("uid"), Value::string(k("I-%1").arg(n))},
                                             {k("clientName"), Value::string(k("Muster GmbH"))},
                                             {k("gross"), Value::real(amount)},
                                             {k("items"), Value::array({Value::dict(line)})}}));
        }
        for (int mode : {kAlertDefault, kAlertAlternate}) {
            SCOPED_TRACE(::testing::Message() << rate << " %, " << (mode == kAlertDefault ? "invoices" : "lines"));
            clearTab();
            handOver("Rechnungen.brevo", invoices);
            alerts.queueAnswer(mode);
            imports->gtImportButtonaction();
            imports->grandTotal().doTheProImport();
            expectIncomes(cases, tag);
        }
    }
}

TEST_F(PinnedVatImport, BillLines)
{
    for (float rate : kRates) {
        SCOPED_TRACE(::testing::Message() << rate << " %");
        const int tag = configure(rate);
        const auto cases = casesAt(rate);
        Array lines;
        for (const EntryCase* c : cases) {
            Dict line{{k("title"), Value::string(k("Beratung"))},
                      {k("amount"), Value::real(QString::fromLatin1(c->amount).toDouble())}};
            for (int n = 1; n <= 3; ++n)
                line.set(k("isTax%1Applied").arg(n), Value::boolean(n == tag));
            lines.append(Value::dict(line));
        }
        const Dict invoice{{k("title"), Value::string(k("Muster GmbH"))},
                           {k("address"), Value::string(k("Hauptstr. 1"))},
                           {k("number"), Value::string(k("B-1"))},
                           {k("tax1Percent"), Value::real(0.19)},
                           {k("tax2Percent"), Value::real(0.07)},
                           {k("tax3Percent"), Value::real(rate == 16.0f ? 0.16 : 0.05)},
                           {k("status"), Value::int32(3)},
                           {k("items"), Value::array(lines)}};
        clearTab();
        handOver("Rechnungen.brevobill", {Value::dict(invoice)});
        imports->createBillDicsAction();
        ASSERT_EQ(imports->openSheet(), ImportController::kBillImportSheet);
        ASSERT_TRUE(imports->bill().doTheBillImport());
        expectIncomes(cases, tag);
    }
}

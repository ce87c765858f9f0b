// The preview list the GrandTotal and Bill imports share, and the steps they
// run over it: account and category for every row, the account lookup, the
// amount and VAT keys, the delayed reset of the date choices.
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// Rows are put into the preview list by hand, without reading a file, so each shared step can be
// tried on exactly the values a test needs.
class ImportPreviewTest : public ImportFixture {
protected:
    // Without an amount the key is removed, so the row has none whatever a new entry starts with.
    // The rate and the tax tag are set when VAT is asked for and otherwise stay as the new entry
    // has them. The returned record is the row itself, which lets a test change it after it was
    // added.
    RecordPtr preview(const char* number, const Value& amount = Value(), bool withVat = false, float rate = 0)
    {
        RecordPtr e = imports->newEntry();
        e->setValue(k("number"), Value::string(k(number)));
        e->setValue(k("kind"), Value::int32(2));
        if (!amount.isNull())
            e->setValue(k("amount"), amount);
        else
            e->properties().remove(k("amount"));
        e->setValue(k("taxBool"), Value::boolean(withVat));
        if (withVat) {
            e->setValue(k("taxPerecent"), Value::float32(rate));
            e->setValue(k("taxTag"), Value::int32(1));
        }
        imports->preview().importArrayController()->addObject(e);
        return e;
    }
    const RecordList& rows() const { return imports->preview().importArrayController()->arrangedObjects(); }
    // Replaces the whole chart and then tells the controller, which would not otherwise hear of a
    // change made directly in the client's records.
    void setChart(const RecordList& accounts)
    {
        client->mutableRecords(k("accounts")) = accounts;
        ctl.accountController->contentDidChange();
    }
};

RecordPtr account(const char* number, const char* title)
{
    auto a = Record::create(RecordType::Account);
    a->setValue(k("number"), Value::string(k(number)));
    a->setValue(k("title"), Value::string(k(title)));
    return a;
}

} // namespace

TEST_F(ImportPreviewTest, TheListIsItsOwnAndShowsNumbersAsTexts)
{
    ArrayController* list = imports->preview().importArrayController();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->objectName(), k("importArrayController"));
    preview("9");
    preview("10");
    preview("B-2");
    list->rearrangeObjects();
    QStringList numbers;
    for (const RecordPtr& e : rows())
        numbers << e->text(k("number"));
    // Compared as texts, "10" comes before "9" because "1" sorts before "9", and digits come
    // before the letter B. As numbers, 9 would have been first.
    EXPECT_EQ(numbers, (QStringList{k("10"), k("9"), k("B-2")}));
    // Nothing reached the tab.
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ImportPreviewTest, AccountAndCategoryGoIntoEveryRowAndNoChoiceRemovesThem)
{
    preview("1");
    preview("2");
    settings.set(settingkeys::billImportAccount, k("Erlöse 19 %"));
    settings.set(settingkeys::billImportCategory, k("Beratung"));
    imports->preview().applyBillAccountAll();
    imports->preview().applyBillCategoryAll();
    for (const RecordPtr& e : rows()) {
        EXPECT_EQ(e->text(k("account")), k("Erlöse 19 %"));
        EXPECT_EQ(e->text(k("group")), k("Beratung"));
    }
    // No choice comes in two forms, a removed setting and an empty text. Both take the key out of
    // the rows instead of leaving an empty or an old value behind.
    settings.remove(settingkeys::billImportAccount);
    settings.set(settingkeys::billImportCategory, QString());
    imports->preview().applyBillAccountAll();
    imports->preview().applyBillCategoryAll();
    for (const RecordPtr& e : rows()) {
        EXPECT_FALSE(e->properties().contains(k("account")));
        EXPECT_FALSE(e->properties().contains(k("group")));
    }
}

TEST_F(ImportPreviewTest, TheAccountStepTakesTheFirstTitleAndRefusesOneTheChartLacks)
{
    RecordPtr a = preview("1");
    RecordPtr b = preview("2");
    RecordPtr none = preview("3");
    a->setValue(k("account"), Value::string(k("Erlöse")));
    b->setValue(k("account"), Value::string(k("Erlöse")));
    // A row without an account is not an error: the step passes over it and gives it neither a
    // title nor a number.
    none->properties().remove(k("account"));

    // An empty chart: the texts stay, without a number.
    EXPECT_TRUE(imports->preview().getAccountNumberForBillImport());
    EXPECT_EQ(a->text(k("account")), k("Erlöse"));
    EXPECT_EQ(a->text(k("accountNumber")), QString());
    EXPECT_EQ(alerts.count(), 0);

    // 8400 and 8300 share the title and the first one wins. The lower-case one does not count as a
    // match.
    setChart({account("8400", "Erlöse"), account("8300", "Erlöse"), account("8000", "erlöse")});
    EXPECT_TRUE(imports->preview().getAccountNumberForBillImport());
    EXPECT_EQ(a->text(k("accountNumber")), k("8400"));
    EXPECT_EQ(b->text(k("accountNumber")), k("8400"));
    EXPECT_FALSE(none->properties().contains(k("account")));
    EXPECT_EQ(none->text(k("accountNumber")), QString());

    // A title the chart lacks (a letter's case is enough): refused by name, nothing changed.
    b->setValue(k("account"), Value::string(k("ERLÖSE")));
    // The numbers from the previous run are emptied so that a new write would show. Row a has a
    // good title and stands before b, yet it must stay without a number: the titles are checked
    // before anything is written.
    b->setValue(k("accountNumber"), Value::string(QString()));
    a->setValue(k("accountNumber"), Value::string(QString()));
    EXPECT_FALSE(imports->preview().getAccountNumberForBillImport());
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«Error!»"));
    EXPECT_TRUE(alerts.last().message.contains(k("ERLÖSE"))) << alerts.last().message.toStdString();
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
    EXPECT_EQ(a->text(k("accountNumber")), QString());
    // The failed lookup leaves no filter behind and all 3 accounts in view.
    EXPECT_FALSE(ctl.accountController->hasFilterPredicate());
    EXPECT_EQ(ctl.accountController->arrangedCount(), 3);
}

TEST_F(ImportPreviewTest, TheAmountStepMakesIncomesWithTheirVat)
{
    // The amount is gross and the VAT is taken out of it: 119 / 1.19 = 100 net and 19 VAT, and 107
    // / 1.07 = 100 net and 7 VAT. A credit note keeps its sign throughout: -238 / 1.19 = -200,
    // with -38 VAT. The amount may be a real, an integer or a text, and none at all counts as 0.
    const struct {
        Value amount;
        bool withVat;
        float rate;
        float vat, net;
        const char* image;
    } cases[] = {
        {Value::real(119), true, 19, 19, 100, "miniItemGreenTax"},
        {Value::real(-238), true, 19, -38, -200, "miniItemGreenTax"}, // a credit note
        {Value::string(k("107")), true, 7, 7, 100, "miniItemGreenTax"},
        {Value::int32(50), false, 0, 0, 50, "miniItemGreen"},
        {Value(), false, 0, 0, 0, "miniItemGreen"}, // no amount
    };
    // Rows without VAT start with the tax tag 3, so the 0 expected afterwards must have been
    // written by the step and cannot be a leftover.
    for (const auto& c : cases)
        preview("1", c.amount, c.withVat, c.rate)->setValue(k("taxTag"), Value::int32(c.withVat ? 1 : 3));
    imports->preview().doTheMathForBillImport();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        // Read from the unsorted content, which keeps the order of adding. All rows have the
        // number "1", so their place in the sorted list would not identify a case.
        const Record& e = *imports->preview().importArrayController()->content()->at(i);
        const float gross = c.amount.toFloat();
        SCOPED_TRACE(i);
        EXPECT_NEAR(e.floatValue(k("taxFee")), c.vat, 1e-4);
        EXPECT_NEAR(e.floatValue(k("taxFeePay")), c.vat, 1e-4);
        EXPECT_EQ(e.floatValue(k("taxFeeGet")), 0.0f);
        EXPECT_NEAR(e.floatValue(k("incomeWithout")), c.net, 1e-4);
        EXPECT_NEAR(e.floatValue(k("finalAmountWithout")), c.net, 1e-4);
        // The gross is carried over unchanged and can be compared exactly. The net and the VAT
        // come from a division and need a tolerance.
        EXPECT_EQ(e.floatValue(k("incomeWith")), gross);
        EXPECT_EQ(e.floatValue(k("finalAmount")), gross);
        EXPECT_EQ(e.floatValue(k("finalAmountWith")), gross);
        EXPECT_EQ(e.floatValue(k("expenseWith")), 0.0f);
        EXPECT_EQ(e.floatValue(k("expenseWithout")), 0.0f);
        EXPECT_EQ(e.value(k("image")).imageName(), k(c.image));
        EXPECT_EQ(e.intValue(k("taxTag")), c.withVat ? 1 : 0);
        EXPECT_EQ(e.value(k("amount")), c.amount); // left as read
    }
}

TEST_F(ImportPreviewTest, BothDateChoicesGoBackToNoneAfterThreeTenthsOfASecond)
{
    settings.set(settingkeys::grandTotalImportDate, 2);
    settings.set(settingkeys::billImportDate, 3);
    imports->preview().scheduleZeroTag();
    // The step must not run early: at 0.29 the old choice still stands, and the further 0.01 makes
    // the delay complete.
    scheduler.advance(0.29);
    EXPECT_EQ(settings.get(settingkeys::grandTotalImportDate), 2);
    scheduler.advance(0.01);
    EXPECT_EQ(settings.get(settingkeys::grandTotalImportDate), 0);
    EXPECT_EQ(settings.get(settingkeys::billImportDate), 0);
    // Gone before it is due: nothing runs.
    settings.set(settingkeys::grandTotalImportDate, 1);
    imports->preview().scheduleZeroTag();
    // Destroying the import controller also drops its waiting reset. Otherwise the step would run
    // on an object that is gone, and the choice would not still be 1 a second later.
    imports.reset();
    scheduler.advance(1);
    EXPECT_EQ(settings.get(settingkeys::grandTotalImportDate), 1);
}

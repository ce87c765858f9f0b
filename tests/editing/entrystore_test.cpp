// The road of one entry: typed in the entry window, saved, and found with its
// computed keys in the database file after the next autosave.
#include "editing/vatarithmetic.h"

#include "entryfixture.h"
#include "support/modelfixture.h"

using namespace selvano;
using namespace selvano::testing;

// Takes one entry the whole way through the program and checks it in the file, not in memory. A
// client, year and tab are written to disk first, so that the delegate has something to load and
// select when it wakes. The delegate and the entry controller work on the same services and shared
// controllers, so the entry typed through one is saved by the other. Time passes only when the
// test advances the scheduler, so each advance has to come before the checks that depend on it.
TEST(EntryRoad, ATypedEntryReachesTheDatabaseFileWithItsComputedKeys)
{
    testsupport::TestServices t;
    t.clearDataFolders();

    // A database with one client, one year and one tab, from an earlier run.
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    year->setValue(k("dateValue"), Value::string(k("2015")));
    auto tab = Record::create(RecordType::Thelist);
    tab->setValue(k("title"), Value::string(k("2. Quartal")));
    year->mutableRecords(k("thelists")).append(tab);
    client->mutableRecords(k("theYears")).append(year);
    ASSERT_TRUE(testsupport::writeDatabase(t.paths, {client}));
    t.markStartedBefore();
    writeInterfaceFirstStartSettings(t.settings);

    QObject owner;
    // The owner is declared before the delegate and the controller, so it is destroyed after both.
    const SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(t.services, ctl);
    testsupport::FakeAppWindows windows;
    delegate.setWindows(&windows);
    AddController controller(t.services, ctl);
    controller.entries().setAmountLocale(k("de_DE"));
    controller.awakeEntryEditor();
    ASSERT_TRUE(delegate.awakeFromNib());
    t.scheduler.advance(0.5);
    // Without a selected tab the new entry would have no list to go into.
    ASSERT_TRUE(ctl.listController->selectedObject());

    // The user makes an income of 119,00 with VAT at the first rate, open, and saves it.
    controller.entries().addItem();
    controller.entries().selectIncome();
    controller.entries().setEntryValue(k("title"), Value::string(k("Honorar Mai")));
    controller.entries().setEntryValue(k("taxBool"), Value::boolean(true));
    controller.entries().setEntryValue(k("taxTag"), Value::int32(1));
    controller.entries().setEntryValue(k("unpaidBool"), Value::boolean(true));
    // The comma is a decimal sign only because the amount locale was set to de_DE above.
    controller.entries().setSumFieldText(k("119,00"));
    controller.entries().closeItemSheet();
    ASSERT_EQ(t.alerts.count(), 0);
    ASSERT_FALSE(controller.entries().itemWindow().visible());

    t.scheduler.advance(30);
    auto saved = testsupport::readDatabase(t.paths);
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved->size(), 1);
    const RecordList& years = saved->first()->records(k("theYears"));
    ASSERT_EQ(years.size(), 1);
    const RecordList& tabs = years.first()->records(k("thelists"));
    ASSERT_EQ(tabs.size(), 1);
    const RecordList& entries = tabs.first()->records(k("items"));
    ASSERT_EQ(entries.size(), 1);
    const Record& e = *entries.first();

    // At 20 percent, a gross of 119 contains 119 * 20 / 120, about 19.83, which leaves a net of
    // about 99.17.
    const float vat = containedVat(119, 20);
    // The exact count also catches a key added or dropped that no line below names.
    EXPECT_EQ(e.properties().size(), 63);
    EXPECT_EQ(e.text(k("title")), k("Honorar Mai"));
    EXPECT_EQ(e.value(k("amount")), Value::float32(119));
    EXPECT_EQ(e.value(k("kind")), Value::int32(2));
    EXPECT_EQ(e.value(k("image")), Value::image(k("miniItemGreenTax")));
    EXPECT_EQ(e.value(k("taxTag")), Value::int32(1));
    EXPECT_EQ(e.value(k("taxPerecent")), Value::float32(20));
    EXPECT_EQ(e.value(k("taxFee")), Value::float32(vat));
    EXPECT_EQ(e.value(k("taxFeePay")), Value::float32(vat));
    EXPECT_EQ(e.value(k("taxFeeGet")), Value::float32(0));
    EXPECT_EQ(e.value(k("incomeWith")), Value::float32(119));
    EXPECT_EQ(e.value(k("incomeWithout")), Value::float32(119 - vat));
    EXPECT_EQ(e.value(k("expenseWith")), Value::float32(0));
    // Positive because this is income; an expense carries a negative final amount.
    EXPECT_EQ(e.value(k("finalAmount")), Value::float32(119));
    EXPECT_EQ(e.value(k("finalAmountWith")), Value::float32(119));
    EXPECT_EQ(e.value(k("finalAmountWithout")), Value::float32(119 - vat));
    // The entry was marked unpaid, so its full gross and net are expected as open too.
    EXPECT_EQ(e.value(k("openWith")), Value::float32(119));
    EXPECT_EQ(e.value(k("openWithout")), Value::float32(119 - vat));
    EXPECT_EQ(e.text(k("parentTab")), k("2. Quartal"));
    EXPECT_EQ(e.text(k("parentYear")), k("2015"));
    EXPECT_EQ(e.text(k("UUID")), QString::number(qint64(ManualScheduler::kDefaultStart)));
}

// The balancing entry on its own, over scripted services and the entry list
// without a client: it is made of the figures it was given, goes into its tab
// directly when the list shows another one, and into nothing once its tab is gone.
#include "ledgers/balancingentries.h"
#include "model/sharedcontrollers.h"

#include <gtest/gtest.h>

#include "support/servicesfixture.h"

using namespace selvano;

namespace {

QString k(const char* key) { return QString::fromUtf8(key); }

struct BalancingWorld : testsupport::TestServices {
    BalancingWorld() { ctl = makeSharedControllers(&owner); }

    BalancingEntries::Pending pendingFor(const RecordPtr& tab, const QString& title) const
    {
        return {tab, Value::date(Date::fromDateTime(QDateTime(QDate(2014, 7, 15), QTime(12, 0)))), 812.5f, title,
                QStringLiteral("Balancing Item")};
    }

    QObject owner;
    SharedControllers ctl;
};

TEST(BalancingEntries, TheEntryGoesIntoItsTabATenthOfASecondLaterAndNowhereOnceTheTabIsGone)
{
    BalancingWorld w;
    BalancingEntries balancing(w.services, w.ctl.itemsController, w.ctl.accountController);
    const RecordPtr tab = Record::create(RecordType::Thelist);
    RecordPtr gone = Record::create(RecordType::Thelist);
    balancing.scheduleBalancingEntry(w.pendingFor(tab, QStringLiteral("Laptop")));
    balancing.scheduleBalancingEntry(w.pendingFor(gone, QStringLiteral("Printer")));
    gone.reset();

    w.scheduler.advance(0.09);
    EXPECT_TRUE(tab->records(k("items")).isEmpty());
    w.scheduler.advance(0.01);
    ASSERT_EQ(tab->records(k("items")).size(), 1);
    const RecordPtr entry = tab->records(k("items")).first();
    EXPECT_EQ(entry->text(k("title")), QStringLiteral("Balancing Item Laptop"));
    EXPECT_EQ(entry->text(k("accountNumber")), QStringLiteral("ZZ 9999"));
    EXPECT_EQ(entry->text(k("account")), QStringLiteral("Balancing Item"));
    EXPECT_EQ(entry->intValue(k("kind")), 1);
    EXPECT_FALSE(entry->value(k("taxBool")).toBool());
    for (const char* amountKey : {"expenseWith", "expenseWithout", "finalAmountWithout", "finalAmount"})
        EXPECT_EQ(entry->floatValue(k(amountKey)), 812.5f) << amountKey;
    // The list showed no tab, so it was left alone.
    EXPECT_EQ(w.ctl.itemsController->arrangedCount(), 0);
    EXPECT_TRUE(w.log.lines().contains(QStringLiteral("No balancing entry for \"Printer\": its tab was deleted.")));
}

TEST(BalancingEntries, WithoutASchedulerTheEntryIsMadeAtOnce)
{
    BalancingWorld w;
    w.services.scheduler = nullptr;
    BalancingEntries balancing(w.services, w.ctl.itemsController, w.ctl.accountController);
    const RecordPtr tab = Record::create(RecordType::Thelist);
    balancing.scheduleBalancingEntry(w.pendingFor(tab, QStringLiteral("Laptop")));
    ASSERT_EQ(tab->records(k("items")).size(), 1);
    EXPECT_EQ(tab->records(k("items")).first()->floatValue(k("finalAmount")), 812.5f);
}

} // namespace

// The ledgers library's installer: the cash book, the inventory and the
// depreciations are reached from the main window's buttons and from their
// buttons in the entry window, and print with the VAT's letterhead; the entry
// window's cash-book button waits for an entry's amount.
#include "editing/addcontroller.h"
#include "editing/editinginstall.h"
#include "editing/itemwindow.h"
#include "ledgers/ledgersinstall.h"
#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "vat/vatinstall.h"

#include <QPushButton>

#include "support/installfixture.h"

using namespace selvano;

namespace {

class LedgersInstall : public testsupport::InstallFixture {
protected:
    LedgersInstall()
    {
        editing = installEditing(services, ctl, host, &owner);
        vat = installVat(services, ctl, host, nullptr, &owner);
        features = installLedgers(services, ctl, host, editing, vat, &owner);
    }
    EditingFeatures editing;
    VatFeatures vat;
    LedgersFeatures features;
};

TEST_F(LedgersInstall, TheMainWindowsLedgerCommandsReachTheirControllers)
{
    for (const char* button : {"kassenBuchButton", "inventoryButton", "allowanceButton"})
        EXPECT_TRUE(clickReaches(button)) << button;
}

TEST_F(LedgersInstall, TheEntryWindowsLedgerButtonsReachTheirControllers)
{
    ASSERT_NE(editing.itemWindow.get(), nullptr);
    for (const char* name : {"cashBookButton", "inventoryButton", "depreciationButton"}) {
        auto* button = editing.itemWindow->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->setEnabled(true); // each is on while its setting allows the ledger
        const int before = reactions();
        button->click();
        EXPECT_GT(reactions(), before) << name;
    }
}

} // namespace

namespace {

// "Cash Book…" takes an entry once it has an amount: every new entry starts without one, also
// the one save and next starts after an entry that had one.
class LedgersInstallEntry : public LedgersInstall {
protected:
    LedgersInstallEntry()
    {
        ctl.clientController->setSelectedObjects({client});
        ctl.yearController->setSelectedObjects({year});
        ctl.listController->setSelectedObjects({tab});
    }
    EntryEditing& entries() { return editing.addController->entries(); }
    // An expense with a title and an amount, typed into the entry window.
    void typeEntry(const char* title)
    {
        entries().selectExpense();
        scheduler.runPending();
        entries().setEntryValue(QStringLiteral("title"), Value::string(QString::fromUtf8(title)));
        entries().setSumFieldText(QStringLiteral("12"));
        entries().sumFieldEditingEnded();
    }
    QPushButton* button(const char* name) const
    {
        return editing.itemWindow.get()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(LedgersInstallEntry, TheCashBookButtonWaitsForTheAmountOfEveryNewEntry)
{
    host.hiddenButton(QStringLiteral("addItemButton"))->click();
    ASSERT_TRUE(editing.itemWindow.get() && editing.itemWindow->isVisible());
    QPushButton* cashBook = button("cashBookButton");
    ASSERT_NE(cashBook, nullptr);
    EXPECT_FALSE(cashBook->isEnabled()) << "a new entry";
    typeEntry("Papier");
    EXPECT_TRUE(cashBook->isEnabled()) << "an amount typed";

    const RecordPtr typed = ctl.itemsController->selectedObject();
    button("newButton")->click(); // save and next
    scheduler.runPending();
    ASSERT_NE(ctl.itemsController->selectedObject(), typed) << "a new entry after save and next";
    EXPECT_FALSE(cashBook->isEnabled()) << "the entry after save and next";

    typeEntry("Toner");
    EXPECT_TRUE(cashBook->isEnabled());
    button("okButton")->click();
    scheduler.runPending();
    ASSERT_FALSE(editing.itemWindow->isVisible());
    host.hiddenButton(QStringLiteral("addItemButton"))->click();
    scheduler.runPending();
    ASSERT_TRUE(editing.itemWindow->isVisible());
    EXPECT_FALSE(cashBook->isEnabled()) << "a new entry after one saved with OK";
    EXPECT_EQ(ThelistView(*tab).entries().size(), 3);
}

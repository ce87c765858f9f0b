// The ledgers library's installer: the cash book, the inventory and the
// depreciations are reached from the main window's buttons and from their
// buttons in the entry window, and print with the VAT's letterhead.
#include "editing/editinginstall.h"
#include "editing/itemwindow.h"
#include "ledgers/ledgersinstall.h"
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

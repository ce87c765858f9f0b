// The import library's installer: the hidden buttons the handed-over files
// click reach the GrandTotal and Bill imports, as do the entry lists' two
// import notifications.
#include "editing/editinginstall.h"
#include "import/importcontroller.h"
#include "import/importinstall.h"

#include "support/installfixture.h"

using namespace selvano;

namespace {

class ImportInstall : public testsupport::InstallFixture {
protected:
    ImportInstall()
    {
        editing = installEditing(services, ctl, host, &owner);
        features = installImport(services, ctl, host, editing, &owner);
    }
    EditingFeatures editing;
    ImportFeatures features;
};

TEST_F(ImportInstall, TheHandOverButtonsReachTheImports)
{
    // No file was handed over: each import says it cannot read one.
    for (const char* button : {"gtImportButton", "billDicsButton"})
        EXPECT_TRUE(clickReaches(button)) << button;
}

TEST_F(ImportInstall, TheSheetsAndTheImportsWorkOnTheMainWindow)
{
    ASSERT_NE(features.importController, nullptr);
    EXPECT_EQ(features.importController->window(), host.mainWindow());
    const void* made[] = {features.csvImportSheet, features.moneyMoneySheet, features.billImportSheet,
                          features.oldGTImportSheet, features.gtProImportSheet, features.moneyMoneyImport};
    for (const void* sheet : made)
        EXPECT_NE(sheet, nullptr);
}

} // namespace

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
    for (QObject* sheet : {static_cast<QObject*>(features.csvImportSheet), static_cast<QObject*>(features.moneyMoneySheet),
                           static_cast<QObject*>(features.billImportSheet), static_cast<QObject*>(features.oldGTImportSheet),
                           static_cast<QObject*>(features.gtProImportSheet)})
        ASSERT_NE(sheet, nullptr);
    EXPECT_NE(features.moneyMoneyImport, nullptr);
}

} // namespace

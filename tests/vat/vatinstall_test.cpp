// The VAT library's installer: the pre-return and print commands reach their
// controllers, and the windows belong to the main window.
#include "vat/previewwindow.h"
#include "vat/taboverviewcontroller.h"
#include "vat/vatcontroller.h"
#include "vat/vatinstall.h"
#include "vat/voranmeldungwindow.h"

#include "support/installfixture.h"

using namespace selvano;

namespace {

class VatInstall : public testsupport::InstallFixture {
protected:
    VatInstall() { features = installVat(services, ctl, host, nullptr, &owner); }
    ~VatInstall() override { features.voranmeldungWindow.reset(); } // a window of its own, made when first asked for
    VatFeatures features;
};

TEST_F(VatInstall, ThePreReturnAndPrintCommandsReachTheirControllers)
{
    // Before the first entry each says so.
    for (const char* button : {"voranmeldungButton", "printButton"})
        EXPECT_TRUE(clickReaches(button)) << button;
}

TEST_F(VatInstall, TheReportsLetterheadAndTheWindowsAreSet)
{
    ASSERT_NE(features.vatController, nullptr);
    EXPECT_EQ(features.vatController->tabLetterhead(), QStringLiteral("<font face=\"Lucida Grande\" size=\"2\">"));
    ASSERT_NE(features.voranmeldungWindow.get(), nullptr);
    ASSERT_NE(features.tabPreview, nullptr);
    EXPECT_EQ(features.tabPreview->parentWidget(), host.mainWindow());
    EXPECT_EQ(features.tabPreview->objectName(), QStringLiteral("tabPreviewWindow"));
    EXPECT_EQ(features.tabOverview->parent(), &owner);
}

} // namespace

// The export library's installer: File > Export reaches the tab export over the
// VAT's tab overview, and the command is usable again once its sheet ends.
#include "export/exportinstall.h"
#include "export/tabexport.h"
#include "vat/vatinstall.h"

#include <QPushButton>

#include "support/installfixture.h"

using namespace selvano;

namespace {

class ExportInstall : public testsupport::InstallFixture {
protected:
    ExportInstall()
    {
        vat = installVat(services, ctl, host, nullptr, &owner);
        features = installExport(services, ctl, host, vat, &owner);
    }
    VatFeatures vat;
    ExportFeatures features;
};

TEST_F(ExportInstall, TheExportCommandReachesTheTabExport)
{
    ASSERT_NE(features.exportWriters, nullptr);
    ASSERT_NE(features.tabExportSheet, nullptr);
    EXPECT_TRUE(clickReaches("exportButton"));
    EXPECT_TRUE(host.hiddenButton(QStringLiteral("exportButton"))->isEnabled());
}

TEST_F(ExportInstall, TheExportButtonFollowsTheSheet)
{
    QPushButton* button = host.hiddenButton(QStringLiteral("exportButton"));
    emit features.tabExport->exportButtonEnabledChanged(false);
    EXPECT_FALSE(button->isEnabled());
    emit features.tabExport->exportButtonEnabledChanged(true);
    EXPECT_TRUE(button->isEnabled());
}

} // namespace

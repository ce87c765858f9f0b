// The reports library's installer: the annual reports, the search and the year
// overview are reached from the main window's buttons; the report window gets
// its custom-report and tax-adviser buttons.
#include "export/exportinstall.h"
#include "reports/journalcontroller.h"
#include "reports/journalwindow.h"
#include "reports/reportsinstall.h"
#include "vat/previewwindow.h"
#include "vat/vatinstall.h"

#include <QPushButton>

#include "support/installfixture.h"

using namespace selvano;

namespace {

// Installs the VAT, export and reports features over one set of services and checks what the main
// window's buttons reach and how the report windows are put together. The constructor keeps the
// order VAT, export, reports, because each installer takes the results of the ones before it. The
// tests then click through the host or read the ReportsFeatures that came back.
class ReportsInstall : public testsupport::InstallFixture {
protected:
    ReportsInstall()
    {
        vat = installVat(services, ctl, host, nullptr, &owner);
        exports = installExport(services, ctl, host, vat, &owner);
        features = installReports(services, ctl, host, vat, exports,
                                  {QUrl(QStringLiteral("https://maker.example/ibook/")), QStringLiteral("https://program.example")},
                                  &owner);
    }
    VatFeatures vat;
    ExportFeatures exports;
    ReportsFeatures features;
};

TEST_F(ReportsInstall, TheReportSearchAndOverviewCommandsReachTheirControllers)
{
    for (const char* button : {"journalButton", "searchButton", "uebersichtBuchButton"})
        EXPECT_TRUE(clickReaches(button)) << button;
}

TEST_F(ReportsInstall, TheReportWindowHasItsButtonsAndTheWindowsBelongToTheMainWindow)
{
    // The ASSERT lines leave the test on a null pointer, before the lines below dereference it.
    ASSERT_NE(features.journalWindow, nullptr);
    ASSERT_NE(features.customReportsButton, nullptr);
    ASSERT_NE(features.taxAdviserBox, nullptr);
    EXPECT_TRUE(features.journalWindow->isAncestorOf(features.customReportsButton));
    EXPECT_TRUE(features.journalWindow->isAncestorOf(features.taxAdviserBox));
    EXPECT_EQ(features.journalPreview->objectName(), QStringLiteral("journalPreviewWindow"));
    // Both windows need the main window as their direct parent. The casts give the list one
    // element type.
    for (QWidget* w : {static_cast<QWidget*>(features.journalWindow), static_cast<QWidget*>(features.journalPreview)})
        EXPECT_EQ(w->parentWidget(), host.mainWindow());
}

} // namespace

// The model's installer: the preferences' Data and Accounts commands reach the
// data folders and the charts of accounts, the archives and the migration work
// on the main window, and files handed to the program click the host's import
// buttons.
#include "model/appdelegate.h"
#include "model/archivetransfer.h"
#include "model/chartsofaccounts.h"
#include "model/migration.h"
#include "model/handoverfiles.h"
#include "model/modelinstall.h"
#include "platform/handover.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>

#include "support/installfixture.h"
#include "support/modelfixture.h"

using namespace selvano;

namespace {

class ModelInstall : public testsupport::InstallFixture {
protected:
    ModelInstall()
    {
        clearDataFolders();
        markStartedBefore();
        settings.setBool(QStringLiteral("isSetupDone"), true);
        delegate = std::make_unique<SelvanoAppDelegate>(services, ctl);
        delegate->setWindows(&windows);
        features = installModel(services, ctl, *delegate, host, QUrl(QStringLiteral("https://help.example/migration/")),
                                &owner);
    }

    // A command of the preferences; true when it showed the user something.
    bool commandReaches(const char* name)
    {
        const int before = reactions();
        host.preferencesCommand(QString::fromLatin1(name))->trigger();
        return reactions() > before;
    }

    testsupport::FakeAppWindows windows;
    std::unique_ptr<SelvanoAppDelegate> delegate;
    ModelFeatures features;
};

TEST_F(ModelInstall, TheDataAndAccountsPanesCommandsReachTheirFeatures)
{
    // Each asks for a folder or file or whether to replace the accounts, or says why it cannot.
    for (const char* command : {"setLibraryPath", "setBackupPath", "setDocumentsPath", "importAccountsCSV",
                                "exportAccountsCSV", "loadCompleteAccounts", "loadDefaultAccounts",
                                "loadMinimalAccounts"}) {
        panels.queueCancel();
        EXPECT_TRUE(commandReaches(command)) << command;
    }
}

TEST_F(ModelInstall, TheArchivesWorkOnTheMainWindowAndTheChartsOnThePreferences)
{
    ASSERT_NE(features.archiveTransfer, nullptr);
    ASSERT_NE(features.migration, nullptr);
    ASSERT_NE(features.chartsOfAccounts, nullptr);
    ASSERT_NE(features.dataFolders, nullptr);
    ASSERT_NE(features.zipBackup, nullptr);
    EXPECT_EQ(features.chartsOfAccounts->parent(), &owner);
}

TEST_F(ModelInstall, AFileHandedToTheProgramClicksTheHostsImportButton)
{
    FileHandOver handOver;
    installHandOver(*delegate, host, handOver);
    QSignalSpy gt(host.hiddenButton(QStringLiteral("gtImportButton")), &QPushButton::clicked);
    QSignalSpy bill(host.hiddenButton(QStringLiteral("billDicsButton")), &QPushButton::clicked);
    handOver.setReady();
    handOver.handOver({QStringLiteral("/tmp/Rechnung.brevo")});
    scheduler.advance(HandOverFiles::kClickDelay);
    EXPECT_EQ(gt.count(), 1);
    handOver.handOver({QStringLiteral("/tmp/Rechnung.brevobill")});
    scheduler.advance(HandOverFiles::kClickDelay);
    EXPECT_EQ(bill.count(), 1);
    EXPECT_EQ(gt.count(), 1);
}

} // namespace

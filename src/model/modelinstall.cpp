#include "model/modelinstall.h"

#include "model/appdelegate.h"
#include "model/archivetransfer.h"
#include "model/chartsofaccounts.h"
#include "model/datafolders.h"
#include "model/handoverfiles.h"
#include "model/migration.h"
#include "model/zipbackup.h"
#include "platform/handover.h"
#include "platform/windowhost.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <utility>

namespace selvano {

ModelFeatures::ModelFeatures() = default;
ModelFeatures::ModelFeatures(ModelFeatures&&) noexcept = default;
ModelFeatures& ModelFeatures::operator=(ModelFeatures&&) noexcept = default;
ModelFeatures::~ModelFeatures() = default;

ModelFeatures installModel(const Services& services, const SharedControllers& controllers, SelvanoAppDelegate& delegate,
                           WindowHost& host, const QUrl& migrationHelp, QObject* owner)
{
    ModelFeatures f;
    SelvanoAppDelegate* const d = &delegate;

    // After every event: the first-steps picture and the colour of the main sum.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, d,
                     &SelvanoAppDelegate::applicationDidUpdate);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, d, [d](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            d->applicationDidBecomeActive();
    });

    // ---- data folders and zip backups ----
    // The start-up's backup runs on a worker thread; the folder choices are the
    // preferences' Data pane commands (its choose buttons: setLibraryPath,
    // setBackupPath, setDocumentsPath).
    f.dataFolders = std::make_unique<DataFolders>(services);
    f.zipBackup = std::make_unique<ZipBackup>(services);
    ZipBackup* const backup = f.zipBackup.get();
    delegate.startUp().setBackupRunner([backup, d] { backup->performBackup(d->databaseFile()); });
    DataFolders* const folders = f.dataFolders.get();
    const std::pair<const char*, void (DataFolders::*)()> folderCommands[] = {
        {"setLibraryPath", &DataFolders::setLibraryPath},
        {"setBackupPath", &DataFolders::setBackupPath},
        {"setDocumentsPath", &DataFolders::setDocumentsPath},
    };
    // The preferences window is made when first opened: its commands are connected then.
    WindowHost* const h = &host;
    host.whenPreferencesBuilt([h, folders, folderCommands, owner] {
        for (const auto& [name, command] : folderCommands)
            if (QAction* action = h->preferencesCommand(QString::fromLatin1(name)))
                QObject::connect(action, &QAction::triggered, owner, [folders, command = command] { (folders->*command)(); });
        if (QAction* useCustomLocation = h->preferencesCommand(QStringLiteral("useCustomLocation")))
            QObject::connect(useCustomLocation, &QAction::triggered, owner, [folders, useCustomLocation] {
                folders->setUseCustomLocation(useCustomLocation->data().toBool());
            });
    });
    // ---- end data folders and zip backups ----

    // ---- archives: export and import of a client, the database, a year, a tab, a chart; the version-1 migration ----
    f.archiveTransfer = new ArchiveTransfer(services, controllers, d, owner);
    f.archiveTransfer->setWindow(host.mainWindow());
    f.migration = new Migration(services, controllers, owner);
    f.migration->setWindow(host.mainWindow());
    f.migration->setHelpPage(migrationHelp);
    // ---- end archives ----

    // ---- charts of accounts: the preferences' Accounts pane (shipped charts, chart CSV, the chart editor) ----
    auto* const charts = f.chartsOfAccounts = new ChartsOfAccounts(services, controllers, d, owner);
    host.whenPreferencesBuilt([h, charts] {
        charts->setWindow(h->preferencesWindow());
        const std::pair<const char*, void (ChartsOfAccounts::*)()> chartCommands[] = {
            {"loadCompleteAccounts", &ChartsOfAccounts::loadCompleteAccounts},
            {"loadDefaultAccounts", &ChartsOfAccounts::loadDefaultAccounts},
            {"loadMinimalAccounts", &ChartsOfAccounts::loadMinimalAccounts},
            {"importAccountsCSV", &ChartsOfAccounts::importAccountsCSV},
            {"exportAccountsCSV", &ChartsOfAccounts::exportAccountsCSV},
            {"runPlanmacher", &ChartsOfAccounts::runPlanmacher},
        };
        for (const auto& [name, command] : chartCommands)
            if (QAction* action = h->preferencesCommand(QString::fromLatin1(name)))
                QObject::connect(action, &QAction::triggered, charts, command);
    });
    // ---- end charts of accounts ----
    return f;
}

void installHandOver(SelvanoAppDelegate& delegate, WindowHost& host, FileHandOver& handOver)
{
    SelvanoAppDelegate* const d = &delegate;
    WindowHost* const h = &host;
    HandOverFiles& files = delegate.handOverFiles();
    files.setClick([h](const QString& name) {
        if (QPushButton* button = h->hiddenButton(name))
            button->click();
    });
    files.setBusy([] { return QApplication::activeModalWidget() != nullptr; });
    handOver.setReceiver(
        [h, d](const QString& path) {
            QWidget* window = h->mainWindow();
            if (window && window->isVisible()) {
                window->raise();
                window->activateWindow();
            }
            d->openFile(path);
        },
        [d] { d->applicationShouldHandleReopen(); });
}

} // namespace selvano

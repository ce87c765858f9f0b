#pragma once
// The model's features and how they are wired: the delegate's share of the main
// loop (after every event, on activation), the data folders and zip backups
// (the preferences' Data pane), the archives and the version-1 migration (their
// menu items are the shell's), the charts of accounts (the Accounts pane) and
// the files handed to the program.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QUrl>

#include <memory>

class QObject;

namespace selvano {

class ArchiveTransfer;
class ChartsOfAccounts;
class DataFolders;
class FileHandOver;
class Migration;
class SelvanoAppDelegate;
class WindowHost;
class ZipBackup;

struct ModelFeatures {
    ModelFeatures();
    ModelFeatures(ModelFeatures&&) noexcept;
    ModelFeatures& operator=(ModelFeatures&&) noexcept;
    ~ModelFeatures();

    // A backup still running is given up and its worker waited for when these go.
    std::unique_ptr<DataFolders> dataFolders;
    std::unique_ptr<ZipBackup> zipBackup;
    ArchiveTransfer* archiveTransfer = nullptr;
    Migration* migration = nullptr;
    ChartsOfAccounts* chartsOfAccounts = nullptr;
};

// Makes the model's features (QObjects as children of `owner`) and connects them to the
// delegate, the main loop and the preferences' commands. `migrationHelp` is the web page
// of the migration's help.
ModelFeatures installModel(const Services& services, const SharedControllers& controllers, SelvanoAppDelegate& delegate,
                           WindowHost& host, const QUrl& migrationHelp, QObject* owner);

// The files opened with the program and those later starts hand over reach the delegate;
// its routing clicks the import's hidden buttons and waits while a sheet is open.
void installHandOver(SelvanoAppDelegate& delegate, WindowHost& host, FileHandOver& handOver);

} // namespace selvano

#pragma once
// One program per database. The one-program-per-user lock (singleprogram.h)
// lives in the runtime folder, and a program started with another one (another
// login session, another user's environment, a container, a runtime folder
// that cannot be used) would run beside the first on the same database; the
// last to save would erase the other's work. So the data folder itself is
// locked:
//
// - The program takes an exclusive lock (flock) on the file ".selvano.lock" in
//   the data folder in use and holds it for the whole run. The kernel gives it
//   up when the process ends, however it ends: a crash or `kill -9` leaves no
//   lock behind, only the file, which the next start takes again.
// - The holder writes into the file the path of its hand-over socket (empty
//   when it does not listen), so that a later start with another runtime
//   folder can still hand its files to it.
// - When the data folder changes during the run, the lock moves with it: the
//   new folder's is taken first, then the old one's given up.
// - The lock file gets the permissions a new database file gets (0666 less the
//   umask), so another user of a shared data folder locks the same file; one
//   this user may only read is locked read-only (a lock needs no write access).
//   One this user cannot open at all (another user's, made under a umask of 077)
//   may be held by a program it cannot see: nothing is written there either, and
//   the user is told that the lock file cannot be opened, and why.
// - A folder whose file system has no locks (some network shares) cannot be
//   locked; the program then runs without this guard, as before.
//
// The zip backups leave the lock file out (model/zipbackup.cpp).
#include "platform/alerts.h"

#include <QString>
#include <QStringList>

namespace selvano {

class Localizer;
class Log;

class DatabaseLock {
public:
    // The lock file's name in the data folder.
    static const QString& fileName();
    // The lock file of that folder.
    static QString lockFilePath(const QString& folder);

    DatabaseLock() = default;
    ~DatabaseLock(); // gives the lock up
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    enum class Outcome {
        Taken,       // this program holds the folder's lock (also when it held it already)
        Held,        // another program holds it; a lock held before stays as it was
        Unopenable,  // its lock file is there but cannot be opened (error() says why): as good
                     // as held, and a lock held before stays as it was
        Unavailable, // no lock can be had there (no such folder, no locks on its file system)
    };
    // Takes the lock of the folder and writes `note` into its file. Once it is
    // taken, the lock of the folder held before is given up.
    Outcome lockFolder(const QString& folder, const QString& note = QString());
    // Whether this program holds the lock of that folder.
    bool holds(const QString& folder) const;
    // The folder whose lock is held; empty when none.
    const QString& folder() const { return m_folder; }
    void release();
    // Why the last lockFolder() gave Unavailable or Unopenable (the system's words).
    const QString& error() const { return m_error; }
    // Whether the last lockFolder() gave Unopenable because a folder stands where the
    // lock file belongs: no permission helps there, the folder has to go.
    bool lockFileIsFolder() const { return m_lockFileIsFolder; }

    // What the holder of the folder's lock wrote into its file.
    static QString holderNote(const QString& folder);

private:
    QString m_folder;
    QString m_error;
    bool m_lockFileIsFolder = false;
    int m_fd = -1;
};

// A start claims the database of its data folder.
enum class DatabaseClaim {
    Taken,       // the lock is this program's (or no lock can be had there): go on
    HandedOver,  // another program holds it and took this start's files: end this start
    InUse,       // another program holds it and cannot be reached: say so, end this start
    Unopenable,  // its lock file cannot be opened (DatabaseLock::error()): say so, end this start
};
// Takes the lock with `ownSocket` as its note; when another program holds it,
// hands `absolutePaths` (none: "show the window") to the socket that program
// noted. While the lock is held and nobody takes the paths (the holder may be
// quitting), retries for `retrySeconds`. `log` may be null.
DatabaseClaim claimDatabase(DatabaseLock& lock, const QString& folder, const QString& ownSocket,
                            const QStringList& absolutePaths, Log* log, double retrySeconds = 5.0);

// The alert of a start whose database another program holds (looked up).
Alert databaseInUseAlert(const Localizer* localizer);
// The alert of a start whose data folder's lock file cannot be opened, with the lock
// file's path and the system's reason (looked up); its advice fits a file the user may not
// open, or a folder in the lock file's place (DatabaseLock::lockFileIsFolder()).
Alert lockFileUnopenableAlert(const Localizer* localizer, const QString& lockFile, const QString& reason,
                              bool lockFileIsFolder);

} // namespace selvano

#pragma once
// The database file: where it lies, reading it (ahead of the start-up on a thread
// of its own, then in the start-up's load), writing it at every save (in the
// background, under the lock of its folder, and only when something changed) and
// the autosave. A file that cannot be read, or a data folder that cannot be used,
// switches saving off for the run, and the user is told why.
#include "model/appwindows.h"
#include "model/databasewriter.h"
#include "model/record.h"
#include "model/sharedcontrollers.h"
#include "platform/filedigest.h"
#include "platform/fileio.h"
#include "platform/mainloop.h"
#include "platform/result.h"
#include "platform/services.h"

#include <QObject>
#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace selvano {

class ClientList;
class DatabaseLock;
class Paths;
class SettingsStore;

// The folder of the database file as the settings name it: the custom folder exactly
// as stored while `useCustomLocation` is on, else the support folder. Creates nothing.
QString databaseFolder(const SettingsStore& settings, const Paths& paths);

// The database file's name in the data folder.
inline constexpr char kDatabaseFileName[] = "brevalo.kxdb4";

// The database file read ahead on a thread of its own.
struct DatabaseReadAhead {
    QString path;
    std::optional<FileStamp> stamp;     // before it was read
    std::optional<quint64> digest;      // of the bytes of the file of that stamp (platform/filedigest.h)
    std::optional<RecordList> clients; // nothing: not read, or not readable (the load tells why)
};

// Starts reading and decoding the database file the settings name on a thread of its own;
// nothing (an invalid future) while the database is not set up. Needs no toolkit: the program
// starts it first thing, and the start-up's load takes it (DatabaseFile::takeReadAhead). Shows,
// writes and changes nothing; `settings` and `paths` may go once it returns.
std::future<DatabaseReadAhead> readDatabaseAhead(const SettingsStore& settings, const Paths& paths);

class DatabaseFile {
public:
    // Reads into and saves the list of `clients`; a save also stores the selections of `controllers`.
    DatabaseFile(const Services& services, const SharedControllers& controllers, ClientList& clients);
    ~DatabaseFile(); // waits for the read ahead

    void setWindows(AppWindows* windows) { m_windows = windows; }
    // The lock of the data folder the start took (platform/databaselock.h); a save into
    // another folder takes that folder's first, with `note` in it, and writes nothing
    // while another program holds it.
    void setDatabaseLock(DatabaseLock* lock, const QString& note)
    {
        m_databaseLock = lock;
        m_databaseLockNote = note;
    }

    // Saves archive and write the database file on a thread of their own (the program's way);
    // otherwise a save has written the file when saveDataToDisk() returns.
    void setSavesInBackground(bool on);
    // True while a save writes the database file in the background (its copy of the tree
    // being made included).
    bool isSaving() const { return (m_writer && m_writer->busy()) || m_contentCheck; }
    // True while a save in the background still makes its copy of the tree, a part at a time.
    bool isCopyingTreeForSave() const { return m_writer && m_writer->isFreezing(); }
    // A database file found under another stamp up to this size has its content compared on the
    // main thread (a few milliseconds from the file cache); a larger one on a thread of its own.
    void setContentCheckAtOnceLimit(qint64 bytes) { m_contentCheckAtOnceBytes = bytes; }
    // How long one part of that copy may take (DatabaseWriter::setFreezeSlice).
    void setSaveCopySlice(qint64 nanoseconds);
    // Waits for a save running in the background and finishes it (and the save it
    // held back, when something changed meanwhile).
    void waitForSave();

    // Starts reading and decoding the database file on a thread of its own, before the
    // windows are built; the load of the start-up takes what it read (or waits for the
    // rest). Shows, writes and changes nothing: the load does all that, in its place.
    void startReadingDatabase();
    // The same, started before this object was made (readDatabaseAhead); ignored when a read
    // ahead is already under way.
    void takeReadAhead(std::future<DatabaseReadAhead> readAhead);

    // The database file's path in the data folder (made unless it is the user's own);
    // a missing folder switches saving off, with an alert.
    QString pathForDataFile(bool* folderMissing = nullptr);
    // The start-up's load of a set-up database: the file in the data folder, unless the folder is missing.
    void readDataFolder();
    // Reads the clients of the file at path into the client list (none when it does not
    // exist); false, with saving switched off and the user told, when it cannot be read.
    bool readDatabaseFile(const QString& path);

    // Writes the tree to the database file unless saving is off or the file holds it already.
    // A database file that another program changed since this run last read or wrote it is
    // never written over: the user chooses first (see askAboutChangedFile()).
    void saveDataToDisk();
    // The Save command: saves, and repeats why nothing is saved while saving is off.
    void save();
    // The timer's save. After the user put off the question about a changed database file,
    // it writes nothing and does not ask again (the Save command and quitting do).
    void autoSave();
    // A save every 30 seconds, until stopAutosaving().
    void startAutosaving();
    void stopAutosaving();

    // True when the database file could not be read in this run (saving then stays off).
    bool databaseUnreadable() const { return m_databaseUnreadable; }
    // Why saving is off in this run (the message the user was shown), empty while it is on.
    const QString& savingOffReason() const { return m_savingOffMessage; }
    // Repeats why saving is off (an alert with this title), when it is.
    void repeatSavingOffReason(const QString& titleKey);
    // After an import replaced the whole client list: a database file that could
    // not be read in this run is kept under a new name beside it ("brevalo.kxdb4.unreadable-"
    // and the date and time, never over an existing file), and saving goes on.
    // Answers the new path: empty when the database was readable or its file is gone.
    // A failure, with nothing changed and saving still off, when the file cannot be moved.
    Result<QString> setAsideUnreadableDatabase();
    // True when the load of this run found the data folder missing (zip backups: no database archive then).
    bool dataFolderMissingAtLoad() const { return m_folderMissingAtLoad; }

    // The program is on its way out (or no longer): a database file changed by another
    // program is then never left without the tree. Putting the question off, or the quit
    // of a signal, keeps the changed file and saves the tree beside it under a new name.
    void setQuitting(bool quitting) { m_quitting = quitting; }
    // True when the last save wrote nothing because it failed, and the tree is not what
    // the file holds: quitting now would lose the changes since the last good save.
    bool unsavedAfterFailedSave() const;
    // Why the last save failed (the message the user was shown, or would have been).
    const QString& lastSaveFailure() const { return m_lastSaveFailure; }

    // Removes what killed saves left in the folder (the temporary files of the database's
    // atomic write, by their exact name pattern); only while this program holds the
    // folder's lock, so never a file another program is writing. Answers how many went.
    int removeWriteLeftOvers(const QString& folder);
    // The names the two databases get when the file was changed by another program, for a
    // moment given as "yyyy-MM-dd-HHmmss" (never the name of an existing file).
    static QString ownCopyName(const QString& folder, const QString& moment);
    static QString changedFileName(const QString& folder, const QString& moment);
    // True when the folder holds a database put there under one of these names.
    static bool holdsChangedFileCopies(const QString& folder);

private:
    bool readDatabaseFileOnce(const QString& path);
    // Takes the lock of the folder; when nothing may be written there (another program holds
    // it, or its lock file cannot be opened), answers why, in the user's language.
    QString lockDatabaseFolder(const QString& folder);
    // A save that wrote nothing: logged, and told once until a save succeeds.
    void reportSaveFailure(const QString& reason);
    // Writes the tree to the file unless the file holds it already. A file of another stamp
    // than the one last read or written has its content compared first, unless `contentChecked`.
    void startWrite(const QString& path, bool contentChecked = false);
    void writeFinished(const DatabaseWriter::Outcome& outcome);
    // Remembers what the database file holds now: the tree at this change count.
    void rememberDatabaseFile(const QString& path, quint64 generation, const std::optional<FileStamp>& stamp);
    // True when the file at path is, untouched, the one last written (or read), and the
    // tree has not changed since.
    bool databaseFileIsCurrent(const QString& path) const;
    void reportUnreadableDatabase(const QString& path, const QString& why);
    // True when a database file lies at path that is not the one this run last read or
    // wrote there (a file that is gone is not: it is written again).
    bool changedOnDisk(const QString& path) const;
    // True when the file at path has another stamp than the one this run last read or wrote there
    // and the digest of what that held is known: then its content tells whether it changed.
    bool stampChangedOver(const QString& path) const;
    // Compares the file's content with what this run last read or wrote (a large file on a thread
    // of its own, the save going on when it is done): the same bytes are no change, the new stamp
    // is taken and the save goes on; other bytes are a change (askAboutChangedFile()).
    void checkContent(const QString& path);
    void finishContentCheck(quint64 number);
    void contentChecked(const QString& path, const FileStamp& known, quint64 digest,
                        const std::optional<FileContent>& content);
    // The database file at path was changed by another program: the user chooses between
    // opening it (the tree first saved beside it) and keeping the tree (the changed file
    // first moved aside). Nothing is written before the answer.
    void askAboutChangedFile(const QString& path);
    // The tree saved beside the database under `copyPath`; false, with the user told, when it cannot be.
    bool saveTreeBeside(const QString& copyPath);
    // Saving went off: remembers why and tells the main window.
    void savingSwitchedOff(const QString& shortReason, const QString& message);

    Services m_s;
    SharedControllers m_ctl;
    ClientList& m_clients;
    AppWindows* m_windows = nullptr;
    DatabaseLock* m_databaseLock = nullptr;
    QString m_databaseLockNote;
    std::unique_ptr<RepeatingTimer> m_autosaveTimer;
    bool m_folderMissingAtLoad = false;
    bool m_databaseUnreadable = false;
    QString m_unreadablePath; // the database file that could not be read
    bool m_saveFailureShown = false;
    QString m_savingOffMessage;
    // The database file as this run last wrote or read it: while the records have not
    // changed since and the file is untouched, a save writes nothing.
    struct KnownFile {
        QString path;
        FileStamp stamp;
        quint64 generation = 0; // the record change count the file holds
    };
    std::optional<KnownFile> m_knownFile;
    // The database file as this run last read or wrote it, even when the tree changed since
    // (no stamp: there was no file): a file found otherwise was changed by another program.
    struct DiskState {
        QString path;
        std::optional<FileStamp> stamp;
        std::optional<quint64> digest; // of its bytes, when known
        DiskState(QString p, std::optional<FileStamp> s, std::optional<quint64> d = std::nullopt)
            : path(std::move(p)), stamp(s), digest(d)
        {
        }
    };
    std::optional<DiskState> m_onDisk;
    // The content of a database file of another stamp being compared on a thread of its own.
    struct ContentCheck {
        QString path;
        FileStamp known;        // the stamp of the file last read or written
        quint64 digest = 0;     // the digest of its bytes
        quint64 number = 0;
        bool autosaving = false; // started by the autosave
        std::optional<FileContent> content; // written by the thread, read after it was joined
        std::thread thread;
    };
    std::unique_ptr<ContentCheck> m_contentCheck;
    quint64 m_contentCheckNumber = 0;
    qint64 m_contentCheckAtOnceBytes = qint64(4) << 20;
    std::optional<FileStamp> m_otherContentStamp; // a file last found to hold other bytes
    std::unique_ptr<QObject> m_mainThread = std::make_unique<QObject>(); // where the thread reports its end
    bool m_askingAboutChange = false; // the question runs: nothing is written meanwhile
    bool m_changeQuestionPutOff = false; // the user chose to decide later
    bool m_autosaving = false;
    bool m_quitting = false;
    bool m_lastSaveFailed = false;
    QString m_lastSaveFailure;
    std::unique_ptr<DatabaseWriter> m_writer;
    std::optional<qint64> m_copySliceNs; // the writer's own unless set
    // The database file read ahead (startReadingDatabase, takeReadAhead).
    std::future<DatabaseReadAhead> m_readAhead;
    QString m_heldBackPath; // a save asked for while another one ran: where it goes
};

} // namespace selvano

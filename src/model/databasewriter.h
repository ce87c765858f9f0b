#pragma once
// Writes the database archive: the records are frozen on the caller's thread (the values
// are shared until they change; a large tree a few milliseconds at a time), archived and
// written atomically on a thread of their own, so the window answers while a large
// database is saved. One write runs at a time; its end is reported on the thread that
// owns the writer.
#include "model/record.h"
#include "platform/fileio.h"
#include "platform/result.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace selvano {

class DatabaseWriter : public QObject {
    Q_OBJECT
public:
    struct Job {
        QString path;
        QString rootKey;     // the root dictionary's one key ("clients")
        RecordList records;  // a frozen copy (Record::frozenCopy), owned by the write from now on
        quint64 generation = 0; // the record change count the copy was taken at
        // The file must still be this one (by its content stamp), or gone, when it is replaced;
        // nothing: there must be no file. Not checked unless `guarded`.
        bool guarded = false;
        std::optional<FileStamp> expected;
        // The digest of the bytes that file held (platform/filedigest.h): a file of another stamp
        // holding the very same bytes (touched, copied back, given a new inode) may be replaced.
        std::optional<quint64> expectedDigest;
    };
    struct Outcome {
        QString path;
        quint64 generation = 0;
        Status status;
        std::optional<FileStamp> stamp; // of the file written
        std::optional<quint64> digest;  // of the bytes written
        bool changedOnDisk = false; // not written: another program changed the file meanwhile
    };
    using Completion = std::function<void(const Outcome&)>;

    // In the background the write runs on its own thread; otherwise start() writes at once.
    explicit DatabaseWriter(bool background, QObject* parent = nullptr);
    ~DatabaseWriter() override; // waits for a running write; its completion is not run

    bool inBackground() const { return m_background; }
    // True from start() until the completion has run.
    bool busy() const { return m_busy; }
    // Starts a write; refused (false) while another one runs.
    bool start(Job job, Completion done);
    // Starts a write of a frozen copy of the records `roots` answers (the job's records and
    // generation are the copy's); refused (false) while another one runs. In the background the
    // copy is made a few milliseconds at a time between the event loop's other work, then written
    // on the thread; busy() from now on. When the tree changes meanwhile the copying begins again
    // and asks `roots` again, so the copy holds every change up to its generation.
    bool freezeAndStart(Job job, RecordFreezing::Roots roots, Completion done);
    // Writes the job's records as they are, on this thread, without a frozen copy, and runs the
    // completion before it returns: for when nothing can change them meanwhile (the save at
    // quit), where a copy of a large tree would only add to the program's peak. Refused (false)
    // while another write runs.
    bool writeNow(Job job, Completion done);
    // Waits for a running write and runs its completion now.
    void wait();
    // While the frozen copy of freezeAndStart is being made (busy() too).
    bool isFreezing() const { return m_freezing != nullptr; }
    // How long a part of the copy may take (4 ms; tests take less).
    void setFreezeSlice(qint64 nanoseconds) { m_freezeSliceNs = nanoseconds; }

private:
    static Outcome write(Job& job, bool trim);
    void launch(Job job);
    void freezeOn(bool toTheEnd);
    void finish();

    bool m_background;
    bool m_busy = false;
    quint64 m_jobNumber = 0; // of the write in the background last started
    std::thread m_thread;
    Outcome m_outcome; // written by the thread, read after it was joined
    Completion m_done;
    // A copy being made for the write that follows it.
    std::unique_ptr<RecordFreezing> m_freezing;
    quint64 m_freezeNumber = 0; // of the copy last begun
    qint64 m_freezeSliceNs = 4'000'000;
    Job m_frozenJob;
};

} // namespace selvano

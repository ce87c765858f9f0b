#pragma once
// Writes the database archive: the records are frozen on the caller's thread (cheap:
// the values are shared until they change), archived and written atomically on a
// thread of their own, so the window answers while a large database is saved. One
// write runs at a time; its end is reported on the thread that owns the writer.
#include "model/record.h"
#include "platform/fileio.h"
#include "platform/result.h"

#include <QObject>
#include <QString>

#include <functional>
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
    };
    struct Outcome {
        QString path;
        quint64 generation = 0;
        Status status;
        std::optional<FileStamp> stamp; // of the file written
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
    // Waits for a running write and runs its completion now.
    void wait();

private:
    static Outcome write(Job& job);
    void finish();

    bool m_background;
    bool m_busy = false;
    quint64 m_jobNumber = 0; // of the write in the background last started
    std::thread m_thread;
    Outcome m_outcome; // written by the thread, read after it was joined
    Completion m_done;
};

} // namespace selvano

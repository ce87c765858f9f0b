#include "model/databasewriter.h"

#include "model/archive.h"
#include "platform/memory.h"

#include <QMetaObject>

namespace selvano {

DatabaseWriter::DatabaseWriter(bool background, QObject* parent) : QObject(parent), m_background(background)
{
}

DatabaseWriter::~DatabaseWriter()
{
    if (m_thread.joinable())
        m_thread.join();
}

DatabaseWriter::Outcome DatabaseWriter::write(Job& job)
{
    Outcome out;
    out.path = job.path;
    out.generation = job.generation;
    std::function<Status()> mayReplace;
    if (job.guarded) {
        // Checked again right before the file is replaced: the write may have taken a while.
        mayReplace = [&job, &out] {
            const auto now = fileStamp(job.path);
            if (!now || (job.expected && sameContentStamp(*now, *job.expected)))
                return Status::success();
            out.changedOnDisk = true;
            return Status::failure(QStringLiteral("The file was changed by another program."));
        };
    }
    out.status = writeRecordListFile(job.path, job.rootKey, job.records, mayReplace);
    job.records.clear(); // the copy's dictionaries let go of the values the tree shares
    if (out.status)
        out.stamp = fileStamp(job.path);
    returnFreeMemory(); // the writer's tables: a part of the file's size
    return out;
}

bool DatabaseWriter::start(Job job, Completion done)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_done = std::move(done);
    // What an import or a large change left freed goes back to the system first: the write's
    // tables come from the system then, and the program's peak is not the sum of both.
    returnFreeMemory();
    if (!m_background) {
        m_outcome = write(job);
        finish();
        return true;
    }
    const quint64 number = ++m_jobNumber;
    m_thread = std::thread([this, number, job = std::move(job)]() mutable {
        m_outcome = write(job);
        // Back on the owner's thread; dropped when the writer is gone by then, and passed
        // over when wait() has finished this write already.
        QMetaObject::invokeMethod(
            this,
            [this, number] {
                if (number == m_jobNumber)
                    finish();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void DatabaseWriter::wait()
{
    if (!m_busy)
        return;
    if (m_thread.joinable())
        m_thread.join();
    finish();
}

void DatabaseWriter::finish()
{
    if (!m_busy)
        return; // already finished by wait()
    if (m_thread.joinable())
        m_thread.join(); // it has posted its end: the join is at once
    m_busy = false;
    const Outcome outcome = std::move(m_outcome);
    m_outcome = Outcome();
    Completion done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(outcome);
}

} // namespace selvano

#include "model/databasewriter.h"

#include "model/archive.h"
#include "platform/filedigest.h"
#include "platform/memory.h"

#include <QMetaObject>

namespace selvano {

DatabaseWriter::DatabaseWriter(bool background, QObject* parent) : QObject(parent), m_background(background)
{
}

namespace {

// How often the copying begins again (the tree changed meanwhile) before it is made in one go.
constexpr int kFreezeRestarts = 3;

} // namespace

DatabaseWriter::~DatabaseWriter()
{
    // A copy still being made is made and written now: the save was asked for.
    if (m_freezing)
        freezeOn(true);
    if (m_thread.joinable())
        m_thread.join();
}

DatabaseWriter::Outcome DatabaseWriter::write(Job& job, bool trim)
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
            // Another stamp over the same bytes is no change (a copy put back, a file touched).
            if (job.expected && job.expectedDigest) {
                const auto content = fileContent(job.path);
                if (content && content->digest == *job.expectedDigest)
                    return Status::success();
            }
            out.changedOnDisk = true;
            return Status::failure(QStringLiteral("The file was changed by another program."));
        };
    }
    quint64 digest = 0;
    // The stamp of the file written, not of what is at the path by the time it is asked: another
    // program (a sync client, a restore) may rename its own file over it right after the rename,
    // and that file must count as a change, never as this write.
    std::optional<FileStamp> stamp;
    out.status = writeRecordListFile(job.path, job.rootKey, job.records, mayReplace, &digest, &stamp);
    job.records.clear(); // the copy's dictionaries let go of the values the tree shares
    if (out.status) {
        out.stamp = stamp;
        out.digest = digest;
    }
    if (trim)
        returnFreeMemory(); // the writer's tables: a part of the file's size
    return out;
}

bool DatabaseWriter::start(Job job, Completion done)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_done = std::move(done);
    if (!m_background) {
        // What an import or a large change left freed goes back to the system first: the write's
        // tables come from the system then, and the program's peak is not the sum of both.
        returnFreeMemory();
        m_outcome = write(job, true);
        finish();
        return true;
    }
    launch(std::move(job));
    return true;
}

bool DatabaseWriter::writeNow(Job job, Completion done)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_done = std::move(done);
    returnFreeMemory();
    m_outcome = write(job, true);
    finish();
    return true;
}

bool DatabaseWriter::freezeAndStart(Job job, RecordFreezing::Roots roots, Completion done)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_done = std::move(done);
    m_frozenJob = std::move(job);
    m_freezing = std::make_unique<RecordFreezing>(std::move(roots));
    ++m_freezeNumber;
    freezeOn(!m_background);
    return true;
}

// Copies on for a part (or to the end), then starts the write or comes back on the event loop.
void DatabaseWriter::freezeOn(bool toTheEnd)
{
    if (!m_freezing)
        return;
    const bool whole = toTheEnd || m_freezing->restarts() >= kFreezeRestarts;
    if (!m_freezing->step(whole ? -1 : m_freezeSliceNs)) {
        // The next part when the event loop comes back here; passed over when this copy was
        // finished meanwhile (wait()) and another one is being made.
        QMetaObject::invokeMethod(
            this,
            [this, number = m_freezeNumber] {
                if (number == m_freezeNumber)
                    freezeOn(false);
            },
            Qt::QueuedConnection);
        return;
    }
    Job job = std::move(m_frozenJob);
    m_frozenJob = Job();
    job.records = m_freezing->take();
    job.generation = m_freezing->generation();
    m_freezing.reset();
    if (!m_background) {
        // What an import or a large change left freed goes back to the system first: the write's
        // tables come from the system then, and the program's peak is not the sum of both.
        returnFreeMemory();
        m_outcome = write(job, true);
        finish();
        return;
    }
    launch(std::move(job));
}

void DatabaseWriter::launch(Job job)
{
    const quint64 number = ++m_jobNumber;
    m_thread = std::thread([this, number, job = std::move(job)]() mutable {
        // No trim of the whole heap here or on the owner's thread: it holds the allocator's lock
        // while it walks the heap (a tenth of a second and more with a large tree), and the window
        // would stand still as soon as it asks for memory meanwhile. The allocator gives back the
        // heap's free top by itself; the copy's records are reused by the next save's copy.
        m_outcome = write(job, false);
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
}

void DatabaseWriter::wait()
{
    if (!m_busy)
        return;
    if (m_freezing)
        freezeOn(true);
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

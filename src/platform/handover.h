#pragma once
// Files the desktop hands the program: the paths on its command line when it
// starts, and later the paths another start of the program passes on to it
// (platform/singleprogram.h). Either way they reach the program one by one,
// through the receiver the composition root sets, and never before the
// start-up has loaded the database: what comes earlier is held and delivered,
// in the order it came, when the program says it is ready.
//
// A request without paths means "show yourself" (a second start without
// files): the receiver's reopen runs.
//
// FileHandOver itself needs no desktop: tests hand it paths as the desktop would.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace selvano {

class FileHandOver {
public:
    virtual ~FileHandOver() = default;

    // Who gets the files: `openFile` for each path, `reopen` for a request without paths.
    void setReceiver(std::function<void(const QString& path)> openFile, std::function<void()> reopen);
    // The start-up is over: held requests are delivered now, later ones at once.
    void setReady();
    bool isReady() const { return m_ready; }
    // Held requests (waiting for the start-up).
    int heldCount() const { return int(m_held.size()); }

    // A request from the desktop: delivered now when ready and nothing else is
    // being delivered, held otherwise.
    void handOver(const QStringList& paths);

private:
    void drain();
    void deliver(const QStringList& paths);

    std::function<void(const QString&)> m_openFile;
    std::function<void()> m_reopen;
    std::vector<QStringList> m_held;
    bool m_ready = false;
    bool m_delivering = false;
};

// The files named on a command line (the program's own name first, as in
// QCoreApplication::arguments()), made absolute against `workingFolder`. A
// single "--" before the files is skipped; empty arguments are left out.
QStringList commandLinePaths(const QStringList& arguments, const QString& workingFolder);

// The message a start sends to the program running: "SLVO", the payload's
// length as a 32-bit big-endian number, then the payload, each path as UTF-8
// ended by a NUL byte. No paths: an empty payload ("show yourself").
namespace handover {
inline constexpr char kMagic[4] = {'S', 'L', 'V', 'O'};
inline constexpr int kHeaderSize = 8;
inline constexpr qsizetype kMaxPayload = 1024 * 1024; // far more than any file manager sends
inline constexpr int kMaxPaths = 1000;
inline constexpr int kMaxPathBytes = 4096; // PATH_MAX
} // namespace handover

// The message for the paths; every path must be absolute (see commandLinePaths).
QByteArray encodeHandOver(const QStringList& absolutePaths);

struct DecodedHandOver {
    enum class State { Incomplete, Complete, Refused };
    State state = State::Incomplete;
    QStringList paths;  // when Complete
    QString error;      // when Refused: why, for the log
    qsizetype size = 0; // when Complete: the bytes the message took
};

// Reads one message from the start of `bytes`. Incomplete while a sane message
// may still be arriving; Refused as soon as the bytes cannot be one: another
// magic, a length beyond kMaxPayload, a payload that is not UTF-8, not ended by
// NUL, or holding an empty or relative path, a path over kMaxPathBytes or more
// than kMaxPaths paths.
DecodedHandOver decodeHandOver(const QByteArray& bytes);

} // namespace selvano

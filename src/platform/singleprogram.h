#pragma once
// One program per user. Two programs on one database would overwrite each
// other's saves every 30 seconds, so a start first claims the user's program:
//
// - The first start takes the lock file "selvano.lock" in the user's runtime
//   folder ($XDG_RUNTIME_DIR) and listens on the local socket "selvano.socket"
//   beside it (user access only). It holds the lock until it ends.
// - A later start finds the lock taken, connects, sends its absolute paths
//   (none: "show the window"), waits for the running program to confirm and
//   ends at once.
// - A start that finds the lock taken but nobody listening (the other program
//   is starting up, or quitting: it stops listening before its last save)
//   tries again for a few seconds; then it says so and ends.
// - A lock left by a program that crashed is stale: the start takes it and
//   replaces the socket left beside it, without sending anything to it.
//
// The running program reads each connection's message (platform/handover.h):
// a sane message goes to its FileHandOver, anything else is dropped with a
// log line, and so is a connection that says nothing for a few seconds.
//
// The socket is a plain Unix domain socket watched by the main loop (QSocketNotifier): Qt's
// network library, which every start would map and relocate for it, is loaded only when the
// program goes to the network (platform/network.h).
#include "platform/alerts.h"
#include "platform/handover.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;


namespace selvano {

class Localizer;
class Log;
class SingleProgramLock; // the flock, in singleprogram.cpp

class SingleProgram : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Running,    // this is the user's program: it listens now
        HandedOver, // the running program took the paths: end this start
        NoAnswer,   // another program holds the lock and does not answer: end this start
    };

    // `handOver` gets what later starts send; `log` may be null.
    SingleProgram(FileHandOver* handOver, Log* log, QObject* parent = nullptr);
    ~SingleProgram() override; // stops listening, then gives the lock up

    // The folder of the lock and the socket: the user's runtime folder unless set.
    static QString defaultFolder();
    void setFolder(const QString& folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    QString socketPath() const;
    QString lockPath() const;

    // Takes the lock when no other program holds it, and nothing else: this may run before
    // the toolkit is up (the start reads its database ahead only then). claim() then
    // listens at once; false changes nothing, and claim() goes its usual way.
    bool takeLockIfFree();

    // Becomes the user's program, or hands the paths to the running one. While
    // the lock is held and nobody listens, retries for `retrySeconds`.
    Outcome claim(const QStringList& absolutePaths, double retrySeconds = 5.0);

    // The program is quitting: later starts are no longer taken in. The lock
    // stays until this object goes, after the last save.
    void stopListening();
    // The user called the quit off: later starts are taken in again.
    void resumeListening();
    bool isListening() const;

    // Sends the paths to the program listening at the socket and waits for its
    // confirmation; false when nobody there takes them.
    static bool handOverTo(const QString& socketPath, const QStringList& absolutePaths);

    // How long a connection may take to send its message.
    static constexpr int kReadTimeoutMs = 5000;

private:
    class Connection; // one later start's connection, in singleprogram.cpp
    bool listen();
    void takeConnection();
    void readFrom(Connection* connection);
    void drop(Connection* connection, const QString& why);
    void logLine(const QString& text);

    FileHandOver* m_handOver;
    Log* m_log;
    QString m_folder;
    std::unique_ptr<SingleProgramLock> m_lock;
    int m_listener = -1;
    QSocketNotifier* m_listening = nullptr;
};

// The alert of a start that found another program holding the lock without
// answering (looked up): the user is asked to try again in a moment.
Alert programNotAnsweringAlert(const Localizer* localizer);

} // namespace selvano

/*
 * Keeps one running program per user with a file lock and a Unix domain socket. claim() either
 * takes the lock and listens, or sends its paths through handOverTo() to the program that holds
 * it. On the listening side takeConnection() accepts, readFrom() gathers bytes until
 * decodeHandOver() can judge them, and the event loop then passes the paths to the FileHandOver.
 * The lock must be held before listen(), which removes whatever lies at the socket's path, and
 * must outlast stopListening(), which would otherwise unlink the socket of the next program.
 */
#include "platform/singleprogram.h"

#include "platform/localization.h"
#include "platform/log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace selvano {

namespace {
const char kAcknowledge = '1';

// The address of the socket at `path`; false when the path does not fit.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A name as long as sun_path is refused too, because the terminating zero left by memset needs
    // the last byte: with 108 bytes of room, 107 fit.
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Waits until `fd` is ready for `events` or `deadline` (ms of `clock`) has passed.
bool waitFor(int fd, short events, const QElapsedTimer& clock, qint64 deadline)
{
    for (;;) {
        // Worked out anew in each round, so a poll() interrupted by a signal goes on with the time
        // left and not with the full wait.
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

QString systemError()
{
    // Reads errno as it stands, so it must come right after the failed call: listen() logs before
    // it closes and unlinks.
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

// A later start's connection: its socket, watched for what it sends, and what it sent so far.
class SingleProgram::Connection : public QObject {
public:
    // With the owner as parent, connections still open when the SingleProgram goes are closed with
    // it.
    Connection(int fd, SingleProgram* owner) : QObject(owner), fd(fd), notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)) {}
    ~Connection() override
    {
        // The notifier goes before the descriptor is closed, so the event loop does not watch a
        // closed or reused number.
        delete notifier;
        ::close(fd);
    }
    int fd;
    QSocketNotifier* notifier;
    QByteArray received;
    // deleteLater() leaves the object alive until the event loop runs again; this flag keeps a
    // further read or the timeout from handling it a second time.
    bool done = false; // answered or dropped
};

// The lock: an flock on a file. The kernel gives it up when the process ends,
// however it ends, so a crashed program leaves no lock behind.
class SingleProgramLock {
public:
    explicit SingleProgramLock(const QString& path) : m_path(path) {}
    ~SingleProgramLock() { release(); }

    enum class Result { Taken, Held, Failed };
    Result tryTake()
    {
        // The file stays open after a try that found the lock held, so the next try only repeats
        // the flock().
        if (m_fd < 0) {
            // O_CLOEXEC matters for the lock: an flock lasts as long as any copy of the descriptor
            // is open, so a child program inheriting it would keep the lock after this one ended.
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_fd < 0) {
                m_error = QString::fromLocal8Bit(std::strerror(errno));
                return Result::Failed;
            }
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return Result::Taken;
        if (errno == EWOULDBLOCK)
            return Result::Held;
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing gives the lock up
        m_fd = -1;
    }
    const QString& error() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

SingleProgram::SingleProgram(FileHandOver* handOver, Log* log, QObject* parent)
    : QObject(parent), m_handOver(handOver), m_log(log), m_folder(defaultFolder())
{
}

SingleProgram::~SingleProgram()
{
    stopListening();
    m_lock.reset();
}

QString SingleProgram::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleProgram::socketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("selvano.socket"));
}

QString SingleProgram::lockPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("selvano.lock"));
}

void SingleProgram::logLine(const QString& text)
{
    if (m_log)
        m_log->line(text);
}

bool SingleProgram::takeLockIfFree()
{
    if (m_lock)
        return true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    auto lock = std::make_unique<SingleProgramLock>(lockPath());
    if (lock->tryTake() != SingleProgramLock::Result::Taken)
        return false;
    // Stored only once taken, because claim() and resumeListening() read a non-null m_lock as a
    // lock that is held.
    m_lock = std::move(lock);
    return true;
}

SingleProgram::Outcome SingleProgram::claim(const QStringList& absolutePaths, double retrySeconds)
{
    if (m_lock) { // taken before the toolkit was up
        // The outcome is Running even if listen() fails: the program then works without taking in
        // files, and the lock still keeps other starts out.
        listen();
        return Outcome::Running;
    }
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        logLine(QStringLiteral("no runtime folder: other starts of the program cannot hand files to this one"));
        return Outcome::Running;
    }
    m_lock = std::make_unique<SingleProgramLock>(lockPath());
    QElapsedTimer clock;
    clock.start();
    bool waited = false;
    for (;;) {
        // Each round tries the lock before the socket, so when the holder ends during the wait,
        // this start becomes the running program.
        switch (m_lock->tryTake()) {
        case SingleProgramLock::Result::Taken:
            listen();
            return Outcome::Running;
        case SingleProgramLock::Result::Failed:
            // Better one program without the guard than none at all.
            logLine(QStringLiteral("the program lock cannot be used: ") + m_lock->error());
            m_lock.reset();
            return Outcome::Running;
        case SingleProgramLock::Result::Held:
            break;
        }
        if (handOverTo(socketPath(), absolutePaths))
            return Outcome::HandedOver;
        if (!waited) {
            waited = true;
            logLine(QStringLiteral("another program holds the lock without listening: waiting for it"));
        }
        // Checked after a full try, so even 0 seconds gives one attempt. The limit stops new
        // rounds but does not cut one short: with 5.0, a round begun at 4900 ms may still spend
        // the time limits of handOverTo().
        if (clock.elapsed() >= qint64(retrySeconds * 1000))
            break;
        QThread::msleep(100);
    }
    logLine(QStringLiteral("another program holds the lock and does not answer"));
    m_lock.reset();
    return Outcome::NoAnswer;
}

bool SingleProgram::listen()
{
    const QString path = socketPath();
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        logLine(QStringLiteral("cannot listen for other starts of the program: the socket's path is too long"));
        return false;
    }
    // Non-blocking, because takeConnection() accepts until nothing is waiting, and its last
    // accept4() must return rather than hold up the main loop.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        logLine(QStringLiteral("cannot listen for other starts of the program: ") + systemError());
        return false;
    }
    // Whatever is at the socket's place was left by a program that ended
    // without cleaning up: this start holds the lock, so no program listens there.
    ::unlink(address.sun_path);
    // Only this user may connect: the socket is made so before anyone can (before listen()).
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        logLine(QStringLiteral("cannot listen for other starts of the program: ") + systemError());
        ::close(fd);
        ::unlink(address.sun_path);
        return false;
    }
    m_listener = fd;
    m_listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleProgram::takeConnection);
    return true;
}

void SingleProgram::stopListening()
{
    if (m_listener < 0)
        return;
    // The notifier goes first, while its descriptor is still open. The -1 set below is what
    // isListening() and resumeListening() go by, and it makes a second call do nothing.
    delete m_listening;
    m_listening = nullptr;
    ::close(m_listener);
    m_listener = -1;
    ::unlink(QFile::encodeName(socketPath()).constData());
}

void SingleProgram::resumeListening()
{
    if (m_listener < 0 && m_lock)
        listen();
}

bool SingleProgram::isListening() const
{
    return m_listener >= 0;
}

bool SingleProgram::handOverTo(const QString& socketPath, const QStringList& paths)
{
    sockaddr_un address;
    if (socketPath.isEmpty() || !socketAddress(socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Closes the socket on every way out of the function from here on.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    QElapsedTimer clock;
    clock.start();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return false;
        int error = 0;
        socklen_t length = sizeof error;
        // Being writable does not yet mean being connected, so the socket's pending error is read
        // as well.
        if (!waitFor(fd, POLLOUT, clock, 1000) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }
    const QByteArray message = encodeHandOver(paths);
    qsizetype sent = 0;
    // Deadlines are points on the one clock started above: if connecting took 200 ms, writing must
    // be done by 2200 ms. The read deadline is set only after the last byte went out, so slow
    // writing takes nothing from it.
    const qint64 writeDeadline = clock.elapsed() + 2000;
    while (sent < message.size()) {
        // MSG_NOSIGNAL turns a vanished receiver into an error return; otherwise SIGPIPE would end
        // this process. A call may take only part of the message, so the next one starts at
        // `sent`.
        const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, clock, writeDeadline))
                return false;
        } else {
            return false;
        }
    }
    const qint64 readDeadline = clock.elapsed() + 3000;
    for (;;) {
        char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1)
            return answer == kAcknowledge;
        // Zero means the other side closed without confirming, as drop() does, so the paths count
        // as not taken.
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        if (errno == EAGAIN && !waitFor(fd, POLLIN, clock, readDeadline))
            return false;
    }
}

void SingleProgram::takeConnection()
{
    while (m_listener >= 0) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none waiting (or the system refused one: the later start retries)
        }
        auto* connection = new Connection(fd, this);
        connect(connection->notifier, &QSocketNotifier::activated, connection, [this, connection] { readFrom(connection); });
        // The timer may fire after the connection was deleted; the QPointer is null by then and
        // the timeout does nothing.
        QPointer<Connection> guard(connection);
        // The time runs from accepting and is not extended by bytes that arrive, so a sender that
        // trickles its message is dropped as well.
        QTimer::singleShot(kReadTimeoutMs, this, [this, guard] {
            if (guard && !guard->done)
                drop(guard, QStringLiteral("a start of the program sent nothing usable in time"));
        });
        // The message may have come in together with the connection, so it is read without waiting
        // for the notifier.
        readFrom(connection);
    }
}

void SingleProgram::readFrom(Connection* connection)
{
    if (connection->done)
        return; // answered or dropped already
    bool ended = false;
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            connection->received.append(buffer, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN only means nothing more for now, and the notifier calls again later. End of
        // stream or another error means no more will come.
        ended = n == 0 || errno != EAGAIN;
        break;
    }
    // Decodes all bytes received so far each time, so a message may arrive in pieces. This comes
    // before `ended` is looked at: a complete message counts even if its sender has closed
    // already.
    const DecodedHandOver message = decodeHandOver(connection->received);
    switch (message.state) {
    case DecodedHandOver::State::Incomplete:
        if (ended) {
            connection->done = true; // the start went away before it finished: nothing to answer
            connection->deleteLater();
        }
        return;
    case DecodedHandOver::State::Refused:
        drop(connection, message.error);
        return;
    case DecodedHandOver::State::Complete:
        break;
    }
    connection->done = true;
    // Confirmed before the paths are delivered, so the other start need not wait for whatever
    // opening the files brings up.
    [[maybe_unused]] const ssize_t n = ::send(connection->fd, &kAcknowledge, 1, MSG_NOSIGNAL);
    // The other side closing makes the socket readable again, which would keep waking this
    // connection until it is deleted.
    connection->notifier->setEnabled(false);
    connection->deleteLater(); // closes the socket
    logLine(message.paths.isEmpty() ? QStringLiteral("another start asks to show the window")
                                    : QStringLiteral("another start hands over %1 file(s)").arg(message.paths.size()));
    // Delivered from the event loop: an alert the files bring up must not run inside this socket's signal.
    QTimer::singleShot(0, this, [this, paths = message.paths] {
        // An empty list is passed on too: it is the request to show the window.
        if (m_handOver)
            m_handOver->handOver(paths);
    });
}

void SingleProgram::drop(Connection* connection, const QString& why)
{
    logLine(QStringLiteral("hand-over dropped: ") + why);
    connection->done = true;
    // The shutdown below ends the connection right away, so a start waiting in handOverTo() reads
    // the end of the stream instead of waiting out its deadline.
    connection->notifier->setEnabled(false);
    ::shutdown(connection->fd, SHUT_RDWR);
    connection->deleteLater();
}

Alert programNotAnsweringAlert(const Localizer* localizer)
{
    // As in the other alerts, the key is the English text and stands in when there is no
    // localizer.
    const auto text = [localizer](const QString& key) { return localizer ? localizer->text(key) : key; };
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = text(QStringLiteral("Error!"));
    a.message = text(QStringLiteral("Selvano is already running but does not answer. Please try again in a moment."));
    a.buttons = {QStringLiteral("OK")};
    return a;
}

} // namespace selvano

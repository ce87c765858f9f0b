#include "platform/singleprogram.h"

#include "platform/localization.h"
#include "platform/log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace selvano {

namespace {
const char kBufferProperty[] = "selvanoHandOverBuffer";
const char kAcknowledge = '1';
} // namespace

// The lock: an flock on a file. The kernel gives it up when the process ends,
// however it ends, so a crashed program leaves no lock behind.
class SingleProgramLock {
public:
    explicit SingleProgramLock(const QString& path) : m_path(path) {}
    ~SingleProgramLock() { release(); }

    enum class Result { Taken, Held, Failed };
    Result tryTake()
    {
        if (m_fd < 0) {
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
    m_lock = std::move(lock);
    return true;
}

SingleProgram::Outcome SingleProgram::claim(const QStringList& absolutePaths, double retrySeconds)
{
    if (m_lock) { // taken before the toolkit was up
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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever is at the socket's place was left by a program that ended
    // without cleaning up: this start holds the lock, so no program listens there.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        logLine(QStringLiteral("cannot listen for other starts of the program: ") + m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleProgram::takeConnection);
    return true;
}

void SingleProgram::stopListening()
{
    if (!m_server)
        return;
    m_server->close(); // removes the socket file
    delete m_server;
    m_server = nullptr;
}

void SingleProgram::resumeListening()
{
    if (!m_server && m_lock)
        listen();
}

bool SingleProgram::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleProgram::handOverTo(const QString& socketPath, const QStringList& paths)
{
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(encodeHandOver(paths));
    if (!socket.waitForBytesWritten(2000))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(3000))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kAcknowledge;
}

void SingleProgram::takeConnection()
{
    while (QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(kReadTimeoutMs, this, [this, guard] {
            if (guard && guard->property(kBufferProperty).isValid())
                drop(guard, QStringLiteral("a start of the program sent nothing usable in time"));
        });
        socket->setProperty(kBufferProperty, QByteArray());
        readFrom(socket);
    }
}

void SingleProgram::readFrom(QLocalSocket* socket)
{
    const QVariant held = socket->property(kBufferProperty);
    if (!held.isValid())
        return; // answered or dropped already
    const QByteArray bytes = held.toByteArray() + socket->readAll();
    const DecodedHandOver message = decodeHandOver(bytes);
    switch (message.state) {
    case DecodedHandOver::State::Incomplete:
        socket->setProperty(kBufferProperty, bytes);
        return;
    case DecodedHandOver::State::Refused:
        drop(socket, message.error);
        return;
    case DecodedHandOver::State::Complete:
        break;
    }
    socket->setProperty(kBufferProperty, QVariant());
    socket->write(&kAcknowledge, 1);
    socket->flush();
    socket->disconnectFromServer();
    logLine(message.paths.isEmpty() ? QStringLiteral("another start asks to show the window")
                                    : QStringLiteral("another start hands over %1 file(s)").arg(message.paths.size()));
    // Delivered from the event loop: an alert the files bring up must not run inside this socket's signal.
    QTimer::singleShot(0, this, [this, paths = message.paths] {
        if (m_handOver)
            m_handOver->handOver(paths);
    });
}

void SingleProgram::drop(QLocalSocket* socket, const QString& why)
{
    logLine(QStringLiteral("hand-over dropped: ") + why);
    socket->setProperty(kBufferProperty, QVariant());
    socket->abort();
    socket->deleteLater();
}

Alert programNotAnsweringAlert(const Localizer* localizer)
{
    const auto text = [localizer](const QString& key) { return localizer ? localizer->text(key) : key; };
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = text(QStringLiteral("Error!"));
    a.message = text(QStringLiteral("Selvano is already running but does not answer. Please try again in a moment."));
    a.buttons = {QStringLiteral("OK")};
    return a;
}

} // namespace selvano

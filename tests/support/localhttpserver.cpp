/*
 * Serves scripted HTTP answers on a loopback port from a thread of its own, so it keeps answering
 * while a test's thread waits. Tests store answers by path and read back the recorded requests;
 * both sides meet in one State behind a mutex. For a connection, the worker gathers bytes until a
 * request is complete, records it, picks the stored answer or a 404, and writes it after the
 * answer's delay. The sockets belong to the worker's thread, so the constructor and destructor
 * start and stop it through blocking calls into that thread.
 */
#include "localhttpserver.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace testsupport {

// Used from both threads, so hold mutex for any access to the other members. The public getters
// return copies, and callers need no lock for those.
struct LocalHttpServer::State {
    mutable QMutex mutex;
    QMap<QByteArray, Answer> answers;
    QList<Request> requests;
    int connections = 0;
};

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Reads one request from the socket's buffer; false while it is incomplete.
bool parseRequest(QByteArray& buffer, LocalHttpServer::Request& out)
{
    // An incomplete request leaves the buffer untouched, so the caller can append the next bytes
    // and try again.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    LocalHttpServer::Request request;
    // value() gives an empty entry where a part is missing, so a malformed first line can't index
    // out of range.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing or unreadable length becomes 0, which means no body.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": with a head of 50 bytes and a length of 10, 64 bytes
    // must have arrived.
    if (buffer.size() < headEnd + 4 + length)
        return false;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    out = request;
    return true;
}

} // namespace

// Lives on the server's thread: the listening socket and its connections.
class LocalHttpServer::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    quint16 listen()
    {
        // Created here and not in the constructor, which runs on the caller's thread; a socket
        // must belong to the thread whose event loop serves it.
        m_server = new QTcpServer(this);
        // Port 0 lets the system pick a free one, so servers running side by side don't collide.
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, hence the loop.
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(socket);
        });
        return m_server->serverPort();
    }

    void stop()
    {
        if (m_server)
            m_server->close();
        // Sockets that have already deleted themselves read as null here, and deleting null does
        // nothing.
        for (const QPointer<QTcpSocket>& socket : std::as_const(m_sockets))
            delete socket.data();
        m_sockets.clear();
    }

private:
    void serve(QTcpSocket* socket)
    {
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->connections;
        }
        m_sockets.append(socket);
        // Shared with the handler, so a request that arrives in pieces is collected across several
        // signals.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            Request request;
            if (!parseRequest(*buffer, request))
                return;
            Answer answer;
            bool found = false;
            {
                QMutexLocker lock(&m_state->mutex);
                m_state->requests.append(request);
                const QByteArray path = request.target.left(request.target.indexOf('?') < 0
                                                                ? request.target.size()
                                                                : request.target.indexOf('?'));
                // The full target is tried before the bare path: an answer for "/a?x=1" wins over
                // one for "/a", which serves the other queries.
                for (const QByteArray& key : {request.target, path}) {
                    const auto it = m_state->answers.constFind(key);
                    if (it != m_state->answers.cend()) {
                        answer = *it;
                        found = true;
                        break;
                    }
                }
            }
            if (!found) {
                answer.status = 404;
                answer.body = "not found";
            }
            // The request is already recorded, but the connection stays open without a reply, so
            // the client runs into its own timeout.
            if (answer.never)
                return;
            // The client may hang up during the delay and the socket be deleted; the guard then
            // reads null.
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(answer.delayMs, this, [guarded, answer] {
                if (!guarded)
                    return;
                QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
                if (answer.status != 204 && answer.status >= 200) {
                    head += "Content-Type: " + answer.contentType + "\r\n";
                    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
                }
                head += answer.headers;
                head += "Connection: close\r\n\r\n";
                guarded->write(head);
                if (answer.status != 204)
                    guarded->write(answer.body);
                // Closes only after the written bytes have been sent.
                guarded->disconnectFromHost();
            });
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    std::shared_ptr<State> m_state;
    QTcpServer* m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_sockets;
};

LocalHttpServer::LocalHttpServer() : m_state(std::make_shared<State>()), m_thread(std::make_unique<QThread>())
{
    m_worker = new Worker(m_state);
    // Must happen before the thread starts listening, and works only because the worker has no
    // parent.
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Blocks until the worker is listening, so m_port is set before the constructor returns.
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    // Needs the thread's event loop, so it comes before quit(); wait() follows because a QThread
    // must not be destroyed while running.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString LocalHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// Replaces an earlier answer for the same path and applies to requests read from then on.
void LocalHttpServer::setAnswer(const QByteArray& path, const Answer& answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->answers.insert(path, answer);
}

void LocalHttpServer::setAnswer(const QByteArray& path, int status, const QByteArray& body)
{
    Answer answer;
    answer.status = status;
    answer.body = body;
    setAnswer(path, answer);
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->requests;
}

QList<QByteArray> LocalHttpServer::targets() const
{
    QList<QByteArray> out;
    for (const Request& r : requests())
        out << r.target;
    return out;
}

int LocalHttpServer::connectionCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->connections;
}

bool LocalHttpServer::waitForRequests(int count, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (requests().size() >= count)
            return true;
        QThread::msleep(10);
    }
    // Looks once more, for a request that came in during the last sleep.
    return requests().size() >= count;
}

} // namespace testsupport

#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a free port) for the tests of the
// network service and of the features that use it. It runs on a thread of its
// own, so it answers while a test waits in any way (the event loop of the test
// or a sleep), and a test process may talk to it from another process too.
//
// Each path has a scripted answer: status, body, a delay before answering, or
// no answer at all. A path without one gets 404. Every complete request is
// recorded (method, target, headers, body); every connection is counted.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>

class QThread;

namespace testsupport {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain; charset=utf-8";
        int delayMs = 0;      // wait this long before answering
        bool never = false;   // keep the connection open and never answer
        QByteArray headers;   // more header lines, each ending in "\r\n" ("Location: ...\r\n")
    };
    struct Request {
        QByteArray method;
        QByteArray target; // the path with its query, as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // Listens at once; port() is valid after the constructor.
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT/"
    QString baseAddress() const;

    // The answer to requests whose target (first) or path without the query is `path`.
    void setAnswer(const QByteArray& path, const Answer& answer);
    void setAnswer(const QByteArray& path, int status, const QByteArray& body = {});

    QList<Request> requests() const;
    QList<QByteArray> targets() const;
    int connectionCount() const;
    // Waits (sleeping, no event loop needed) until `count` requests were recorded.
    bool waitForRequests(int count, int timeoutMs) const;

    // Used by the server's thread.
    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
    class Worker;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
};

} // namespace testsupport

// The module "selvano-network": the requests of platform/network.h on QNetworkAccessManager. It
// holds nothing of the program but this engine; the service checks the addresses before.
#include "platform/network.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace {

using namespace selvano;

// Each running request has one entry in m_pending, keyed by its reply. Timeout, refused redirect,
// oversized body and normal end all leave through finished(), which removes the entry before it
// queues the answer, so `done` is called at most once per request.
class QtNetworkEngine final : public QObject, public NetworkEngine {
public:
    explicit QtNetworkEngine(PermittedUrl permitted) : m_permitted(permitted)
    {
        // No cache, no stored cookies: every answer comes from the server.
        m_manager.setCache(nullptr);
        m_manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }

    // The table is emptied and each reply disconnected before abort(), because abort() emits
    // finished() at once and would otherwise queue an answer during destruction. The replies are
    // deleted here, while m_manager still exists.
    ~QtNetworkEngine() override
    {
        const auto pending = std::exchange(m_pending, {});
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            QNetworkReply* reply = it.key();
            reply->disconnect(this);
            reply->abort();
            delete reply;
            delete it->timer;
        }
    }

    // A request stops counting when its reply has finished, which is slightly before its queued
    // `done` runs.
    int pendingRequests() const override { return int(m_pending.size()); }

    void send(const Request& r, std::function<void(const NetworkReply&)> done) override
    {
        QNetworkRequest request(r.url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply* reply = nullptr;
        if (r.form) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
            request.setHeader(QNetworkRequest::ContentLengthHeader, r.body.size());
            reply = m_manager.post(request, r.body);
        } else {
            // Without `form` the body in the request is not sent, only the method, address and
            // attributes.
            reply = m_manager.sendCustomRequest(request, r.method);
        }
        const qint64 maxBody = r.maxBodyBytes;

        // The entry has to exist before the signals are connected, since abortAs() and finished()
        // ignore a reply they can't find in the table.
        Pending& pending = m_pending[reply];
        pending.done = std::move(done);
        pending.maxBody = maxBody;
        // Started once and not restarted by progress or redirects, so it limits the whole
        // exchange: with 30000 ms, a body still arriving after 30 seconds ends as TimedOut.
        pending.timer = new QTimer(this);
        pending.timer->setSingleShot(true);
        connect(pending.timer, &QTimer::timeout, this, [this, reply] { abortAs(reply, NetworkReply::Outcome::TimedOut); });
        pending.timer->start(r.timeoutMs);

        // Under the user-verified policy Qt waits at each redirect for redirectAllowed(). Without
        // a `permitted` function every redirect is refused.
        connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
            if (m_permitted && m_permitted(target))
                emit reply->redirectAllowed();
            else
                abortAs(reply, NetworkReply::Outcome::Refused);
        });
        // An announced length over the limit ends the request early. With a limit of 4194304
        // bytes, a Content-Length of 4194304 passes and 4194305 aborts.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, maxBody] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > maxBody)
                abortAs(reply, NetworkReply::Outcome::TooLarge);
        });
        // Catches bodies whose length was not announced, by counting what has arrived so far.
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, maxBody](qint64 received, qint64) {
            if (received > maxBody)
                abortAs(reply, NetworkReply::Outcome::TooLarge);
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    }

private:
    // What finished() needs to know of a request. abortedAs has a meaning only when `aborted` is
    // true.
    struct Pending {
        std::function<void(const NetworkReply&)> done;
        QTimer* timer = nullptr;
        qint64 maxBody = 0;
        NetworkReply::Outcome abortedAs = NetworkReply::Outcome::Failed;
        bool aborted = false;
    };

    void abortAs(QNetworkReply* reply, NetworkReply::Outcome outcome)
    {
        auto it = m_pending.find(reply);
        // The first reason wins: a later signal for a request already being aborted doesn't change
        // its outcome.
        if (it == m_pending.end() || it->aborted)
            return;
        it->aborted = true;
        it->abortedAs = outcome;
        // The entry must be marked before this call, because finished() runs inside it, reads the
        // mark and erases the entry. `it` is invalid afterwards.
        reply->abort(); // emits finished()
    }

    void finished(QNetworkReply* reply)
    {
        const auto it = m_pending.find(reply);
        if (it == m_pending.end())
            return;
        // Moved out before the erase, as the handler and the limits are still needed below.
        Pending pending = std::move(*it);
        m_pending.erase(it);
        delete pending.timer;
        reply->disconnect(this);
        // This runs inside a signal of the reply, so its deletion waits for the event loop.
        reply->deleteLater();

        NetworkReply answer;
        answer.url = reply->request().url();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (pending.aborted) {
            answer.outcome = pending.abortedAs;
            if (pending.abortedAs == NetworkReply::Outcome::Refused)
                answer.error = QStringLiteral("redirected to an address that is not a secure server address");
        } else if (status.isValid()) {
            // Any HTTP status counts as answered, so a 404 arrives here with status 404 although
            // Qt reports it as an error too.
            answer.outcome = NetworkReply::Outcome::Answered;
            answer.status = status.toInt();
            answer.body = reply->readAll();
            // The bytes actually read are checked once more. A body over the limit is dropped
            // together with its status, so the reply can't pass for an answer.
            if (answer.body.size() > pending.maxBody) {
                answer.outcome = NetworkReply::Outcome::TooLarge;
                answer.status = 0;
                answer.body.clear();
            }
        } else {
            answer.outcome = NetworkReply::Outcome::Failed;
            answer.error = reply->errorString();
        }
        // The caller hears of it from the main loop, outside the reply's own signals.
        QMetaObject::invokeMethod(this, [done = std::move(pending.done), answer] { done(answer); }, Qt::QueuedConnection);
    }

    PermittedUrl m_permitted;
    QNetworkAccessManager m_manager;
    QHash<QNetworkReply*, Pending> m_pending;
};

} // namespace

// The unmangled, exported name is what the loader looks up. The caller owns the new engine.
extern "C" __attribute__((visibility("default"))) selvano::NetworkEngine* selvano_network(selvano::NetworkEngine::PermittedUrl permitted)
{
    return new QtNetworkEngine(permitted);
}

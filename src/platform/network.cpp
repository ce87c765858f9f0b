#include "platform/network.h"

#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace selvano {

QString NetworkReply::describe() const
{
    const QString where = url.isEmpty() ? QStringLiteral("(no address)") : url.toString(QUrl::RemoveUserInfo);
    switch (outcome) {
    case Outcome::Answered:
        return where + QStringLiteral(": HTTP ") + QString::number(status);
    case Outcome::Refused:
        return where + QStringLiteral(": not sent, ") + error;
    case Outcome::TimedOut:
        return where + QStringLiteral(": no answer in time");
    case Outcome::TooLarge:
        return where + QStringLiteral(": answer too large");
    case Outcome::Failed:
        break;
    }
    return where + QStringLiteral(": ") + error;
}

QString serverBaseAddress(const SettingsStore* settings)
{
    const QString stored = settings ? settings->get(settingkeys::serverAddress).trimmed() : QString();
    return stored.isEmpty() ? kServerAddressPlaceholder : stored;
}

bool isServerAddressSet(const SettingsStore* settings)
{
    const QString stored = settings ? settings->get(settingkeys::serverAddress).trimmed() : QString();
    return !stored.isEmpty() && stored != kServerAddressPlaceholder;
}

bool refusedForNoServerAddress(const NetworkReply& reply, const SettingsStore* settings)
{
    return reply.outcome == NetworkReply::Outcome::Refused && !isServerAddressSet(settings);
}

bool isPermittedServerUrl(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (scheme == QLatin1String("https")) {
        // The placeholder's top-level domain is reserved and never resolves; nothing goes there.
        return host != QUrl(kServerAddressPlaceholder).host() && !host.endsWith(QLatin1String(".invalid")) &&
               host != QLatin1String("invalid");
    }
    if (scheme == QLatin1String("http")) {
        // Only a loopback address written as a number: no name is looked up.
        QHostAddress address;
        return address.setAddress(host) && address.isLoopback();
    }
    return false;
}

std::optional<QUrl> resolveServerUrl(const QString& base, const QString& address)
{
    const QUrl relative(address.trimmed(), QUrl::StrictMode);
    if (!relative.isValid())
        return std::nullopt;
    QUrl url = relative;
    if (relative.isRelative()) {
        const QUrl baseUrl(base.trimmed(), QUrl::StrictMode);
        if (!baseUrl.isValid() || baseUrl.isRelative())
            return std::nullopt;
        url = baseUrl.resolved(relative);
    }
    if (!isPermittedServerUrl(url))
        return std::nullopt;
    return url;
}

// ---- QtNetworkService ---------------------------------------------------------------------

QtNetworkService::QtNetworkService(const SettingsStore* settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

// Made for the first request: most runs send none (no server address, no update check today).
QNetworkAccessManager* QtNetworkService::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        // No cache, no stored cookies: every answer comes from the server.
        m_manager->setCache(nullptr);
        m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return m_manager;
}

QtNetworkService::~QtNetworkService()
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

void QtNetworkService::get(const QString& address, Done done)
{
    send(QStringLiteral("GET"), address, {}, false, std::move(done));
}

void QtNetworkService::postForm(const QString& address, const QByteArray& body, Done done)
{
    send(QStringLiteral("POST"), address, body, true, std::move(done));
}

void QtNetworkService::refuse(const QUrl& url, const QString& address, Done done)
{
    NetworkReply answer;
    answer.outcome = NetworkReply::Outcome::Refused;
    answer.url = url;
    answer.error = QStringLiteral("the address \"%1\" on \"%2\" is not a secure server address")
                       .arg(address, serverBaseAddress(m_settings));
    QMetaObject::invokeMethod(this, [done = std::move(done), answer] { done(answer); }, Qt::QueuedConnection);
}

void QtNetworkService::send(const QString& method, const QString& address, const QByteArray& body, bool form, Done done)
{
    const std::optional<QUrl> url = resolveServerUrl(serverBaseAddress(m_settings), address);
    if (!url) {
        refuse({}, address, std::move(done));
        return;
    }
    QNetworkRequest request(*url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        reply = manager()->post(request, body);
    } else {
        reply = manager()->sendCustomRequest(request, method.toLatin1());
    }

    Pending& pending = m_pending[reply];
    pending.done = std::move(done);
    pending.timer = new QTimer(this);
    pending.timer->setSingleShot(true);
    connect(pending.timer, &QTimer::timeout, this, [this, reply] { abortAs(reply, NetworkReply::Outcome::TimedOut); });
    pending.timer->start(m_timeoutMs);

    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (isPermittedServerUrl(target))
            emit reply->redirectAllowed();
        else
            abortAs(reply, NetworkReply::Outcome::Refused);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBody)
            abortAs(reply, NetworkReply::Outcome::TooLarge);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > m_maxBody)
            abortAs(reply, NetworkReply::Outcome::TooLarge);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void QtNetworkService::abortAs(QNetworkReply* reply, NetworkReply::Outcome outcome)
{
    auto it = m_pending.find(reply);
    if (it == m_pending.end() || it->aborted)
        return;
    it->aborted = true;
    it->abortedAs = outcome;
    reply->abort(); // emits finished()
}

void QtNetworkService::finished(QNetworkReply* reply)
{
    const auto it = m_pending.find(reply);
    if (it == m_pending.end())
        return;
    Pending pending = std::move(*it);
    m_pending.erase(it);
    delete pending.timer;
    reply->disconnect(this);
    reply->deleteLater();

    NetworkReply answer;
    answer.url = reply->request().url();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (pending.aborted) {
        answer.outcome = pending.abortedAs;
        if (pending.abortedAs == NetworkReply::Outcome::Refused)
            answer.error = QStringLiteral("redirected to an address that is not a secure server address");
    } else if (status.isValid()) {
        answer.outcome = NetworkReply::Outcome::Answered;
        answer.status = status.toInt();
        answer.body = reply->readAll();
        if (answer.body.size() > m_maxBody) {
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

} // namespace selvano

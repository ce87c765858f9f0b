/*
 * Turns a requested address into a full one, refuses it unless it is https or http to a numeric
 * loopback address, and passes the rest to an engine loaded from a module on first use. GET and
 * form requests share one send() path, which either queues a failure for later or hands a complete
 * request to the engine. The engine gets the same address check for redirects. The settings are
 * read again for each request, so a changed server address applies from the next one.
 */
#include "platform/network.h"

#include "platform/programmodule.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace selvano {

// User name and password are cut from the address to keep them out of the log. An address that
// could not be resolved has an empty url and gives "(no address): not sent, ..." followed by the
// error.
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

// Missing settings, an empty value and one of spaces only all give the placeholder.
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

// Refused alone is not enough: a bad address or a refused redirect gives it too while a server is
// set. The settings are read at the time of this call, not of the request.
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
        const QByteArray name = host.toLatin1();
        in_addr v4;
        in6_addr v6;
        if (::inet_pton(AF_INET, name.constData(), &v4) == 1)
            return (ntohl(v4.s_addr) >> 24) == 127;
        if (::inet_pton(AF_INET6, name.constData(), &v6) == 1)
            return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
        return false;
    }
    return false;
}

std::optional<QUrl> resolveServerUrl(const QString& base, const QString& address)
{
    // Strict parsing rejects malformed addresses that Qt would otherwise try to correct.
    const QUrl relative(address.trimmed(), QUrl::StrictMode);
    if (!relative.isValid())
        return std::nullopt;
    QUrl url = relative;
    // With a base path of /app/, "notes.txt" becomes /app/notes.txt and "/notes.txt" stays at the
    // root. Without the final slash, "app" itself would be replaced. A full address doesn't use
    // the base.
    if (relative.isRelative()) {
        const QUrl baseUrl(base.trimmed(), QUrl::StrictMode);
        if (!baseUrl.isValid() || baseUrl.isRelative())
            return std::nullopt;
        url = baseUrl.resolved(relative);
    }
    // Checked after resolving, because a relative address can name another host ("//host/path")
    // and takes its scheme from the base.
    if (!isPermittedServerUrl(url))
        return std::nullopt;
    return url;
}

// ---- QtNetworkService ---------------------------------------------------------------------

QtNetworkService::QtNetworkService(const SettingsStore* settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

QtNetworkService::~QtNetworkService() = default;

int QtNetworkService::pendingRequests() const
{
    return m_engine ? m_engine->pendingRequests() : 0;
}

// Made for the first request sent: most runs send none (no server address, no update check today).
NetworkEngine* QtNetworkService::engine(QString* error)
{
    // When loading fails m_engine stays empty, so the next request asks for the module again.
    if (!m_engine) {
        auto entry = reinterpret_cast<SelvanoNetworkEntry>(loadProgramModule("network", "selvano_network", error));
        if (!entry)
            return nullptr;
        m_engine.reset(entry(&isPermittedServerUrl));
    }
    return m_engine.get();
}

void QtNetworkService::get(const QString& address, Done done)
{
    send(QByteArrayLiteral("GET"), address, {}, false, std::move(done));
}

void QtNetworkService::postForm(const QString& address, const QByteArray& body, Done done)
{
    send(QByteArrayLiteral("POST"), address, body, true, std::move(done));
}

// Queued on this object: the handler runs after the caller has returned, and is dropped if the
// service is destroyed first. `done` must not be empty, as calling it would throw.
void QtNetworkService::answerLater(NetworkReply answer, Done done)
{
    QMetaObject::invokeMethod(this, [done = std::move(done), answer] { done(answer); }, Qt::QueuedConnection);
}

void QtNetworkService::send(const QByteArray& method, const QString& address, const QByteArray& body, bool form, Done done)
{
    const std::optional<QUrl> url = resolveServerUrl(serverBaseAddress(m_settings), address);
    // Decided before engine() is called, so a refused address doesn't load the module. The
    // answer's url stays empty.
    if (!url) {
        NetworkReply answer;
        answer.outcome = NetworkReply::Outcome::Refused;
        answer.error = QStringLiteral("the address \"%1\" on \"%2\" is not a secure server address")
                           .arg(address, serverBaseAddress(m_settings));
        answerLater(answer, std::move(done));
        return;
    }
    QString error;
    NetworkEngine* sender = engine(&error);
    if (!sender) {
        reportModuleFailure(error);
        NetworkReply answer;
        answer.outcome = NetworkReply::Outcome::Failed;
        answer.url = *url;
        answer.error = error;
        answerLater(answer, std::move(done));
        return;
    }
    // The limits are copied into the request, so setTimeout() and setMaxBodySize() affect only
    // requests sent afterwards.
    NetworkEngine::Request request;
    request.url = *url;
    request.method = method;
    request.body = body;
    request.form = form;
    request.timeoutMs = m_timeoutMs;
    request.maxBodyBytes = m_maxBody;
    sender->send(request, std::move(done));
}

} // namespace selvano

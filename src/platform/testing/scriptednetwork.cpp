/*
 * Plays a server from a table of replies keyed by path. Both kinds of request go through send(),
 * which resolves the address, records it, looks up the reply and hands it to the scheduler for
 * delivery. The scheduler and the settings are borrowed and must outlive their use here.
 */
#include "platform/testing/scriptednetwork.h"

#include "platform/mainloop.h"

namespace selvano {

ScriptedNetwork::ScriptedNetwork(Scheduler* scheduler, const SettingsStore* settings)
    : m_scheduler(scheduler), m_settings(settings)
{
}

void ScriptedNetwork::answer(const QString& path, int status, const QByteArray& body, double delay)
{
    Scripted s;
    s.reply.outcome = NetworkReply::Outcome::Answered;
    s.reply.status = status;
    s.reply.body = body;
    s.delay = delay;
    // A later entry for the same path replaces the earlier one, whether it was an answer or a
    // failure.
    m_script.insert(path, s);
}

void ScriptedNetwork::fail(const QString& path, NetworkReply::Outcome outcome, double delay)
{
    Scripted s;
    s.reply.outcome = outcome;
    s.reply.error = QStringLiteral("scripted failure");
    s.delay = delay;
    m_script.insert(path, s);
}

QStringList ScriptedNetwork::paths() const
{
    QStringList out;
    for (const Request& r : m_requests)
        out << pathOf(r.url);
    return out;
}

QString ScriptedNetwork::pathOf(const QUrl& url)
{
    // The query is part of the key: "/list?page=2" does not match an entry for "/list".
    return url.hasQuery() ? url.path() + QLatin1Char('?') + url.query() : url.path();
}

void ScriptedNetwork::get(const QString& address, Done done)
{
    send(QStringLiteral("GET"), address, {}, std::move(done));
}

void ScriptedNetwork::postForm(const QString& address, const QByteArray& body, Done done)
{
    send(QStringLiteral("POST"), address, body, std::move(done));
}

void ScriptedNetwork::send(const QString& method, const QString& address, const QByteArray& body, Done done)
{
    NetworkReply reply;
    double delay = 0.0;
    const std::optional<QUrl> url = resolveServerUrl(serverBaseAddress(m_settings), address);
    if (!url) {
        ++m_refused;
        reply.outcome = NetworkReply::Outcome::Refused;
        reply.error = QStringLiteral("not a secure server address");
    } else {
        m_requests.push_back({method, address, *url, body});
        const auto it = m_script.constFind(pathOf(*url));
        if (it == m_script.cend()) {
            reply.outcome = NetworkReply::Outcome::Failed;
            reply.error = QStringLiteral("no network");
        } else {
            reply = it->reply;
            delay = it->delay;
        }
        // Set after the scripted reply is copied in, which would otherwise overwrite it.
        reply.url = *url;
    }
    // Refusals and failures come this way too, so the handler does not run inside get() or
    // postForm() themselves. The reply is captured by value, so changing the script later leaves
    // it as it was.
    m_scheduler->performAfterDelay(delay, [done = std::move(done), reply] { done(reply); });
}

} // namespace selvano

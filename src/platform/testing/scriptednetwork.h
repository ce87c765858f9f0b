#pragma once
// Test double of the network service: records every request and answers it
// from a script, later on the scheduler (the manual one in tests), as the real
// service answers on the main loop.
//
// Addresses resolve against the settings' base address with the same rule as
// the real service: a refused address is answered Refused and never recorded
// as sent. A path without a scripted answer is answered Failed ("no network").
// A script entry answers every request to its path (the resolved address's
// path, with its query when it has one) until it is replaced.
#include "platform/network.h"

#include <QMap>

#include <vector>

namespace selvano {

class Scheduler;

class ScriptedNetwork : public NetworkService {
public:
    struct Request {
        QString method;  // "GET" or "POST"
        QString address; // as the caller gave it
        QUrl url;        // resolved
        QByteArray body; // the form body of a POST
    };

    ScriptedNetwork(Scheduler* scheduler, const SettingsStore* settings);

    // Answers requests to the path with the status and body, `delay` seconds later.
    void answer(const QString& path, int status, const QByteArray& body = {}, double delay = 0.0);
    // Answers requests to the path with an outcome other than an answer (Failed, TimedOut, TooLarge).
    void fail(const QString& path, NetworkReply::Outcome outcome, double delay = 0.0);
    void clearScript() { m_script.clear(); }

    // The requests sent, oldest first; refused ones are not among them.
    const std::vector<Request>& requests() const { return m_requests; }
    // The paths (with query) of the requests sent, in order.
    QStringList paths() const;
    int refusedCount() const { return m_refused; }
    void clearRequests() { m_requests.clear(); }

    void get(const QString& address, Done done) override;
    void postForm(const QString& address, const QByteArray& body, Done done) override;

private:
    struct Scripted {
        NetworkReply reply;
        double delay = 0.0;
    };
    void send(const QString& method, const QString& address, const QByteArray& body, Done done);
    static QString pathOf(const QUrl& url);

    Scheduler* m_scheduler;
    const SettingsStore* m_settings;
    QMap<QString, Scripted> m_script;
    std::vector<Request> m_requests;
    int m_refused = 0;
};

} // namespace selvano

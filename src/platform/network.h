#pragma once
// The network as the program uses it: a few small requests to the maker's web
// server (the update description, the release notes, the feedback and
// newsletter forms), sent asynchronously and answered on the main loop.
//
// Addresses: a request names a path ("/macpad/notes.txt") or a relative address,
// resolved against the server's base address (the setting settingkeys::serverAddress,
// kServerAddressPlaceholder when unset), or a full address. Only https is sent,
// and plain http only to a loopback address written as a number (127.0.0.1,
// ::1; the tests' local server). Anything else, the placeholder included, is
// refused before anything happens: no connection, no name looked up. Redirects
// are followed only to addresses that pass the same rule.
//
// Every request has a time limit for the whole exchange and a limit on the
// body's size; nothing is cached. The answer always comes later on the main
// loop, never inside get() or postForm(), also for a refused address.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>


namespace selvano {

class SettingsStore;

// The default of the server's base address (settingkeys::serverAddress),
// which is never contacted.
inline const QString kServerAddressPlaceholder = QStringLiteral("https://server.selvano.invalid/");

struct NetworkReply {
    enum class Outcome {
        Answered, // the server answered; status and body are set
        Refused,  // the address is not one the program sends to; nothing was sent
        TimedOut, // no complete answer within the time limit
        TooLarge, // the body exceeded the size limit; it is dropped
        Failed,   // no answer: no network, host not found, connection refused, ...
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;  // the HTTP status when answered
    QByteArray body; // the body when answered
    QUrl url;        // the address asked for (empty when it could not be resolved)
    QString error;   // a line for the log when not answered

    bool answered() const { return outcome == Outcome::Answered; }
    // Answered with a status from 200 to 299.
    bool succeeded() const { return answered() && status >= 200 && status <= 299; }
    // One line for the log: the address and what happened.
    QString describe() const;
};

// The base address stored in the settings, or the placeholder.
QString serverBaseAddress(const SettingsStore* settings);
// Whether the settings name a server address (not empty, not the placeholder). Without
// one the program sends nothing, and says so rather than blame the connection.
bool isServerAddressSet(const SettingsStore* settings);
// Whether a request that was not answered was refused for want of a server address.
bool refusedForNoServerAddress(const NetworkReply& reply, const SettingsStore* settings);
// Whether the program sends to the address: https to any named host but the
// placeholder's, http only to a numeric loopback address.
bool isPermittedServerUrl(const QUrl& url);
// The full address of `address` (a path, a relative or a full address) on the
// server at `base`; none when the result is not permitted.
std::optional<QUrl> resolveServerUrl(const QString& base, const QString& address);

class NetworkService {
public:
    using Done = std::function<void(const NetworkReply&)>;
    virtual ~NetworkService() = default;

    // GET of the address; `done` gets the reply on the main loop.
    virtual void get(const QString& address, Done done) = 0;
    // POST of a form-encoded body ("application/x-www-form-urlencoded", with its
    // Content-Length) to the address; `done` gets the reply on the main loop.
    virtual void postForm(const QString& address, const QByteArray& body, Done done) = 0;
};

// What goes to the network: Qt's network library, in the module "selvano-network" loaded with
// the first request that is sent (platform/programmodule.h), so that a start that sends nothing
// does not map and relocate it (nor the Kerberos libraries it needs). The service below checks
// and resolves the address itself and gives the module only what it sends.
class NetworkEngine {
public:
    struct Request {
        QUrl url;
        QByteArray method; // "GET" or "POST"
        QByteArray body;
        bool form = false; // a form-encoded body
        int timeoutMs = 0;
        qint64 maxBodyBytes = 0;
    };
    using PermittedUrl = bool (*)(const QUrl&);
    virtual ~NetworkEngine() = default; // abandons running requests without answering
    // Sends the request; `done` gets the reply later on the main loop. A redirect is followed only
    // to an address `permitted` answers yes for (given when the engine was made).
    virtual void send(const Request& request, std::function<void(const NetworkReply&)> done) = 0;
    virtual int pendingRequests() const = 0;
};

// The network service of the program, on QNetworkAccessManager (in the module). Lives on the
// main thread. Requests still running when it is destroyed are abandoned
// without calling their `done`.
class QtNetworkService final : public QObject, public NetworkService {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kDefaultMaxBodyBytes = 4 * 1024 * 1024;

    explicit QtNetworkService(const SettingsStore* settings, QObject* parent = nullptr);
    ~QtNetworkService() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setMaxBodySize(qint64 bytes) { m_maxBody = bytes; }
    int timeout() const { return m_timeoutMs; }
    qint64 maxBodySize() const { return m_maxBody; }
    // Requests sent and not answered yet.
    int pendingRequests() const;

    void get(const QString& address, Done done) override;
    void postForm(const QString& address, const QByteArray& body, Done done) override;

private:
    void send(const QByteArray& method, const QString& address, const QByteArray& body, bool form, Done done);
    void answerLater(NetworkReply answer, Done done);
    NetworkEngine* engine(QString* error);

    const SettingsStore* m_settings;
    std::unique_ptr<NetworkEngine> m_engine; // made with the first request sent
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_maxBody = kDefaultMaxBodyBytes;
};

} // namespace selvano

// The module's entry point: a new engine (deleted by its caller).
extern "C" {
using SelvanoNetworkEntry = selvano::NetworkEngine* (*)(selvano::NetworkEngine::PermittedUrl permitted);
}

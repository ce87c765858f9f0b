#pragma once
// The feedback form: the state of the feedback window (message, sender,
// subject, the spinner and the thank-you line) and its send command, which
// checks the form, builds the mail and posts it to the maker's server.
//
// The request runs in the background with the network service's time limit;
// while it runs the send button is off, so no second request starts. A
// success shows the thanks and asks for the window to leave 1.0 s later; any
// other answer (no answer included) tells the user to check the connection.
#include "platform/services.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace selvano {

struct Alert;

class Mailer : public QObject {
    Q_OBJECT
public:
    explicit Mailer(const Services& services, QObject* parent = nullptr);

    // The form. `empfaenger` is shown but never sent: the mailbox is fixed.
    QString text() const { return m_text; }
    QString absender() const { return m_absender; }
    QString empfaenger() const { return m_empfaenger; }
    // The subject items; the first means "no subject chosen".
    QStringList betreffItems() const { return m_betreffItems; }
    int betreff() const { return m_betreff; }
    void setText(const QString& text);
    void setAbsender(const QString& absender);
    void setEmpfaenger(const QString& empfaenger);
    void setBetreff(int index);

    bool isThanksVisible() const { return m_thanks; }
    bool isIndicatorVisible() const { return m_indicator; }
    // A request is under way; the send button is off.
    bool isSending() const { return m_sending; }
    bool isSendEnabled() const { return !m_sending; }

    // The send button: the three checks in order, then the request.
    void send();
    // Asks the window to leave (the timer after a success).
    void closeWindow();

    // The language and system version the mail names; the system's unless set (tests).
    void setSystemInfo(const QString& language, const QString& systemVersion);
    QString language() const;
    QString systemVersion() const;

    // The mail's HTML body for the form as it stands.
    QString feedbackBody() const;
    // The request's form body for the form as it stands.
    QByteArray requestBody() const;

    // The first of the user's preferred languages ("de-DE").
    static QString preferredLanguage();
    // The system version as "major.minor.patch" from the product version
    // ("12" -> "12.0.0"); the pretty name when the version holds no number.
    static QString systemVersionText(const QString& productVersion, const QString& prettyName);
    static QString currentSystemVersion();

signals:
    void changed();
    void closeWindowRequested();

private:
    void showError(const QString& messageKey, int style);
    QString loc(const QString& key) const;

    Services m_s;
    QString m_text;
    QString m_absender;
    QString m_empfaenger;
    QStringList m_betreffItems;
    int m_betreff = 0;
    bool m_thanks = false;
    bool m_indicator = false;
    bool m_sending = false;
    QString m_language;
    QString m_systemVersion;
    bool m_systemInfoSet = false;
};

} // namespace selvano

#pragma once
// A newsletter subscription: the address field and spinner of the subscribe
// panel shown at start (English texts) or of the newsletter window (German
// texts), and their subscribe command.
//
// An address of fewer than 7 characters gets a beep and the address alert and
// nothing is sent; no other check is made. The request runs in the background
// with the network service's time limit, the subscribe button off meanwhile.
// Success and failure each end in an alert; the address stays in the field.
#include "platform/services.h"

#include <QObject>
#include <QString>

namespace selvano {

class NewsletterSender : public QObject {
    Q_OBJECT
public:
    // The texts of one sender, each a lookup key.
    struct Texts {
        QString addressMessage;
        QString successTitle;
        QString thanksMessage;
        QString connectionMessage;
    };
    static Texts panelTexts();  // the subscribe panel's, English
    static Texts windowTexts(); // the newsletter window's, German

    NewsletterSender(const Services& services, Texts texts, QObject* parent = nullptr);

    QString address() const { return m_address; }
    void setAddress(const QString& address);
    bool isSpinning() const { return m_spinning; }
    bool isSubscribeEnabled() const { return !m_spinning; }
    const Texts& texts() const { return m_texts; }

    // The subscribe button.
    void subscribeAction();

    // The request's form body for an address.
    static QByteArray requestBody(const QString& address);

signals:
    void changed();

private:
    void showAlert(int style, const QString& titleKey, const QString& messageKey);
    QString loc(const QString& key) const;

    Services m_s;
    Texts m_texts;
    QString m_address;
    bool m_spinning = false;
};

} // namespace selvano

/*
 * Posts a newsletter subscription and reports the outcome in an alert. subscribeAction checks the
 * address kept by setAddress, raises m_spinning, posts the body from requestBody and, once the
 * reply arrives, lowers the flag before it picks a text. That flag is both what the view shows and
 * the guard against a second request while one is under way. The texts are fixed at construction
 * and pass through loc on their way to the alert.
 */
#include "shell/services/newslettersender.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/network.h"
#include "shell/services/formrequest.h"

#include <QPointer>

namespace selvano {

namespace {
const char kNoServerMessage[] = "No server address is set, so Selvano sends nothing. Your subscription was not sent.";
} // namespace

NewsletterSender::Texts NewsletterSender::panelTexts()
{
    return {QStringLiteral("Please provide a valid email address."), QStringLiteral("Success!"),
            QStringLiteral("Thanks for subscribing. And yes, Dravik News is much more than just dull self-promotion. I "
                           "promise."),
            QStringLiteral("Please check your internet connection and try again later.")};
}

NewsletterSender::Texts NewsletterSender::windowTexts()
{
    return {QStringLiteral("Bitte eine gültige Email Adresse angeben."), QStringLiteral("Erfolg!"),
            QStringLiteral("Danke für das Anmelden. Und ja, die Dravik News bestehen aus mehr als langweiliger "
                           "Eigenwerbung. Versprochen."),
            QStringLiteral("Bitte die Internetverbindung überprüfen und erneut versuchen.")};
}

NewsletterSender::NewsletterSender(const Services& services, Texts texts, QObject* parent)
    : QObject(parent), m_s(services), m_texts(std::move(texts))
{
}

// Without a localizer the key itself is shown, which works because the keys are complete, readable
// texts.
QString NewsletterSender::loc(const QString& key) const { return m_s.localizer ? m_s.localizer->text(key) : key; }

void NewsletterSender::setAddress(const QString& address)
{
    // An unchanged address emits nothing, so a view that writes its text back on changed() cannot
    // start a loop.
    if (address == m_address)
        return;
    m_address = address;
    emit changed();
}

QByteArray NewsletterSender::requestBody(const QString& address)
{
    return form::formBody(QStringLiteral("sendmail"), form::kNewsletterMailbox, QStringLiteral("New Subscriber"),
                          address, address);
}

void NewsletterSender::showAlert(int style, const QString& titleKey, const QString& messageKey)
{
    runNotice(m_s.alerts, Alert::Style(style), loc(titleKey), loc(messageKey));
}

void NewsletterSender::subscribeAction()
{
    if (m_spinning)
        return;
    if (m_address.size() < 7) {
        if (m_s.alerts)
            m_s.alerts->beep();
        showAlert(int(Alert::Style::Critical), QStringLiteral("Error!"), m_texts.addressMessage);
        return;
    }
    m_spinning = true;
    emit changed();
    const auto finish = [this](const NetworkReply& reply) {
        // Lowered before any alert, so the button is already enabled again when the user reads the
        // outcome.
        m_spinning = false;
        emit changed();
        if (reply.succeeded()) {
            showAlert(int(Alert::Style::Informational), m_texts.successTitle, m_texts.thanksMessage);
            return;
        }
        if (m_s.log)
            m_s.log->line(QStringLiteral("newsletter subscription not sent: ") + reply.describe());
        showAlert(int(Alert::Style::Critical), QStringLiteral("Error!"),
                  refusedForNoServerAddress(reply, m_s.settings) ? QString::fromLatin1(kNoServerMessage)
                                                                 : m_texts.connectionMessage);
    };
    // A missing network service ends in the same handler with a default reply, so the spinner
    // raised above is lowered here too.
    if (!m_s.network) {
        finish(NetworkReply{});
        return;
    }
    // The reply may come after this object is gone; the pointer is then null and finish, which
    // uses the plain this, is not run.
    QPointer<NewsletterSender> self(this);
    m_s.network->postForm(form::kNewsletterPath, requestBody(m_address), [self, finish](const NetworkReply& reply) {
        if (self)
            finish(reply);
    });
}

} // namespace selvano

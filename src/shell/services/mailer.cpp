/*
 * Holds the state of the feedback form and turns it into one post to the server. The setters store
 * a value and emit changed(), from which a view redraws itself. send() checks the form, builds the
 * body from the current values, raises the busy flags and hands the body to the network service.
 * The reply lowers the flags again and ends either in the thanks and a delayed request to close,
 * or in an error notice.
 */
#include "shell/services/mailer.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/network.h"
#include "shell/services/formrequest.h"

#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSysInfo>

namespace selvano {

namespace {

QString nbsp(int count) { return QStringLiteral("&nbsp;").repeated(count); }

} // namespace

Mailer::Mailer(const Services& services, QObject* parent) : QObject(parent), m_s(services)
{
    // The order matters: index 0 is the prompt, which send() refuses as a subject. The items are
    // stored translated, so the request carries the subject in the user's language.
    for (const char* item : {"Choose a Subject", "Question", "Problem", "Suggestion", "Praise", "Other"})
        m_betreffItems << loc(QString::fromLatin1(item));
}

QString Mailer::loc(const QString& key) const { return m_s.localizer ? m_s.localizer->text(key) : key; }

void Mailer::setText(const QString& text)
{
    // An equal value emits nothing, so a view that writes its field back while handling changed()
    // does not start a loop.
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void Mailer::setAbsender(const QString& absender)
{
    if (absender == m_absender)
        return;
    m_absender = absender;
    emit changed();
}

void Mailer::setEmpfaenger(const QString& empfaenger)
{
    if (empfaenger == m_empfaenger)
        return;
    m_empfaenger = empfaenger;
    emit changed();
}

void Mailer::setBetreff(int index)
{
    // An index outside the list is ignored, and the earlier choice stays.
    if (index < 0 || index >= m_betreffItems.size() || index == m_betreff)
        return;
    m_betreff = index;
    emit changed();
}

void Mailer::setSystemInfo(const QString& language, const QString& systemVersion)
{
    m_language = language;
    m_systemVersion = systemVersion;
    // A flag of its own, so that even empty strings count as set and replace the system's values.
    m_systemInfoSet = true;
}

QString Mailer::language() const { return m_systemInfoSet ? m_language : preferredLanguage(); }
QString Mailer::systemVersion() const { return m_systemInfoSet ? m_systemVersion : currentSystemVersion(); }

QString Mailer::preferredLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QString() : languages.first();
}

QString Mailer::systemVersionText(const QString& productVersion, const QString& prettyName)
{
    // Only the leading number needs to be there, and missing parts become 0: "11.2" gives
    // "11.2.0". Each part is read as a number, so "22.04" gives "22.4.0". A text such as "rolling"
    // does not match and yields the pretty name.
    static const QRegularExpression version(QStringLiteral("^\\s*(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = version.match(productVersion);
    if (!m.hasMatch())
        return prettyName;
    const auto part = [&m](int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt(); };
    return QStringLiteral("%1.%2.%3").arg(part(1)).arg(part(2)).arg(part(3));
}

QString Mailer::currentSystemVersion()
{
    return systemVersionText(QSysInfo::productVersion(), QSysInfo::prettyProductName());
}

QString Mailer::feedbackBody() const
{
    // What the user typed goes in escaped: the maker's mail program shows this as HTML.
    QString body;
    body += QStringLiteral("Language:") + nbsp(24) + form::htmlEscaped(language()) + QStringLiteral("<br>");
    body += QStringLiteral("OS X Version:") + nbsp(17) + form::htmlEscaped(systemVersion()) + QStringLiteral("<br>");
    body += QStringLiteral("<br />");
    body += QStringLiteral("Absender: ") + form::htmlEscaped(m_absender);
    body += QStringLiteral("<br /><br /><br /><br />");
    body += form::htmlEscaped(m_text);
    return body;
}

QByteArray Mailer::requestBody() const
{
    // send() lets a sender of three or more characters through, but one below seven is replaced
    // here by the no-reply address. With "anna" the email key holds the no-reply address, while
    // the mail's "Absender" line still shows "anna".
    const QString email = m_absender.size() >= 7 ? m_absender : form::kNoReplyAddress;
    return form::formBody(QStringLiteral("sendmail"), form::kFeedbackMailbox, m_betreffItems.value(m_betreff), email,
                          feedbackBody());
}

// The style travels as an int because the header only forward-declares Alert, so its nested Style
// cannot be named there.
void Mailer::showError(const QString& messageKey, int style)
{
    runNotice(m_s.alerts, Alert::Style(style), loc(QStringLiteral("Error!")), loc(messageKey));
}

void Mailer::send()
{
    if (m_sending)
        return;
    if (m_text.size() < 10) {
        showError(QStringLiteral("Please write at least a few words. Thanks."), int(Alert::Style::Warning));
        return;
    }
    if (m_betreff == 0) {
        showError(QStringLiteral("Please select subject. Thanks."), int(Alert::Style::Warning));
        return;
    }
    if (m_absender.size() < 3) {
        showError(QStringLiteral("It won't work without an email address. Thanks."), int(Alert::Style::Warning));
        return;
    }
    // Taken before the request starts, so edits made while it runs do not alter what is sent.
    const QByteArray body = requestBody();
    // The flags are set before changed() goes out, so that listeners already see the busy state
    // and can switch the button off.
    m_sending = true;
    m_indicator = true;
    m_thanks = false;
    emit changed();
    // Without a network service no callback would ever lower the flags, so this branch does it
    // itself before it shows the notice.
    if (!m_s.network) {
        m_sending = m_indicator = false;
        emit changed();
        showError(QStringLiteral("Please check your internet connection and try again."), int(Alert::Style::Critical));
        return;
    }
    // The reply can arrive after the mailer is gone. The guarded pointer is then null and the
    // callback returns without touching it.
    QPointer<Mailer> self(this);
    m_s.network->postForm(form::kFeedbackPath, body, [self](const NetworkReply& reply) {
        if (!self)
            return;
        self->m_sending = false;
        self->m_indicator = false;
        if (reply.succeeded()) {
            self->m_thanks = true;
            emit self->changed();
            // Without a scheduler the thanks stay and no close is requested. The pointer is tested
            // again inside the timer, since the mailer may go away during that second.
            if (self->m_s.scheduler)
                self->m_s.scheduler->performAfterDelay(1.0, [self] {
                    if (self)
                        self->closeWindow();
                });
            return;
        }
        if (self->m_s.log)
            self->m_s.log->line(QStringLiteral("feedback not sent: ") + reply.describe());
        emit self->changed();
        // A request refused for want of a server address gets its own message, since checking the
        // connection would not help there. The typed text stays in the form in both cases, so the
        // user can try again.
        self->showError(refusedForNoServerAddress(reply, self->m_s.settings)
                            ? QStringLiteral("No server address is set, so Selvano sends nothing. Your message was not sent.")
                            : QStringLiteral("Please check your internet connection and try again."),
                        int(Alert::Style::Critical));
    });
}

void Mailer::closeWindow() { emit closeWindowRequested(); }

} // namespace selvano

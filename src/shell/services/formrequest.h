#pragma once
// The form the maker's web server takes for feedback and newsletter
// subscriptions: one POST of a form-encoded body with five keys, in a fixed
// order, beginning with "?" as the server expects it.
#include <QByteArray>
#include <QString>

namespace selvano::form {

// Paths on the maker's server (the base address is the network service's).
inline const QString kFeedbackPath = QStringLiteral("/api/feedback.php");
inline const QString kNewsletterPath = QStringLiteral("/api/newsletter.php");

// The mailboxes the server delivers to, and the sender address used when the
// user typed none that could be one. Placeholders until the published ones are settled.
inline const QString kFeedbackMailbox = QStringLiteral("feedback@dravik.example");
inline const QString kNewsletterMailbox = QStringLiteral("newsletter@dravik.example");
inline const QString kNoReplyAddress = QStringLiteral("no-reply@dravik.example");

// The value percent-escaped as UTF-8 for the form body: control characters,
// the blank, non-ASCII characters, the characters a URL may not hold (such as
// '"', '%', '<', '>', '#', '{') and the four characters "?=&+", which would
// break the form, become %XX; letters, digits and the other characters a URL
// allows ("-._~;/:@$,!*'()") stay as they are. The result is plain ASCII.
QByteArray urlEncodeValue(const QString& value);

// "?action=…&to=…&name=…&email=…&message=…" with every value escaped.
QByteArray formBody(const QString& action, const QString& to, const QString& name, const QString& email,
                    const QString& message);

// The text made safe inside HTML: & < > " ' as entities.
QString htmlEscaped(const QString& text);

} // namespace selvano::form

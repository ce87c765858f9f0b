/*
 * Builds the text of the form posts. Values are percent-escaped one by one and then joined with
 * literal keys, so a value cannot start a new key.
 */
#include "shell/services/formrequest.h"

#include <QUrl>

namespace selvano::form {

QByteArray urlEncodeValue(const QString& value)
{
    // QUrl escapes everything but the unreserved characters; the characters a
    // URL allows beyond those stay readable, except the form's own "?=&+".
    static const QByteArray keep = QByteArrayLiteral(";/:@$,!*'()");
    // For example, "a b&c" becomes "a%20b%26c".
    return QUrl::toPercentEncoding(value, keep);
}

QByteArray formBody(const QString& action, const QString& to, const QString& name, const QString& email,
                    const QString& message)
{
    QByteArray body;
    body += "?action=" + urlEncodeValue(action);
    body += "&to=" + urlEncodeValue(to);
    body += "&name=" + urlEncodeValue(name);
    body += "&email=" + urlEncodeValue(email);
    body += "&message=" + urlEncodeValue(message);
    return body;
}

QString htmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // One pass over the source, so the "&" of an inserted entity is not escaped again: "<a&b>"
    // becomes "&lt;a&amp;b&gt;". Escaping "&" in a later pass would spoil the entities already
    // written.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace selvano::form

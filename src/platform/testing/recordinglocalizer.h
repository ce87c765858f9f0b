#pragma once
// Test double of the Localizer: records every key looked up and answers the
// key itself, or the key in marks ("«key»") when marking is on, so a test can
// tell a looked-up text from one shown as it stands.
#include "platform/localization.h"

#include <QStringList>

namespace selvano {

class RecordingLocalizer : public Localizer {
public:
    explicit RecordingLocalizer(bool mark = false) : Localizer(Language::English), m_mark(mark) {}

    QString text(const QString& key) const override
    {
        m_keys << key;
        return m_mark ? QStringLiteral("«") + key + QStringLiteral("»") : key;
    }
    // A key of another string table is recorded as "TABLE/key".
    QString textInTable(const char* table, const QString& key) const override
    {
        if (QLatin1String(table) == QLatin1String(kContext))
            return text(key);
        const QString recorded = QString::fromLatin1(table) + QLatin1Char('/') + key;
        m_keys << recorded;
        return m_mark ? QStringLiteral("«") + recorded + QStringLiteral("»") : key;
    }
    // Every key looked up, in order.
    const QStringList& keys() const { return m_keys; }
    void clear() { m_keys.clear(); }

private:
    bool m_mark;
    mutable QStringList m_keys;
};

} // namespace selvano

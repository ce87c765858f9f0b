#pragma once
// What the user is told about the settings file: that it could not be read at
// the start, and that it could not be written. A failed write is told once:
// the store tries again at every change, and the user hears of it again only
// after a write succeeded in between.
#include "platform/alerts.h"

#include <QObject>

namespace selvano {

class Localizer;
class SettingsStore;

// The alert for a settings file that could not be read; `error` is what load() said,
// shown in the user's language (platform/reasontexts.h), as the write failure's is.
Alert settingsReadFailedAlert(const Localizer* localizer, const QString& error);
// The alert for settings that could not be written; `error` is what the store said.
Alert settingsWriteFailedAlert(const Localizer* localizer, const QString& error);

class SettingsWriteReporter : public QObject {
    Q_OBJECT
public:
    SettingsWriteReporter(SettingsStore* store, AlertService* alerts, const Localizer* localizer,
                          QObject* parent = nullptr);

    // A write failed: shows the alert unless it was shown since the last good write.
    void writeFailed(const QString& error);
    // A write succeeded: the next failure is told again.
    void written() { m_told = false; }

private:
    AlertService* m_alerts;
    const Localizer* m_localizer;
    bool m_told = false;
};

} // namespace selvano

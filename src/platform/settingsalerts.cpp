/*
 * Builds the warnings for a settings file that could not be read or written, and shows the one for
 * writing. The store drives the reporter through two signals: a failed write shows a modal alert
 * and sets m_told, a successful one clears it, so a row of failures gives a single alert.
 */
#include "platform/settingsalerts.h"

#include "platform/localization.h"
#include "platform/reasontexts.h"
#include "platform/settings.h"

namespace selvano {

namespace {

QString loc(const Localizer* localizer, const char* key)
{
    // Without a localizer the key itself is shown, which is why the keys are whole English
    // sentences.
    const QString k = QString::fromUtf8(key);
    return localizer ? localizer->text(k) : k;
}

Alert settingsAlert(const Localizer* localizer, const char* key, const QString& error)
{
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc(localizer, "Error!");
    a.message = loc(localizer, key) + QStringLiteral("\n\n") + localizedReason(localizer, error);
    a.buttons = {loc(localizer, "OK")};
    return a;
}

} // namespace

Alert settingsReadFailedAlert(const Localizer* localizer, const QString& error)
{
    return settingsAlert(localizer, "The settings could not be read. Selvano starts with its default settings.",
                         error);
}

Alert settingsWriteFailedAlert(const Localizer* localizer, const QString& error)
{
    return settingsAlert(localizer,
                         "The settings could not be saved. Changes of the settings made now may be lost when "
                         "Selvano ends.",
                         error);
}

SettingsWriteReporter::SettingsWriteReporter(SettingsStore* store, AlertService* alerts, const Localizer* localizer,
                                             QObject* parent)
    : QObject(parent), m_alerts(alerts), m_localizer(localizer)
{
    // Without a store nothing is connected, and the reporter then reacts only to direct calls.
    if (store) {
        connect(store, &SettingsStore::writeFailed, this, &SettingsWriteReporter::writeFailed);
        connect(store, &SettingsStore::written, this, &SettingsWriteReporter::written);
    }
}

void SettingsWriteReporter::writeFailed(const QString& error)
{
    // Without an alert service m_told stays as it is, since nobody was told.
    if (m_told || !m_alerts)
        return;
    m_told = true; // before the alert: a write failing while it shows is not told again
    m_alerts->runModal(settingsWriteFailedAlert(m_localizer, error));
}

} // namespace selvano

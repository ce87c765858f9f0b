/*
 * Fills an Alert from its arguments and runs it modally; the texts are shown as given, so callers
 * translate them with loc first, and services.alerts must be set.
 */
#include "model/delegatealerts.h"

#include "platform/localization.h"

namespace selvano::delegatealerts {

QString loc(const Services& services, const QString& key)
{
    return services.localizer ? services.localizer->text(key) : key;
}

int alert(const Services& services, Alert::Style style, const QString& title, const QString& message,
          const QStringList& buttons, int cancelButton)
{
    Alert a;
    a.style = style;
    a.title = title;
    a.message = message;
    a.buttons = buttons;
    a.cancelButton = cancelButton;
    return services.alerts->runModal(a);
}

} // namespace selvano::delegatealerts

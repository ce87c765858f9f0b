/*
 * Looks up import texts and vets amounts, narrowing by the stored kind before looking at the
 * value.
 */
#include "import/importfiles.h"

#include "platform/localization.h"

#include <cmath>

namespace selvano {

QString importText(const Localizer* localizer, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return localizer ? localizer->text(k) : k;
}

bool isUsableAmount(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Float:
    case Value::Kind::Double:
    case Value::Kind::Int32:
    case Value::Kind::Int64:
        break;
    default:
        return false;
    }
    const double d = value.toDouble();
    // NaN and infinity fail first; the bound is exclusive, so -999999999 passes and 1e9 does not.
    return std::isfinite(d) && std::fabs(d) < 1e9;
}

} // namespace selvano

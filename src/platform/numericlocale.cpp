#include "platform/numericlocale.h"

#include <clocale>
#include <locale.h>

namespace selvano {

namespace {

locale_t cNumericLocale()
{
    // Made once and kept for the life of the process (uselocale needs it alive).
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE));
    return c;
}

} // namespace

void useCNumbersInCLibrary()
{
    std::setlocale(LC_NUMERIC, "C");
}

CNumbersScope::CNumbersScope()
{
    const locale_t c = cNumericLocale();
    if (c != locale_t(nullptr))
        m_previous = uselocale(c);
}

CNumbersScope::~CNumbersScope()
{
    if (m_previous)
        uselocale(static_cast<locale_t>(m_previous));
}

} // namespace selvano

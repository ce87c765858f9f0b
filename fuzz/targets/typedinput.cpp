// Amounts and dates as the user types them, in four locales; what the fields show reads back the same.
#include "fuzzing.h"

#include "editing/amounttext.h"
#include "platform/datefield.h"

#include <QDate>
#include <QLocale>

using namespace selvano;

SELVANO_FUZZ_TARGET(typedinput)
{
    if (size > 512)
        return 0;
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    static const QLocale locales[] = {QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("en_US")),
                                      QLocale(QStringLiteral("en_GB")), QLocale(QStringLiteral("fr_CH"))};
    const QDate today(2026, 12, 12);
    for (const QLocale& locale : locales) {
        if (const std::optional<float> amount = parseAmountText(text, locale)) {
            // The text names less than kMaxAmount; the nearest single-precision number may be the bound itself.
            fuzz::check(*amount >= 0 && double(*amount) <= kMaxAmount, "a typed amount is in range");
            if (double(*amount) < kMaxAmount) {
                const std::optional<float> shown = parseAmountText(amountFieldText(*amount, locale), locale);
                fuzz::check(shown && *shown == *amount, "an amount field's text reads back as the same amount");
            }
        }
        if (const std::optional<QDate> date = parseTypedDate(text, locale, today)) {
            fuzz::check(date->isValid(), "a typed date is a date");
            const QString shown = locale.toString(*date, dateFieldFormat(locale));
            const std::optional<QDate> again = parseTypedDate(shown, locale, today);
            fuzz::check(again && *again == *date, "a date field's text reads back as the same date");
        }
    }
    return 0;
}

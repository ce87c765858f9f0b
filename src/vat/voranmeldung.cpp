/*
 * Turns the period figures and the tab's entries into what the pre-return window shows and a
 * booking writes: balances, hints, the open-items flag and colour, and field texts. The functions
 * keep no state of their own; only `figureText` reads the window's state.
 */
#include "vat/voranmeldung.h"

#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "vat/numberformat.h"

namespace selvano {

float tabBalance(float payment, float additionalPayment, float repayment)
{
    const float paid = payment + additionalPayment;
    return paid - repayment;
}

DeclarationBooking bookingFromFigures(const PeriodFigures& figures)
{
    DeclarationBooking b;
    b.rePayment = figures.abziehbareBetraegeSteuerAmount;
    const float rates12 = figures.tax1Amount + figures.tax2Amount;
    b.payment = rates12 + figures.tax3Amount;
    // Taken over as computed, not derived again from the two amounts above.
    b.balance = figures.saldo;
    return b;
}

bool needsNonTaxableHint(const PeriodFigures& figures)
{
    return figures.nichtSteuerbar > 0.0f;
}

bool hasOpenItems(const RecordList& entries)
{
    // Signed amounts cancel: 50 open income and -50 open expense give 0, so nothing counts as
    // open.
    const float open = float(sumOfKeyPath(entries, QStringLiteral("properties.") + ItemKeys::openNet()));
    return !(open == 0.0f); // NaN counts as open
}

QColor openItemsColor(bool open)
{
    if (open)
        return QColor::fromRgbF(0.902f, 0.459f, 0.259f, 1.0f);
    return QColor(Qt::black);
}

QString figureFieldText(float value, const QLocale& locale)
{
    return plainAmountPattern().format(double(value), locale);
}

QString VoranmeldungState::figureText(int i) const
{
    const auto values = figures.values();
    // Checked before the array access; index 11 already gives an empty text.
    if (i < 0 || i >= PeriodFigures::kCount)
        return QString();
    return figureFieldText(values[size_t(i)]);
}

} // namespace selvano

/*
 * Turns a tab title into its VAT period code by the title's position in one fixed list, and builds
 * the descending list of years on offer. The order of the names is part of the calculation, so a
 * name inserted or moved shifts the codes.
 */
#include "editing/periodnames.h"

namespace selvano {

const QStringList& periodNames()
{
    static const QStringList names = {
        QStringLiteral("Jahr"),
        QStringLiteral("1. Kalendervierteljahr"),
        QStringLiteral("2. Kalendervierteljahr"),
        QStringLiteral("3. Kalendervierteljahr"),
        QStringLiteral("4. Kalendervierteljahr"),
        QStringLiteral("Januar"),
        QStringLiteral("Februar"),
        QStringLiteral("M\u00e4rz"),
        QStringLiteral("April"),
        QStringLiteral("Mai"),
        QStringLiteral("Juni"),
        QStringLiteral("Juli"),
        QStringLiteral("August"),
        QStringLiteral("September"),
        QStringLiteral("Oktober"),
        QStringLiteral("November"),
        QStringLiteral("Dezember"),
    };
    return names;
}

QString periodCode(const QString& title)
{
    const qsizetype i = periodNames().indexOf(title);
    if (i < 0)
        return {};
    if (i == 0)
        return QStringLiteral("19");
    // Quarters stand at 1 to 4: "2. Kalendervierteljahr" is at 2 and gives "42".
    if (i <= 4)
        return QString::number(40 + i);
    // Months begin at 5: "April" is at 8, 8 - 4 = 4, padded to "04".
    return QStringLiteral("%1").arg(i - 4, 2, 10, QLatin1Char('0'));
}

QStringList yearChoices(int currentYear)
{
    QStringList years;
    for (int y = currentYear + 2; y >= 2000; --y)
        years << QString::number(y);
    return years;
}

} // namespace selvano

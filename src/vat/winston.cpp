/*
 * Builds what Winston is handed and keeps the command that starts it in step with its setting. The
 * text functions hold no state. For the file, winstonXml formats each figure with
 * winstonAmountText, passes the values through xmlEscapedLatin1 and joins them, and
 * winstonFileBytes encodes the result. Escaping has to come first, because the encoding has no
 * form for characters beyond ISO-8859-1.
 */
#include "vat/winston.h"

#include "editing/periodnames.h"

#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/workspace.h"
#include "vat/numberformat.h"

#include <QProcess>

namespace selvano {

QString winstonPeriodCode(const QString& tabTitle)
{
    return periodCode(tabTitle);
}

QString winstonFileName(const QString& periodCode, const QString& yearText)
{
    QString year = yearText;
    year.replace(u'/', u'-');
    // A NUL would end the name early where the system takes paths as C strings.
    year.remove(QChar(0));
    // Both values go in with one arg call, so a "%2" inside the period code would not be replaced
    // by the year.
    return QStringLiteral("Selvano_%1_%2.xml").arg(periodCode, year);
}

QString winstonAmountText(float value, const QLocale& locale)
{
    return plainAmountPattern().format(double(value), locale);
}

QString winstonClipboardText(const QString& company, const QString& taxNumber, const QString& yearText,
                             const QString& tabTitle, const WinstonClipboardFigures& figures)
{
    static const char* const kLines[6] = {"81", "86", "35", "45", "66", "83"};
    QString text = company + QStringLiteral(" - 1/") + taxNumber + u'/' + yearText +
                   QStringLiteral(" / - [Selvanosteuer-Voranmeldung ") + tabTitle + u' ' + yearText +
                   QStringLiteral("]\n");
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("\t\t") + QLatin1String(kLines[i]) + u'\t' + figures[size_t(i)] + u'\n';
    return text;
}

QString xmlEscapedLatin1(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Going by code points keeps a surrogate pair together: U+1F600 becomes the one reference
    // &#128512;, while its two halves taken singly would both fail the range check below.
    for (const char32_t cp : text.toUcs4()) {
        switch (cp) {
        case U'&': out += QStringLiteral("&amp;"); continue;
        case U'<': out += QStringLiteral("&lt;"); continue;
        case U'>': out += QStringLiteral("&gt;"); continue;
        case U'"': out += QStringLiteral("&quot;"); continue;
        case U'\'': out += QStringLiteral("&apos;"); continue;
        default: break;
        }
        // Characters XML 1.0 cannot carry at all, not even as references.
        const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                             (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!allowed)
            continue;
        // "ü" (U+00FC) stays one character, "€" (U+20AC) becomes &#8364;.
        if (cp <= 0xFF)
            out += QChar(char16_t(cp));
        else
            out += QStringLiteral("&#%1;").arg(quint32(cp));
    }
    return out;
}

QString winstonXml(const QString& elsterNumber, const QString& yearText, const QString& periodCode,
                   const PeriodFigures& figures, const QLocale& locale)
{
    // The array order is the order in the file.
    const std::pair<const char*, float> kennzahlen[] = {
        {"Kz81", figures.tax1Sum},
        {"Kz86", figures.tax2Sum},
        {"Kz35", figures.tax3Sum},
        {"Kz45", figures.nichtSteuerbar},
        {"Kz66", figures.abziehbareBetraegeSteuerAmount},
        {"Kz83", figures.saldo},
        {"Kz48", figures.steuerfreieUmsaetze},
    };
    // The encoding declared here must stay the one winstonFileBytes writes.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<WinstonAusgang>\n"
                                 "\t<Formular Typ=\"UST\"></Formular>\n");
    xml += QStringLiteral("\t<Ordnungsnummer>") + xmlEscapedLatin1(elsterNumber) + QStringLiteral("</Ordnungsnummer>\n");
    xml += QStringLiteral("\t<AnmeldeJahr>") + xmlEscapedLatin1(yearText) + QStringLiteral("</AnmeldeJahr>\n");
    xml += QStringLiteral("\t<AnmeldeZeitraum>") + xmlEscapedLatin1(periodCode) + QStringLiteral("</AnmeldeZeitraum>\n");
    for (const auto& [nr, value] : kennzahlen)
        xml += QStringLiteral("\t<Kennzahl nr=\"") + QLatin1String(nr) + QStringLiteral("\">") +
               xmlEscapedLatin1(winstonAmountText(value, locale)) + QStringLiteral("</Kennzahl>\n");
    xml += QStringLiteral("</WinstonAusgang>");
    return xml;
}

QByteArray winstonFileBytes(const QString& xml)
{
    return encodeText(xml, TextEncoding::IsoLatin1);
}

LaunchCommand winstonLaunchCommand(const QString& commandLine)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    // Text of nothing but spaces also yields no parts and so an empty command.
    if (parts.isEmpty())
        return {};
    LaunchCommand command;
    command.program = parts.takeFirst();
    command.arguments = parts;
    return command;
}

void configureWinstonLaunch(QtWorkspace& workspace, SettingsStore& settings)
{
    const QString id = QString::fromLatin1(kWinstonApplicationId);
    // The lambda below captures the key by value, so it holds its own copy after this function
    // returns.
    const QString& key = settingkeys::winstonCommand.name();
    // The workspace is captured by reference and must outlive the connection, which lasts as long
    // as the settings object.
    auto apply = [&workspace, &settings, id] {
        workspace.setLaunchCommand(id, winstonLaunchCommand(settings.get(settingkeys::winstonCommand)));
    };
    // The signal reports only later changes, so the present value is applied once here.
    apply();
    QObject::connect(&settings, &SettingsStore::changed, &settings, [apply, key](const QString& changed) {
        if (changed == key)
            apply();
    });
}

} // namespace selvano

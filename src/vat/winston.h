#pragma once
// The hand-over of a VAT pre-return to Winston, the outside program that files
// it with ELSTER: a tab-separated summary for the clipboard and an XML file
// (ISO-8859-1) for Winston's outbox, named after the period and the year.
#include "platform/workspace.h"
#include "vat/periodfigures.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <array>

namespace selvano {

class SettingsStore;

// The workspace identifier Winston is started by. Which program it starts is
// configured with the setting settingkeys::winstonCommand (see configureWinstonLaunch).
inline constexpr const char* kWinstonApplicationId = "winston";
// The command line that starts Winston is the setting settingkeys::winstonCommand
// ("winston" or "/opt/winston/bin/winston --outbox"); empty: Winston cannot be
// started.
// Winston's outbox, below its support folder.
inline constexpr const char* kWinstonSupportName = "Winston";
inline constexpr const char* kWinstonOutboxName = "Ausgang/";

// Web pages opened from the VAT pre-return window.
inline constexpr const char* kWinstonWebPage = "https://selvano.example/winston";
inline constexpr const char* kTaxNumberArticle = "https://de.wikipedia.org/wiki/Steuernummer";

// The period code of a tab title, compared exactly: "Jahr" 19, "1. Kalendervierteljahr"
// to "4. Kalendervierteljahr" 41 to 44, "Januar" to "Dezember" 01 to 12; any
// other title the empty text.
QString winstonPeriodCode(const QString& tabTitle);

// "Selvano_<code>_<year>.xml". A slash in the year text becomes "-", so the
// file always lands in the outbox itself.
QString winstonFileName(const QString& periodCode, const QString& yearText);

// An amount as Winston reads it: two fraction digits, no grouping, the
// locale's decimal separator and a leading minus ("-19,50" in German).
QString winstonAmountText(float value, const QLocale& locale = QLocale());

// The six texts of the clipboard lines 81, 86, 35, 45, 66 and 83, in this order.
using WinstonClipboardFigures = std::array<QString, 6>;

// The clipboard summary: a heading line naming company, tax number and year and
// the return with its period, then one line per form line: two tabs, the line
// number, a tab and the figure. Every line ends with a line feed.
QString winstonClipboardText(const QString& company, const QString& taxNumber, const QString& yearText,
                             const QString& tabTitle, const WinstonClipboardFigures& figures);

// The hand-over file as text: the ELSTER number as `Ordnungsnummer`, the year,
// the period code and the Kennzahlen 81, 86, 35, 45, 66, 83 and 48 (in this
// order) of the figures. Values are escaped for XML; characters that ISO-8859-1
// lacks are written as character references, characters XML cannot carry are left out.
QString winstonXml(const QString& elsterNumber, const QString& yearText, const QString& periodCode,
                   const PeriodFigures& figures, const QLocale& locale = QLocale());

// The file's bytes: the text in ISO-8859-1 (lossless after winstonXml's escaping).
QByteArray winstonFileBytes(const QString& xml);

// Text as XML character data for a file in ISO-8859-1.
QString xmlEscapedLatin1(const QString& text);

// The command that starts Winston, split at spaces; double quotes group, and
// nothing is expanded. Empty when the text is empty.
LaunchCommand winstonLaunchCommand(const QString& commandLine);

// Gives the workspace Winston's launch command from the setting and follows
// later changes of the setting. Without a command the launch is refused.
void configureWinstonLaunch(QtWorkspace& workspace, SettingsStore& settings);

} // namespace selvano

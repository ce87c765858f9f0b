/*
 * Turns entries into one DATEV booking batch: a header line, the column-name row and one record
 * for each entry, with semicolons between fields and CR LF at line ends. datevBatchText sorts the
 * entries by date, takes the period from the first and last, and builds the records from the
 * entries and the settings. Free text passes through datevLatin1Text before it is cut or quoted,
 * so lengths count the characters really written. datevBatchBytes encodes the finished text and
 * datevTargetPath names its file. Column names, quoting table and record fields describe the same
 * 93 columns and must change together.
 */
#include "export/datevbatch.h"

#include "export/entrylists.h"
#include "export/entryvalues.h"
#include "model/recordviews.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "vat/numberformat.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace selvano {

// DATEV's public format description, "Buchungsstapel", header version 300,
// format version 2: the column names of the booking records.
const std::array<const char*, 93> kDatevBookingColumns = {
    "Umsatz (ohne Soll/Haben-Kz)",
    "Soll/Haben-Kennzeichen",
    "WKZ Umsatz",
    "Kurs",
    "Basis-Umsatz",
    "WKZ Basis-Umsatz",
    "Konto",
    "Gegenkonto (ohne BU-Schlüssel)",
    "BU-Schlüssel",
    "Belegdatum",
    "Belegfeld 1",
    "Belegfeld 2",
    "Skonto",
    "Buchungstext",
    "Postensperre",
    "Diverse Adressnummer",
    "Geschäftspartnerbank",
    "Sachverhalt",
    "Zinssperre",
    "Beleglink",
    "Beleginfo - Art 1",
    "Beleginfo - Inhalt 1",
    "Beleginfo - Art 2",
    "Beleginfo - Inhalt 2",
    "Beleginfo - Art 3",
    "Beleginfo - Inhalt 3",
    "Beleginfo - Art 4",
    "Beleginfo - Inhalt 4",
    "Beleginfo - Art 5",
    "Beleginfo - Inhalt 5",
    "Beleginfo - Art 6",
    "Beleginfo - Inhalt 6",
    "Beleginfo - Art 7",
    "Beleginfo - Inhalt 7",
    "Beleginfo - Art 8",
    "Beleginfo - Inhalt 8",
    "KOST1 - Kostenstelle",
    "KOST2 - Kostenstelle",
    "Kost-Menge",
    "EU-Land u. UStID",
    "EU-Steuersatz",
    "Abw. Versteuerungsart",
    "Sachverhalt L+L",
    "Funktionsergänzung L+L",
    "BU 49 Hauptfunktionstyp",
    "BU 49 Hauptfunktionsnummer",
    "BU 49 Funktionsergänzung",
    "Zusatzinformation - Art 1",
    "Zusatzinformation- Inhalt 1",
    "Zusatzinformation - Art 2",
    "Zusatzinformation- Inhalt 2",
    "Zusatzinformation - Art 3",
    "Zusatzinformation- Inhalt 3",
    "Zusatzinformation - Art 4",
    "Zusatzinformation- Inhalt 4",
    "Zusatzinformation - Art 5",
    "Zusatzinformation- Inhalt 5",
    "Zusatzinformation - Art 6",
    "Zusatzinformation- Inhalt 6",
    "Zusatzinformation - Art 7",
    "Zusatzinformation- Inhalt 7",
    "Zusatzinformation - Art 8",
    "Zusatzinformation- Inhalt 8",
    "Zusatzinformation - Art 9",
    "Zusatzinformation- Inhalt 9",
    "Zusatzinformation - Art 10",
    "Zusatzinformation- Inhalt 10",
    "Zusatzinformation - Art 11",
    "Zusatzinformation- Inhalt 11",
    "Zusatzinformation - Art 12",
    "Zusatzinformation- Inhalt 12",
    "Zusatzinformation - Art 13",
    "Zusatzinformation- Inhalt 13",
    "Zusatzinformation - Art 14",
    "Zusatzinformation- Inhalt 14",
    "Zusatzinformation - Art 15",
    "Zusatzinformation- Inhalt 15",
    "Zusatzinformation - Art 16",
    "Zusatzinformation- Inhalt 16",
    "Zusatzinformation - Art 17",
    "Zusatzinformation- Inhalt 17",
    "Zusatzinformation - Art 18",
    "Zusatzinformation- Inhalt 18",
    "Zusatzinformation - Art 19",
    "Zusatzinformation- Inhalt 19",
    "Zusatzinformation - Art 20",
    "Zusatzinformation- Inhalt 20",
    "Stück",
    "Gewicht",
    "Zahlweise",
    "Forderungsart",
    "Veranlagungsjahr",
    "Zugeordnete Fälligkeit",
};

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Whether column n (1-based) of a booking record is written in quotes.
constexpr std::array<bool, 94> quotedColumns()
{
    // One slot more than there are columns, so that the index is the column number itself; slot 0
    // stays unused.
    std::array<bool, 94> q{};
    for (int n : {2, 3, 6, 9, 11, 12, 14, 16, 40, 42, 91})
        q[size_t(n)] = true;
    for (int n = 20; n <= 38; ++n)
        q[size_t(n)] = true;
    for (int n = 48; n <= 87; ++n)
        q[size_t(n)] = true;
    return q;
}
constexpr std::array<bool, 94> kQuoted = quotedColumns();

QString formatted(const QDateTime& date, const QString& pattern)
{
    return date.isValid() ? date.toString(pattern) : QString();
}

bool isAsciiLetter(QChar c)
{
    // Umlauts and accented letters do not count as letters here, so kontoStringFromString leaves
    // them in place.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString withoutBlanks(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}

// The column-name row, made once.
const QString& columnRow()
{
    static const QString row = [] {
        QStringList names;
        for (const char* name : kDatevBookingColumns)
            names << QString::fromUtf8(name);
        return names.join(QLatin1Char(';')) + kCrLf;
    }();
    return row;
}

// Fields 15 to 93 of a booking record, all empty, and the line end.
const QString& emptyTail()
{
    static const QString tail = [] {
        // Each field brings its own leading semicolon, so the tail can follow field 14 directly
        // without a separator.
        QString t;
        for (size_t n = 15; n <= 93; ++n)
            t += kQuoted[n] ? QStringLiteral(";\"\"") : QStringLiteral(";");
        return t + kCrLf;
    }();
    return tail;
}

// The nine filled fields of one booking record; the rest stay empty.
QString bookingRecord(const Record& e, const DatevSettings& settings)
{
    const ItemView entry(e);
    const float amount = finiteAmount(entry.gross());
    const bool custom = entry.hasCustomDatevData();
    const bool unpaid = entry.isUnpaid();
    // An entry with its own DATEV data supplies both account and key, even if one is empty; the
    // default account and the derived key are not mixed in.
    const QString contra = custom ? entry.customDatevAccount() : settings.defaultAccount;
    const QString taxKey = custom ? entry.customDatevKey()
                                  : datevTaxKey(entry.hasVat(), entry.taxTag(),
                                                entry.kind());
    // An open item gives up its own receipt text for a fixed "1", and its description is reworded
    // below.
    const QString receipt = unpaid ? QStringLiteral("1") : entry.receipt();
    QString description = entry.title();
    if (unpaid)
        description = unpaidDescription(description);

    // Indexed by column number, with slot 0 unused. Columns 3 to 6 and 13 are not set and are
    // written empty.
    std::array<QString, 15> fields;
    fields[1] = datevCommaStringFromNumber(double(amount));
    // The amount field has no sign, so this mark carries it: -120 is written as 120,00 with S,
    // while 120 and zero get H.
    fields[2] = amount < 0.0f ? QStringLiteral("S") : QStringLiteral("H");
    fields[7] = kontoStringFromString(datevLatin1Text(entry.accountNumber()));
    fields[8] = kontoStringFromString(datevLatin1Text(contra));
    fields[9] = datevLatin1Text(taxKey);
    fields[10] = itemDateFromDate(entryDateTime(e));
    fields[11] = belegFeldStringFromString(datevLatin1Text(receipt));
    fields[12] = belegFeldStringFromString(datevLatin1Text(entry.number()));
    fields[14] = datevLatin1Text(description);

    QString line;
    line.reserve(400);
    for (size_t n = 1; n <= 14; ++n) {
        if (n > 1)
            line += QLatin1Char(';');
        // An empty quoted column still writes a pair of quotes, an empty unquoted one writes
        // nothing between its semicolons.
        line += kQuoted[n] ? datevQuoted(fields[n]) : datevUnquoted(fields[n]);
    }
    line += emptyTail();
    return line;
}

} // namespace

// The three settings are read once into a plain struct, so the text can be built without access to
// the settings store.
DatevSettings DatevSettings::from(const SettingsStore& settings)
{
    DatevSettings s;
    s.consultantNumber = settings.get(settingkeys::datevConsultantNumber);
    s.clientNumber = settings.get(settingkeys::datevClientNumber);
    s.defaultAccount = settings.get(settingkeys::defaultDatevAccount);
    return s;
}

QString creationDateFromDate(const QDateTime& date)
{
    const QString s = formatted(date, QStringLiteral("yyyyMMddHHmmss"));
    // Three zeros fill the time up to 17 digits: 31 January 2024, 09:30:00 gives
    // 20240131093000000. An invalid date stays empty instead of becoming a lone 000.
    return s.isEmpty() ? s : s + QStringLiteral("000");
}

QString beginAndEndDateFromDate(const QDateTime& date)
{
    return formatted(date, QStringLiteral("yyyyMMdd"));
}

QString financeYearDateFromDate(const QDateTime& date)
{
    return formatted(date, QStringLiteral("yyyyMMdd"));
}

QString itemDateFromDate(const QDateTime& date)
{
    // Day and month have two digits each, so 5 March becomes 0503; the year is not part of this
    // field.
    return formatted(date, QStringLiteral("ddMM"));
}

QString belegFeldStringFromString(const QString& text)
{
    // Blanks go before the cut, so they use up none of the 12 places: "RE 2024 000123" keeps all
    // of RE2024000123, whereas cutting first would lose the last two digits.
    return withoutBlanks(text).left(12);
}

QString kontoStringFromString(const QString& text)
{
    const QString s = withoutBlanks(text);
    // Letters are stripped from both ends but kept in the middle: "D 10000 EUR" gives 10000, and
    // 12A34 stays as it is. For text made of letters alone the two ends meet and the result is
    // empty.
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isAsciiLetter(s.at(begin)))
        ++begin;
    while (end > begin && isAsciiLetter(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

QString datevCommaStringFromNumber(double value)
{
    static const NumberPattern twoDecimals(QStringLiteral("0.00"));
    // NaN and infinity have no decimal form, so they are written as 0,00.
    if (!std::isfinite(value))
        value = 0.0;
    // The C locale fixes the decimal sign as a point, which the next step relies on to put in the
    // comma: -19.5 gives 19,50.
    QString s = twoDecimals.format(std::fabs(value), QLocale::c());
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString datevTaxKey(bool taxBool, int taxTag, int kind)
{
    // The flag is checked first, so the tag of an entry without VAT has no effect.
    if (!taxBool)
        return QStringLiteral("4");
    // Expenses have keys of their own for tags 1 and 2 and must be caught before the switch. There
    // the kind no longer counts: tag 2 of an income gives 2, and tag 1 of an income falls to the
    // default 3, as do unknown tags.
    if (kind == 1 && taxTag == 1)
        return QStringLiteral("9");
    if (kind == 1 && taxTag == 2)
        return QStringLiteral("8");
    switch (taxTag) {
    case 2: return QStringLiteral("2");
    case 3: return QStringLiteral("50");
    case 4: return QStringLiteral("1");
    case 5: return QStringLiteral("47");
    default: return QStringLiteral("3");
    }
}

QString datevLatin1Text(const QString& text)
{
    // Text in ISO-8859-1 already is as composed as it gets: no combining marks there.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return text;
    // Composing first saves letters stored in two parts: u with a combining diaeresis becomes ü,
    // which fits Latin-1, instead of "u?".
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    // Going by code point rather than by QChar makes a character outside the basic plane one
    // question mark, not two. Replacements can lengthen the text, as the euro sign becomes three
    // letters, so length limits must be applied afterwards.
    forEachCodePoint(composed, [&out](char32_t c) {
        if (c <= 0xFF) {
            out += QChar(char16_t(c));
            return;
        }
        switch (c) {
        case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: case 0x2036:
            out += QLatin1Char('"');
            break;
        case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x2035: case 0x2039: case 0x203A:
            out += QLatin1Char('\'');
            break;
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
            out += QLatin1Char('-');
            break;
        case 0x2026:
            out += QStringLiteral("...");
            break;
        case 0x20AC:
            out += QStringLiteral("EUR");
            break;
        default:
            out += QLatin1Char('?');
            break;
        }
    });
    return out;
}

QString datevQuoted(const QString& text)
{
    QString s = text;
    // Quotes inside the text are doubled so that they do not end the field. Typographic quotes are
    // covered too when the text has been through datevLatin1Text first, which makes them plain
    // ones.
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // A line break inside a field would split the record, so CR and LF each become a blank; a CR
    // LF pair leaves two.
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString datevUnquoted(const QString& text)
{
    QString s = text;
    // Without surrounding quotes a separator cannot be escaped, so these characters are dropped:
    // "10;5" becomes 105.
    s.removeIf([](QChar c) { return c == u';' || c == u'"' || c == u'\r' || c == u'\n'; });
    return s;
}

QString datevBatchText(const RecordList& entries, const QString& yearText, const DatevSettings& settings,
                       const QDateTime& now)
{
    // The period below needs this order, since it is read from the first and last entry. Without
    // entries both dates stay empty and the text is just the header and the column names.
    const RecordList sorted = sortedByDate(entries);
    const QString begin = sorted.isEmpty() ? QString() : beginAndEndDateFromDate(entryDateTime(*sorted.first()));
    const QString end = sorted.isEmpty() ? QString() : beginAndEndDateFromDate(entryDateTime(*sorted.last()));

    QString text;
    // A rough size estimate that saves reallocations; a wrong guess does not change the text.
    text.reserve(columnRow().size() + 300 + sorted.size() * 320);
    // A header field is known by its position alone, so empty ones must stay in the list.
    // QString() leaves nothing between the semicolons, datevQuoted(QString()) leaves a pair of
    // quotes. The year text gets 0101 appended, so 2024 becomes 20240101.
    const QStringList header = {
        datevQuoted(QStringLiteral("EXTF")),
        QStringLiteral("300"),
        QStringLiteral("21"),
        datevQuoted(QStringLiteral("Buchungsstapel")),
        QStringLiteral("2"),
        creationDateFromDate(now),
        QString(),
        datevQuoted(QString()),
        datevQuoted(QString()),
        datevQuoted(QString()),
        datevUnquoted(datevLatin1Text(settings.consultantNumber)),
        datevUnquoted(datevLatin1Text(settings.clientNumber)),
        datevUnquoted(datevLatin1Text(yearText)) + QStringLiteral("0101"),
        QStringLiteral("8"),
        begin,
        end,
        datevQuoted(QStringLiteral("Abrechnung Selvano")),
        datevQuoted(QStringLiteral("XY")),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QString(),
        datevQuoted(QStringLiteral("EUR")),
        QString(),
        QString(),
        QString(),
        QString(),
    };
    text += header.join(QLatin1Char(';'));
    text += kCrLf;
    text += columnRow();
    for (const RecordPtr& e : sorted)
        text += bookingRecord(*e, settings);
    return text;
}

QByteArray datevBatchBytes(const QString& text)
{
    // Text from datevBatchText is already within Latin-1 and passes unchanged; for other text this
    // step puts replacements in place of characters the encoding lacks.
    return encodeText(datevLatin1Text(text), TextEncoding::IsoLatin1);
}

QString datevTargetPath(const QString& chosenPath)
{
    const QFileInfo info(chosenPath);
    // The prefix goes before the file name and the folder is kept: /out/batch.csv becomes
    // /out/EXTF_batch.csv.
    return info.path() + QStringLiteral("/EXTF_") + info.fileName();
}

} // namespace selvano

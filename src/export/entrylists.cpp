#include "export/entrylists.h"

#include "export/entryvalues.h"
#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "platform/textcodec.h"
#include "vat/numberformat.h"


#include <algorithm>
#include <array>

namespace selvano {

namespace {

const QString kBar = QStringLiteral(" | ");
const QString kBlank = QStringLiteral(" ");

// Steps shared by the cleanings, each on every occurrence.
void replaceCommas(QString& s)
{
    s.replace(QLatin1Char(','), kBar);
    s.replace(QChar(0x201A), kBar);
}

void blankQuotesAndLineFeeds(QString& s)
{
    s.replace(QChar(0x2028), kBlank);
    s.replace(QLatin1Char('"'), kBlank);
    s.replace(QLatin1Char('\n'), kBlank);
}

bool isLineBreak(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// The fields of one CSV line, cleaned.
struct CsvFields {
    QString date, receipt, description, number, category, accountNumber, accountTitle, rate, amount;
};

class CsvLineMaker {
public:
    CsvLineMaker(UnpaidPrefix prefix, const QLocale& locale) : m_prefix(prefix), m_locale(locale) {}

    CsvFields fields(const Record& e) const
    {
        const ItemView entry(e);
        CsvFields f;
        f.date = shortDateString(entryDate(e), m_locale);
        f.receipt = csvNumberText(entry.receipt());
        QString description = entry.title();
        if (m_prefix == UnpaidPrefix::Yes && entry.isUnpaid())
            description = unpaidDescription(description);
        f.description = csvDescriptionText(description);
        f.number = csvNumberText(entry.number());
        f.category = csvTitleText(entry.group());
        f.accountNumber = csvNumberText(entry.accountNumber());
        f.accountTitle = csvTitleText(entry.account());
        f.rate = csvRateText(entry.hasVat()
                                 ? formatRate(double(finiteAmount(entry.taxRate())), m_locale)
                                 : QString());
        f.amount = m_locale.toCurrencyString(roundedToCents(double(finiteAmount(entry.amount()))),
                                            QString(), 2);
        return f;
    }

private:
    UnpaidPrefix m_prefix;
    QLocale m_locale;
};

void appendQuoted(QString& out, const QString& field)
{
    out += QLatin1Char('"');
    out += field;
    out += QLatin1Char('"');
}

} // namespace

QString unpaidDescription(const QString& title)
{
    return QStringLiteral("(Offener Posten) ") + title;
}

QString csvDescriptionText(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
    replaceCommas(s);
    blankQuotesAndLineFeeds(s);
    // Every other line break (CR, VT, FF, NEL, U+2029) becomes a blank as well.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (isLineBreak(s.at(i).unicode()))
            s[i] = QLatin1Char(' ');
    return asciiFolded(s);
}

QString csvTitleText(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
    replaceCommas(s);
    blankQuotesAndLineFeeds(s);
    return s;
}

QString csvRateText(const QString& text)
{
    QString s = text;
    blankQuotesAndLineFeeds(s);
    return s;
}

QString csvNumberText(const QString& text)
{
    QString s = csvRateText(text);
    s.replace(QLatin1Char('\r'), kBlank);
    return s;
}

QString asciiFolded(const QString& text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    // Composed first, so that a letter typed as base letter plus mark folds like the precomposed one.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    forEachCodePoint(composed, [&out](char32_t c) {
        if (c < 0x80) {
            out += QChar(char16_t(c));
            return;
        }
        if (c == 0xDF) {
            out += QStringLiteral("ss");
            return;
        }
        if (isMark(c))
            return; // a mark without a letter it composes with
        const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
        const char16_t base = decomposed.at(0).unicode();
        bool marksOnly = decomposed.size() > 1 && base < 0x80;
        if (marksOnly)
            forEachCodePoint(QStringView(decomposed).mid(1), [&marksOnly](char32_t m) { marksOnly = marksOnly && isMark(m); });
        out += marksOnly ? QChar(base) : QChar(u'?');
    });
    return out;
}

QString xmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'&': out += QStringLiteral("&amp;"); continue;
        case u'<': out += QStringLiteral("&lt;"); continue;
        case u'>': out += QStringLiteral("&gt;"); continue;
        default: break;
        }
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            continue;
        if (c == 0xFFFE || c == 0xFFFF)
            continue;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out += text.at(i);
                out += text.at(i + 1);
                ++i;
            }
            continue;
        }
        if (QChar::isLowSurrogate(c))
            continue;
        out += QChar(c);
    }
    return out;
}

QString entryListCsv(const RecordList& entries, UnpaidPrefix prefix, const QLocale& locale)
{
    if (entries.isEmpty())
        return zapGremlinsInString(QString());
    const CsvLineMaker maker(prefix, locale);
    QString out;
    out.reserve(entries.size() * 120);
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        const CsvFields f = maker.fields(*e);
        for (const QString* field : {&f.date, &f.receipt, &f.description, &f.number, &f.category, &f.accountNumber,
                                     &f.accountTitle, &f.rate}) {
            appendQuoted(out, *field);
            out += QLatin1Char(';');
        }
        appendQuoted(out, f.amount);
        out += QLatin1Char('\n');
    }
    return zapGremlinsInString(out);
}

QString entryListCsvMac(const RecordList& entries, UnpaidPrefix prefix, const QLocale& locale)
{
    if (entries.isEmpty())
        return zapGremlinsInString(QString());
    const CsvLineMaker maker(prefix, locale);
    QString out;
    out.reserve(entries.size() * 130);
    qint32 number = 0;
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        const CsvFields f = maker.fields(*e);
        ++number;
        appendQuoted(out, QString::number(number));
        out += QLatin1Char(';');
        for (const QString* field : {&f.date, &f.receipt, &f.description, &f.number, &f.category, &f.accountNumber,
                                     &f.accountTitle, &f.rate, &f.amount}) {
            appendQuoted(out, *field);
            out += QLatin1Char(';');
        }
        out += QLatin1Char('\n');
    }
    return zapGremlinsInString(out);
}

QString entryListXml(const RecordList& entries, UnpaidPrefix prefix, const QLocale& locale)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document>\n");
    out.reserve(entries.size() * 450 + out.size());
    qint32 number = 0;
    static const std::array<QString, 10> opening = [] {
        std::array<QString, 10> a;
        for (int i = 0; i < 10; ++i)
            a[size_t(i)] = QStringLiteral("\t\t<col%1>").arg(i);
        return a;
    }();
    static const std::array<QString, 10> closing = [] {
        std::array<QString, 10> a;
        for (int i = 0; i < 10; ++i)
            a[size_t(i)] = QStringLiteral("</col%1>\n").arg(i);
        return a;
    }();
    auto column = [&out](int index, const QString& text) {
        out += opening[size_t(index)];
        out += xmlEscaped(text);
        out += closing[size_t(index)];
    };
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        ++number;
        const ItemView entry(*e);
        const bool hasVat = entry.hasVat();
        QString description = entry.title();
        if (prefix == UnpaidPrefix::Yes && entry.isUnpaid())
            description = unpaidDescription(description);
        out += QStringLiteral("\t<row>\n");
        column(0, QString::number(number));
        column(1, shortDateString(entryDate(*e), locale));
        column(2, description);
        column(3, entry.number());
        column(4, entry.group());
        column(5, entry.accountNumber());
        column(6, entry.account());
        column(7, hasVat ? formatAmount(double(finiteAmount(entry.net())), AmountRule::Head,
                                        locale)
                         : QString());
        column(8, hasVat ? formatRate(double(finiteAmount(entry.taxRate())), locale) : QString());
        column(9, formatAmount(double(finiteAmount(entry.amount())), AmountRule::Head, locale));
        out += QStringLiteral("\t</row>\n");
    }
    out += QStringLiteral("</document>");
    return zapGremlinsInString(out);
}

RecordList sortedByDate(const RecordList& entries)
{
    RecordList sorted;
    sorted.reserve(entries.size());
    for (const RecordPtr& e : entries)
        if (e)
            sorted.append(e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const RecordPtr& a, const RecordPtr& b) {
        return compareValues(ItemView(*a).date(), ItemView(*b).date()) < 0;
    });
    return sorted;
}

RecordList yearEntries(const Record& year)
{
    RecordList all;
    for (const RecordPtr& tab : YearView(year).tabs())
        if (tab)
            all.append(sortedByDate(ThelistView(*tab).entries()));
    return all;
}

} // namespace selvano

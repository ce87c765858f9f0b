/*
 * Fills the chart page's HTML template by plain text replacement. chartPage puts in labels, count,
 * totals, script and currency one after the other, and last the open-items block, which
 * chartOpenItemsBlock builds from its own small format. Totals appear in two forms: plain numbers
 * with a point for the chart, and localised texts for the reader. Settings are read through the
 * input's reader; without one the labels and currency are empty and the open-items block is left
 * out.
 */
#include "reports/customreportchart.h"

#include "vat/numberformat.h"
#include "vat/tabreport.h"
#include "platform/settingkeys.h"

#include <charconv>

namespace selvano {

namespace {

// "%%" stands for one percent sign, "%@" for the open gross and then the open net total.
const char16_t* const kOpenItemsFormat =
    u"<small><strong>%%LOCOPENITEMS%%<br /><span style=\"color: rgba(181, 134, 182,0.9);line-height:40%%\">"
    u"<small>%%LOCWITHTAXES%%:</small> %@ %%CURRENCY%%</span><br /><span style=\"color: rgba(153, 153, "
    u"153,0.9);line-height:40%%\"><small>%%LOCWITHOUTTAXES%%:</small> %@ %%CURRENCY%%</span></strong></small>";

// The format above filled: "%%" -> "%", each "%@" -> the next argument.
QString fillFormat(const char16_t* format, const QStringList& args)
{
    const QString f = QString::fromUtf16(format);
    QString out;
    out.reserve(f.size() + 32);
    qsizetype next = 0;
    // A single pass, so percent signs inside an argument are not interpreted again. "%%CURRENCY%%"
    // comes out as "%CURRENCY%", a placeholder for chartOpenItemsBlock to fill, and "40%%" as
    // "40%". A "%@" without an argument left is dropped, and a lone percent sign is copied.
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == u'%' && i + 1 < f.size()) {
            if (f[i + 1] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (f[i + 1] == u'@') {
                if (next < args.size())
                    out += args[next++];
                ++i;
                continue;
            }
        }
        out += f[i];
    }
    return out;
}

QString settingText(const ChartPageInput& in, const StringSetting& key)
{
    return in.setting ? in.setting(key.name()).toString() : QString();
}

bool settingFlag(const ChartPageInput& in, const BoolSetting& key)
{
    return in.setting && in.setting(key.name()).toBool();
}

QString label(const ChartPageInput& in, const StringSetting& key)
{
    // Settings text goes into HTML, so "R&D" has to become "R&amp;D" to show correctly.
    return htmlEscaped(settingText(in, key));
}

QString currencyText(const ChartPageInput& in)
{
    // With the print switch off the result is empty, so the placeholder disappears from the page.
    return settingFlag(in, settingkeys::printCurrency) ? htmlEscaped(settingText(in, settingkeys::currency)) : QString();
}

} // namespace

QString stringFromNumberWithoutComma(float value)
{
    // Six decimals with a point, as the chart script reads them, in every session
    // ("-0.000000" for the negative zero of an empty expense sum, as printf writes it).
    char buffer[512];
    // The buffer is ample: the largest float has 39 digits before the point. to_chars adds no
    // terminating zero, so the length is taken from the end pointer. An infinite total is written
    // as "inf", which drawChartBars counts as 0.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 6);
    if (error != std::errc())
        return QStringLiteral("0.000000");
    return QString::fromLatin1(buffer, end - buffer);
}

QString chartOpenItemsBlock(const ChartPageInput& in)
{
    if (!settingFlag(in, settingkeys::showUnpaid))
        return QString();
    QString block = fillFormat(kOpenItemsFormat, {commaStringFromNumber(in.totals.openGross, in.locale),
                                                  commaStringFromNumber(in.totals.openNet, in.locale)});
    // Fills the placeholders that fillFormat left with single percent signs. The currency occurs
    // twice in the block, and one replace call covers both.
    block.replace(QLatin1String("%LOCWITHOUTTAXES%"), label(in, settingkeys::locWithoutTaxes));
    block.replace(QLatin1String("%LOCWITHTAXES%"), label(in, settingkeys::locWithTaxes));
    block.replace(QLatin1String("%LOCOPENITEMS%"), label(in, settingkeys::locOpenItems));
    block.replace(QLatin1String("%CURRENCY%"), currencyText(in));
    return block;
}

QString chartPage(const QString& templ, const ChartPageInput& in)
{
    const CustomReportTotals& t = in.totals;
    const auto comma = [&in](float v) { return commaStringFromNumber(v, in.locale); };
    QString page = templ;
    const auto put = [&page](const char* placeholder, const QString& value) {
        // The closing percent sign is part of each name, so replacing "%TOTALGROSS%" leaves
        // "%TOTALGROSSCOMMA%" untouched for its own step.
        page.replace(QLatin1String(placeholder), value);
    };
    put("%LOCEXPENSES%", label(in, settingkeys::locExpenses));
    put("%LOCPROCEEDS%", label(in, settingkeys::locProceeds));
    put("%LOCBALANCE%", label(in, settingkeys::locBalance));
    put("%LOCENTRIES%", label(in, settingkeys::locEntries));
    put("%LOCWITHOUTTAXES%", label(in, settingkeys::locWithoutTaxes));
    put("%LOCWITHTAXES%", label(in, settingkeys::locWithTaxes));
    put("%COUNT%", QString::number(qint64(in.count)));
    // The expenses are stored negative; the plain texts show them positive.
    put("%TOTALEXPENSEGROSS%", stringFromNumberWithoutComma(-t.expenseGross));
    put("%TOTALINCOMEGROSS%", stringFromNumberWithoutComma(t.incomeGross));
    put("%TOTALGROSS%", stringFromNumberWithoutComma(t.gross));
    put("%TOTALEXPENSENET%", stringFromNumberWithoutComma(-t.expenseNet));
    put("%TOTALINCOMENET%", stringFromNumberWithoutComma(t.incomeNet));
    put("%TOTALNET%", stringFromNumberWithoutComma(t.net));
    // These texts keep the stored sign: expenses of -119 read as 119.000000 in the plain form but
    // stay negative here.
    put("%TOTALEXPENSEGROSSCOMMA%", comma(t.expenseGross));
    put("%TOTALINCOMEGROSSCOMMA%", comma(t.incomeGross));
    put("%TOTALGROSSCOMMA%", comma(t.gross));
    put("%TOTALEXPENSENETCOMMA%", comma(t.expenseNet));
    put("%TOTALINCOMENETCOMMA%", comma(t.incomeNet));
    put("%TOTALNETCOMMA%", comma(t.net));
    // Inserted after the labels and totals, so of the placeholders a script might contain only the
    // currency and the open items would still be filled.
    put("%JSSCRIPT%", in.script.value_or(QString()));
    put("%CURRENCY%", currencyText(in));
    // The block arrives with its own labels and currency filled in, because the page's steps for
    // those have already run.
    put("%OPENINFO%", chartOpenItemsBlock(in));
    return page;
}

} // namespace selvano

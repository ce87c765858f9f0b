#pragma once
// The chart page of a custom report: the page template ("chart.html", a
// resource) with its placeholders filled from the count and the totals of
// the report, the report labels, the currency and the chart script. A pure
// function; ReportsWindowController reads the files and shows the page.
//
// The placeholders are replaced one after the other, each wherever it occurs,
// in a fixed order (labels, count, plain totals, comma totals, script,
// currency, open items): a value inserted earlier that holds a placeholder of
// a later step has it filled too. Labels and the currency are HTML-escaped;
// the script goes in as written.
//
// The page's chart is an image the view draws itself (reports/chartpageview.h):
// its address "chart:bars?..." carries the plain totals, so every figure on
// the page comes from the filled template.
#include "reports/customreport.h"
#include "vat/printpipeline.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace selvano {

// The resources of the chart page and the script's copy in the support folder.
inline constexpr const char* kChartTemplateResource = "chart.html";
inline constexpr const char* kChartScriptFile = "charts.js";

// The number widened to double and written as "%lf": no grouping, a point and
// six fraction digits ("-119.000000", "-0.000000").
QString stringFromNumberWithoutComma(float value);

struct ChartPageInput {
    qsizetype count = 0;
    CustomReportTotals totals;
    SettingReader setting; // labels ("loc..."), "prefsCurrency", "prefsPrintCurrency", "showUnpaidOption"
    std::optional<QString> script; // the chart script; none reads as empty
    QLocale locale;                // the comma texts
};

// The block of the open items ("%OPENINFO%"): empty unless "showUnpaidOption".
QString chartOpenItemsBlock(const ChartPageInput& input);

// The page: `templ` with every placeholder filled.
QString chartPage(const QString& templ, const ChartPageInput& input);

} // namespace selvano

#pragma once
// The four annual reports of the report window, by the tag of their button.
#include "reports/reportframe.h"

#include <functional>

namespace selvano {

struct AnnualReport {
    int tag = 0;                 // 1 turnover, 2 overview, 3 taxes, 4 taxable income
    const StringSetting* titleLabel; // the report label of its title (settingkeys::locTurnovers)
    const char* previewTitle;    // the preview window's title, shown as it stands
    const char* exportSuffix;    // follows the year in the year export's name, as it stands
    // Builds the page; empty while the report is not available.
    std::function<ReportPage(const AnnualReportInput&)> build;
};

// The report of a tag, or null for a tag outside 1 to 4.
const AnnualReport* annualReport(int tag);

} // namespace selvano

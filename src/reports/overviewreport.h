#pragma once
// The overview report: every tab of the year with its expenses and proceeds,
// each with and without VAT, and every entry of the tab oldest first, the
// rows numbered through the whole report; then the year's balance with and
// without VAT and, with "showUnpaidOption", the year's open-item sums.
#include "reports/reportframe.h"

namespace selvano {

ReportPage buildOverviewReport(const AnnualReportInput& input);

} // namespace selvano

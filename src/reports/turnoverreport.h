#pragma once
// The turnover report: one row per tab of the year with its expenses and
// proceeds, each with and without VAT, then the year's balance with and
// without VAT and, with "showUnpaidOption", the year's open-item sums.
#include "reports/reportframe.h"

namespace selvano {

ReportPage buildTurnoverReport(const AnnualReportInput& input);

} // namespace selvano

#pragma once
// The taxable-income report: every entry of the year under the account it is
// booked to. One section per account of the chart that has entries (in the
// chart's order; an account number the chart holds twice gives one section,
// under its first account), each with its entries numbered from 1 in date
// order and the account's totals; then a closing section for every account
// number the chart lacks (the empty number last, headed "—"), so that every
// entry of the year is listed and counted; then the year's totals and, with
// "showUnpaidOption", the year's open items. All sums are single precision.
#include "reports/reportframe.h"

namespace selvano {

ReportPage buildTaxableIncomeReport(const AnnualReportInput& input);

} // namespace selvano

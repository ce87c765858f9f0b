#pragma once
// The taxes report: per tab of the year whether its VAT pre-return was filed
// (with the booked payments when it was), and the output VAT, input VAT and
// VAT balance of its entries at each of the three VAT rates; then the year's
// VAT balance per rate and the year's totals of the booked payments.
#include "reports/reportframe.h"

namespace selvano {

ReportPage buildTaxesReport(const AnnualReportInput& input);

} // namespace selvano

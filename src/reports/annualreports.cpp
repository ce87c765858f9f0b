/*
 * Ties each report button's tag to its label, titles and page builder in one fixed table, and
 * finds a row by its position.
 */
#include "reports/annualreports.h"

#include "reports/overviewreport.h"
#include "reports/taxableincomereport.h"
#include "reports/taxesreport.h"
#include "reports/turnoverreport.h"
#include "platform/settingkeys.h"

#include <array>

namespace selvano {

const AnnualReport* annualReport(int tag)
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // pointer.
    static const std::array<AnnualReport, 4> reports = {{
        {1, &settingkeys::locTurnovers, "Preview - Turnover", " | Turnover", buildTurnoverReport},
        {2, &settingkeys::locOverview, "Preview - Overview", " | Overview", buildOverviewReport},
        {3, &settingkeys::locTaxes, "Preview - Taxes", " | Taxes", buildTaxesReport},
        {4, &settingkeys::locTaxableIncome, "Preview - Taxable Income", " | Taxable Income", buildTaxableIncomeReport},
    }};
    if (tag < 1 || tag > int(reports.size()))
        return nullptr;
    // Rows must stay in tag order: tag 3 reads index 2.
    return &reports[size_t(tag - 1)];
}

} // namespace selvano

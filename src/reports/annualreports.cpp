#include "reports/annualreports.h"

#include "reports/taxableincomereport.h"
#include "reports/turnoverreport.h"

#include <array>

namespace selvano {

const AnnualReport* annualReport(int tag)
{
    static const std::array<AnnualReport, 4> reports = {{
        {1, "locTurnovers", "Preview - Turnover", " | Turnover", buildTurnoverReport},
        {2, "locOverview", "Preview - Overview", " | Overview", {}},
        {3, "locTaxes", "Preview - Taxes", " | Taxes", {}},
        {4, "locTaxableIncome", "Preview - Taxable Income", " | Taxable Income", buildTaxableIncomeReport},
    }};
    if (tag < 1 || tag > int(reports.size()))
        return nullptr;
    return &reports[size_t(tag - 1)];
}

} // namespace selvano

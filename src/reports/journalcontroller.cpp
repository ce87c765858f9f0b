#include "reports/journalcontroller.h"

namespace selvano {

JournalController::JournalController(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
    m_output = new AnnualReportOutput(m_s, m_ctl, this);
    m_taxAdviser = new TaxAdviserFolder(m_s, m_ctl, *m_output, this);
    m_search = new EntrySearch(m_s, m_ctl.yearController, m_ctl.tempItemsController, this);
    m_customReports = new CustomReportsLauncher(
        m_s, {.years = m_ctl.yearController, .accounts = m_ctl.accountController, .groups = m_ctl.groupController},
        this);

}

// The features go with this object; the tax-adviser folder stops a copy of attached files still running.
JournalController::~JournalController() = default;

} // namespace selvano

// The annual-report window's custom-report button (reports/journalcontroller.h).
#include "reports/journalcontroller.h"

#include "reports/customreport.h"
#include "reports/reportswindowcontroller.h"

namespace selvano {

void JournalController::openReports()
{
    m_reportsProgressShown = true;
    emit reportsProgressChanged(true);

    // The earlier window goes with its controller.
    delete m_reportsController;
    m_reportsController = nullptr;
    auto* reports = new ReportsWindowController(m_s, this);
    m_reportsController = reports;
    if (m_reportsWindowMaker)
        m_reportsWindowMaker(*reports);

    const RecordList years = m_ctl.yearController ? m_ctl.yearController->arrangedObjects() : RecordList();
    const RecordList entries = gatherCustomReportEntries(years);

    m_reportsProgressShown = false;
    emit reportsProgressChanged(false);

    // The period covers every entry: it starts at the earliest of all years,
    // whatever order the year list shows them in.
    reports->setBeginDate(earliestEntryDate(entries), Date::now());
    reports->setArray(entries, m_ctl.accountController ? m_ctl.accountController->arrangedObjects() : RecordList(),
                      m_ctl.groupController ? m_ctl.groupController->arrangedObjects() : RecordList());
    reports->showWindow();
}

} // namespace selvano

// The annual-report window's custom-report button (reports/customreportslauncher.h).
#include "reports/customreportslauncher.h"

#include "reports/customreport.h"
#include "reports/reportswindowcontroller.h"

namespace selvano {

CustomReportsLauncher::CustomReportsLauncher(const Services& services, const Lists& lists, QObject* parent)
    : QObject(parent), m_s(services), m_lists(lists)
{
}

CustomReportsLauncher::~CustomReportsLauncher() = default;

void CustomReportsLauncher::openReports()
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

    const RecordList years = m_lists.years ? m_lists.years->arrangedObjects() : RecordList();
    const RecordList entries = gatherCustomReportEntries(years);

    m_reportsProgressShown = false;
    emit reportsProgressChanged(false);

    // The period covers every entry: it starts at the earliest of all years,
    // whatever order the year list shows them in.
    reports->filterFields().setBeginDate(earliestEntryDate(entries), Date::now());
    reports->setArray(entries, m_lists.accounts ? m_lists.accounts->arrangedObjects() : RecordList(),
                      m_lists.groups ? m_lists.groups->arrangedObjects() : RecordList());
    reports->showWindow();
}

} // namespace selvano

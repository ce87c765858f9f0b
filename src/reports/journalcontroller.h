#pragma once
// The annual-report window's controller. One object for the whole run, made
// by the composition root. It holds no work of its own: each feature is a
// class of its own, made here and given only the lists and services it uses.
//
//   reports/annualreportoutput.h    AnnualReportOutput    the window, its report buttons and output commands
//   reports/annualreportchain.h     AnnualReportChain     the reports' pages and the output chain (output().chain())
//   reports/taxadviserfolder.h      TaxAdviserFolder      the folder for the tax adviser on the desktop
//   reports/entrysearch.h           EntrySearch           the search over every entry, with its detail sheet
//   reports/customreportslauncher.h CustomReportsLauncher the custom-report button
//
// Callers reach the operations and signals of a feature through its accessor
// (output(), taxAdviser() …): journal->output().openJournalWindow().
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "reports/annualreportoutput.h"
#include "reports/customreportslauncher.h"
#include "reports/entrysearch.h"
#include "reports/taxadviserfolder.h"

#include <QObject>

#include <functional>

namespace selvano {

class JournalController : public QObject {
    Q_OBJECT
public:
    JournalController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~JournalController() override;

    const Services& services() const { return m_s; }

    // The features.
    AnnualReportOutput& output() const { return *m_output; }
    TaxAdviserFolder& taxAdviser() const { return *m_taxAdviser; }
    EntrySearch& search() const { return *m_search; }
    CustomReportsLauncher& customReports() const { return *m_customReports; }

private:
    Services m_s;
    SharedControllers m_ctl;
    // Children of this object, made in the constructor.
    AnnualReportOutput* m_output = nullptr;
    TaxAdviserFolder* m_taxAdviser = nullptr;
    EntrySearch* m_search = nullptr;
    CustomReportsLauncher* m_customReports = nullptr;
};

} // namespace selvano

#pragma once
// The custom-report window's controller. One per opening
// (CustomReportsLauncher::openReports): it holds every gathered entry of the
// client, the user's filter (period, account, category, comment) with the
// chart of accounts and the categories as they were at opening (reached as
// filterFields(), reports/reportswindowfilter.h), and the list controller
// that presents the entries passing it. The window (reports/reportswindow.h)
// is a thin view over ReportsWindowState and the filter; its help popovers
// and the manual are help() (reports/reportswindowhelp.h).
//
// A filter run (setFilter) blanks the page, enters the busy display, sets the
// filter of the list and 0.3 s later builds the chart page
// (reports/customreportchart.h), which ends the busy display. From the first
// run on the output buttons are enabled. result() is what the outputs read.
//
// At its making the controller copies the chart script "charts.js" from the
// resources into the support folder when no copy is there (a copy the user
// changed stays in use) and reads it once.
#include "model/listcontroller.h"
#include "platform/services.h"
#include "reports/customreport.h"
#include "reports/reportswindowfilter.h"
#include "reports/reportswindowhelp.h"
#include "reports/reportswindowoutput.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace selvano {

// What the custom-report window shows.
struct ReportsWindowState {
    bool contentHidden = false;    // the window's content, hidden while a page or an output is made
    bool indicatorRunning = false; // the progress indicator spins
    bool areButtonsEnabled = false; // the output buttons
    QString page = QStringLiteral(" "); // the chart page's HTML; one space while there is none
    int broughtToFront = 0;        // times centred, shown and made key
    bool busy() const { return contentHidden && indicatorRunning; }
};

class ReportsWindowController : public QObject {
    Q_OBJECT
public:
    // Between a filter run and its chart page, and between filling and the help.
    static constexpr double kDelay = 0.3;

    explicit ReportsWindowController(const Services& services, QObject* parent = nullptr);
    ~ReportsWindowController() override;

    const ReportsWindowState& windowState() const { return m_window; }
    const Services& services() const { return m_s; }

    // ---- Made at opening ----
    QString scriptPath() const { return m_scriptPath; }
    const std::optional<QString>& script() const { return m_script; }
    Date reportDate() const { return m_reportDate; }
    QString reportTitle() const { return m_reportTitle; }
    void setReportTitle(const QString& title) { m_reportTitle = title; }

    // ---- Filled by the opening ----
    // The entries, the accounts and the categories (the filter's choices); the
    // help 0.3 s later with "prefsAlwaysShowReportsHelp".
    void setArray(const RecordList& entries, const RecordList& accounts, const RecordList& categories);
    const RecordList& array() const { return m_array; }

    // The filter the window edits, with its period and choices (reports/reportswindowfilter.h).
    ReportsWindowFilter& filterFields() const { return *m_filterFields; }

    // ---- Commands ----
    // The filter button: the filter runs, the output buttons are enabled.
    void setFilter();
    // Blank page, busy display, the list's filter, the chart page 0.3 s later.
    void doTheFilter();
    // The chart page of the entries that pass; ends the busy display.
    void generateChart();
    // Centres the window, shows it and makes it key.
    void showWindow();

    // The list of the report: every gathered entry, filtered by the last run.
    ArrayController* arrayController() { return &m_arrayController; }
    // The entries of the report with their count and totals (as of the last run).
    CustomReportResult result() const;

    // The help and settings popovers and the manual (reports/reportswindowhelp.h).
    ReportsWindowHelp& help() { return m_help; }

    // ---- Set by whoever makes the window ----
    // The window, deleted with the controller.
    void setWindow(QWidget* window);
    QWidget* window() const { return m_ownedWindow; }

    // The busy display, for the outputs (the chart page leaves it by itself).
    void enterBusyDisplay();
    void leaveBusyDisplay();

    // The printout, the PDF preview and the workbook (reports/reportswindowoutput.h).
    ReportsWindowOutput& output() const { return *m_output; }

signals:
    void windowStateChanged();
    void windowRaised();

private:
    void setPage(const QString& html);
    QString loc(const char* key) const;
    void changed() { emit windowStateChanged(); }

    Services m_s;
    ReportsWindowState m_window;
    RecordList m_array;
    ReportsWindowFilter* m_filterFields = nullptr; // a child of this object
    ArrayController m_arrayController;
    QString m_scriptPath;
    std::optional<QString> m_script;
    Date m_reportDate;
    QString m_reportTitle;
    ReportsWindowHelp m_help;
    QPointer<QWidget> m_ownedWindow;
    ReportsWindowOutput* m_output = nullptr; // a child of this object
};

} // namespace selvano

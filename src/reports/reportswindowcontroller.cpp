/*
 * Runs one custom report, from the entries handed over to the finished chart page. setArray()
 * fills the entries and the filter's choices; setFilter() then applies the predicate and, after a
 * short delay, generateChart() turns the remaining entries into HTML. What the window shows is
 * kept in m_window, and each change to it is followed by changed(). The controller also owns its
 * window and deletes it.
 */
#include "reports/reportswindowcontroller.h"

#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "reports/customreportchart.h"
#include "vat/tabreport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QWidget>

namespace selvano {

namespace {

// Serves as the lookup key for loc() and, without a localizer, as the message itself.
const char* const kTemplateMissing = "The chart page could not be made: its template is missing.";

// An unreadable file gives nullopt, whereas an empty but readable one gives an empty string, so
// callers can tell the two apart.
std::optional<QString> readUtf8(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

} // namespace

ReportsWindowController::ReportsWindowController(const Services& services, QObject* parent)
    : QObject(parent), m_s(services), m_arrayController(RecordType::Item), m_help(services)
{
    m_filterFields = new ReportsWindowFilter(this);
    m_output = new ReportsWindowOutput(m_s, *this, this);
    m_arrayController.setContent(std::make_shared<RecordList>());
    // The support folder, with the chart script's copy; failures are in the log.
    const QString folder = m_s.paths ? m_s.paths->supportFolder() : QString();
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        m_scriptPath = QDir(folder).filePath(QString::fromLatin1(kChartScriptFile));
        // Only a missing script is copied, so a copy the user has changed is kept.
        if (!QFile::exists(m_scriptPath)) {
            const QString source = m_s.paths->resourcePath(QString::fromLatin1(kChartScriptFile));
            if (QFile::copy(source, m_scriptPath)) {
                // A copy of an installed, read-only resource is the user's to change.
                QFile::setPermissions(m_scriptPath, QFile::permissions(m_scriptPath) | QFileDevice::WriteOwner
                                                        | QFileDevice::ReadOwner);
            } else if (m_s.log) {
                m_s.log->line(QStringLiteral("Custom reports: the chart script could not be copied to ") + m_scriptPath);
            }
        }
    }
    // The script is read once per controller; an edit to the file shows up in the next report
    // window opened, not in this one.
    m_script = readUtf8(m_scriptPath);
    if (!m_script && m_s.log)
        m_s.log->line(QStringLiteral("Custom reports: the chart script could not be read."));
    m_reportDate = Date::now();
    m_reportTitle = m_s.settings ? m_s.settings->get(settingkeys::locReport) : QString();
}

// The window pointer is a QPointer: if the window's parent has already deleted it, it is null and
// the delete does nothing.
ReportsWindowController::~ReportsWindowController()
{
    // The window takes its popover and views with it.
    delete m_ownedWindow.data();
}

QString ReportsWindowController::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

// ---- Filling -------------------------------------------------------------------------

void ReportsWindowController::setArray(const RecordList& entries, const RecordList& accounts,
                                       const RecordList& categories)
{
    m_array = entries;
    m_arrayController.setContent(std::make_shared<RecordList>(entries));
    m_filterFields->setChoices(accounts, categories);
    // The help opens only after kDelay, and not at all if the controller has been deleted by then.
    if (m_s.settings && m_s.settings->get(settingkeys::alwaysShowReportsHelp) && m_s.scheduler) {
        QPointer<ReportsWindowController> self(this);
        m_s.scheduler->performAfterDelay(kDelay, [self] {
            if (self)
                self->m_help.showHelp();
        });
    }
}

// ---- Commands ------------------------------------------------------------------------

void ReportsWindowController::setFilter()
{
    // The predicate is in place when this returns, but the chart is still to come, so the output
    // buttons are enabled before the page is ready.
    doTheFilter();
    m_window.areButtonsEnabled = true;
    changed();
}

void ReportsWindowController::enterBusyDisplay()
{
    m_window.contentHidden = true;
    m_window.indicatorRunning = true;
    changed();
}

void ReportsWindowController::leaveBusyDisplay()
{
    m_window.contentHidden = false;
    m_window.indicatorRunning = false;
    changed();
}

void ReportsWindowController::setPage(const QString& html)
{
    m_window.page = html;
    changed();
}

void ReportsWindowController::doTheFilter()
{
    // Blanking the page removes the old chart and also makes the next one count as new in
    // ReportsWindow::refresh(), even if its HTML is the same as before.
    setPage(QStringLiteral(" "));
    enterBusyDisplay();
    m_arrayController.setFilterPredicate(customReportPredicate(m_filterFields->filter()));
    if (!m_s.scheduler)
        return;
    QPointer<ReportsWindowController> self(this);
    // Handing the chart to the scheduler gives the busy display a chance to be drawn first.
    m_s.scheduler->performAfterDelay(kDelay, [self] {
        if (self)
            self->generateChart();
    });
}

CustomReportResult ReportsWindowController::result() const
{
    // Worked out anew on each call from the entries that pass the current predicate.
    return customReportResult(m_arrayController.arrangedObjects());
}

void ReportsWindowController::generateChart()
{
    const CustomReportResult report = result();
    const std::optional<QString> templ =
        m_s.paths ? readUtf8(m_s.paths->resourcePath(QString::fromLatin1(kChartTemplateResource))) : std::nullopt;
    QString page;
    if (templ) {
        ChartPageInput in;
        in.count = report.count();
        in.totals = report.totals;
        SettingsStore* settings = m_s.settings;
        in.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
        in.script = m_script;
        in.locale = QLocale();
        page = chartPage(*templ, in);
    } else {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Custom reports: the chart page template could not be read."));
        // The message is escaped because a translation may hold characters that mean something in
        // HTML.
        page = QStringLiteral("<p>") + htmlEscaped(loc(kTemplateMissing)) + QStringLiteral("</p>");
    }
    // The fields are set directly and not through leaveBusyDisplay(), so that setPage() announces
    // the content and its new page in one change.
    m_window.contentHidden = false;
    m_window.indicatorRunning = false;
    setPage(page);
}

void ReportsWindowController::showWindow()
{
    // A count, not a flag, so that raising a window already in front is still a change of state.
    ++m_window.broughtToFront;
    changed();
    emit windowRaised();
}

void ReportsWindowController::setWindow(QWidget* window)
{
    // Passing the same window again keeps it; any other value, null included, deletes the former
    // one.
    if (m_ownedWindow && m_ownedWindow != window)
        delete m_ownedWindow.data();
    m_ownedWindow = window;
}

} // namespace selvano

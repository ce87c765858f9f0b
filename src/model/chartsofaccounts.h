#pragma once
// The charts of accounts of a client, as the preferences' Accounts pane offers
// them: the seven shipped charts (chart archives made at build time from
// resources/charts/), the chart as a CSV file written and read, and the chart
// editor "Planmacher" started as an outside program.
//
// A shipped chart replaces the current client's accounts whole; a missing or
// damaged chart file shows "Error!" and keeps the chart. The CSV export writes
// every account of the client in the accounts list's sort order, whatever the
// table's search shows, one "number";"title" line each (quotes doubled) in UTF-8.
// The CSV import appends the accounts of the rows with two cells or more; the
// file is read as UTF-8 when it is valid UTF-8, else as Windows-1252. Entries
// name their account by number and title, so no change here touches them.
// Every command needs a client; without one it beeps.
#include "model/appdelegate.h"
#include "model/csvparser.h"
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace selvano {

class QtWorkspace;
class SettingsStore;

// The workspace identifier the chart editor starts by; its command line
// ("planmacher" or "/opt/planmacher/bin/planmacher --chart") is the setting
// settingkeys::planmacherCommand.
inline constexpr const char* kPlanmacherApplicationId = "Planmacher";
// Sets the workspace's command for the chart editor from the setting, and again when it changes.
void configurePlanmacherLaunch(QtWorkspace& workspace, SettingsStore& settings);

class ChartsOfAccounts : public QObject {
    Q_OBJECT
public:
    ChartsOfAccounts(const Services& services, const SharedControllers& controllers, SelvanoAppDelegate* delegate,
                     QObject* parent = nullptr);

    // The window the import's open panel belongs to.
    void setWindow(QWidget* window) { m_window = window; }

    // The file of the shipped chart a tag chooses: 1 UK, 2 US, 3 FR, any other the European chart.
    static QString chartFileForTag(int tag);

    // --- shipped charts ----------------------------------------------------------
    void loadChartSetup(int tag);
    // The DATEV charts after their question; the answer that goes on logs "mini".
    void loadCompleteAccounts();
    void loadDefaultAccounts();
    void loadMinimalAccounts();
    void loadCompleteAccountsSetup() { loadChart(QStringLiteral("DATEV_2013_Complete.kmdb")); }
    void loadDefaultAccountsSetup() { loadChart(QStringLiteral("DATEV_2013_Mini.kmdb")); }
    void loadMinimalAccountsSetup() { loadChart(QStringLiteral("DATEV_2013_Minimal.kmdb")); }
    // Replaces the current client's accounts by the shipped chart archive; false when nothing changed.
    bool loadChart(const QString& fileName);

    // --- the chart editor ----------------------------------------------------------
    void runPlanmacher();

    // --- the chart as CSV --------------------------------------------------------
    void exportAccountsCSV();
    void importAccountsCSV();
    // The import's steps after the open panel; false when nothing changed.
    bool importAccountsCSVFrom(const QString& path);

    // The CSV text of the accounts: "number";"title" and a line feed each, quotes doubled.
    static QString chartCSVText(const RecordList& accounts);
    // A chart CSV file as the import reads it: every row, and the number and title of
    // each row with two cells or more. The error when the file cannot be opened or read.
    struct ChartCSV {
        CSVRows rows;
        QList<std::pair<QString, QString>> accounts;
    };
    static Result<ChartCSV> readChartCSV(const QString& path);
    // The current client's accounts in the accounts list's sort order, none left out by a search.
    RecordList accountsInListOrder() const;
    // The explanation shown before the import's open panel, line by line.
    static QString importExplanation();

private:
    QString loc(const QString& key) const;
    bool confirmDatev(const char* title, const char* message, const char* button);
    void showError(const QString& message);

    Services m_s;
    SharedControllers m_ctl;
    SelvanoAppDelegate* m_delegate;
    QPointer<QWidget> m_window;
};

} // namespace selvano

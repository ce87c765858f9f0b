#pragma once
// The annual-report window's custom-report button: every entry of every year
// of the client gathered under the progress sheet, and a new custom-report
// window over them (reports/reportswindowcontroller.h).
#include "model/listcontroller.h"
#include "platform/services.h"

#include <QObject>

#include <functional>

namespace selvano {

class ReportsWindowController;

class CustomReportsLauncher : public QObject {
    Q_OBJECT
public:
    struct Lists {
        ArrayController* years = nullptr;    // gathered as the year list arranges them
        ArrayController* accounts = nullptr; // the report's chart
        ArrayController* groups = nullptr;   // the report's categories
    };

    CustomReportsLauncher(const Services& services, const Lists& lists, QObject* parent = nullptr);
    ~CustomReportsLauncher() override;

    // Gathers every entry of every year of the client (years as the year list
    // arranges them, tabs in stored order, each by date) under the progress
    // sheet, and opens a new custom-report window over them; the window of an
    // earlier opening goes.
    void openReports();
    // The custom-report controller of the latest opening; null before the first.
    ReportsWindowController* reportsController() const { return m_reportsController; }
    // Makes the window of a new custom-report controller (given to the controller).
    void setReportsWindowMaker(std::function<void(ReportsWindowController&)> maker)
    {
        m_reportsWindowMaker = std::move(maker);
    }
    // The progress sheet is up while the entries are gathered.
    bool reportsProgressShown() const { return m_reportsProgressShown; }

signals:
    void reportsProgressChanged(bool shown);

private:
    Services m_s;
    Lists m_lists;
    ReportsWindowController* m_reportsController = nullptr; // a child; replaced at every opening
    std::function<void(ReportsWindowController&)> m_reportsWindowMaker;
    bool m_reportsProgressShown = false;
};

} // namespace selvano

#pragma once
// Invoices handed over by GrandTotal (".brevo") and Bill (".brevobill") and
// opened with Selvano. Only routes: an accepted file's path goes into the
// setting `importFilePath` and the matching hidden button of the main window
// is clicked ("gtImportButton", "billDicsButton"); the imports read the file
// from there.
//
// Each accepted file keeps its own path: a click waits in a queue and writes
// `importFilePath` for its file right before it clicks, and the next click
// waits while the previous import's sheet is still open (`setBusy`), so files
// opened together are imported one after the other, each once. A file of any
// other kind cancels the clicks still waiting.
#include "platform/services.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace selvano {

class HandOverFiles {
public:
    explicit HandOverFiles(const Services& services);
    ~HandOverFiles();
    HandOverFiles(const HandOverFiles&) = delete;
    HandOverFiles& operator=(const HandOverFiles&) = delete;

    // Clicks the hidden button of the main window with that name.
    void setClick(std::function<void(const QString& buttonName)> click) { m_click = std::move(click); }
    // True while a sheet of the main window is open (an import running): the next click waits.
    void setBusy(std::function<bool()> busy) { m_busy = std::move(busy); }

    // The desktop opens the file with the program; true when it is accepted.
    bool openFile(const QString& path);
    // The click operations: the GrandTotal and the Bill import start.
    void sendSelProNotification();
    void sendBillNotification();

    // Clicks waiting (accepted files not yet handed to their import).
    int waitingCount() const { return int(m_waiting.size()); }

    static constexpr double kClickDelay = 1.7; // seconds after the file was opened
    static constexpr double kBusyRetry = 0.5;  // seconds between looks at an open sheet

private:
    struct Waiting {
        QString path;
        QString button;
        double due = 0; // on the scheduler's clock
    };
    void clickDue();
    void alert(const QString& title, const QString& message, const QString& button);
    QString loc(const QString& key) const;

    Services m_s;
    std::function<void(const QString&)> m_click;
    std::function<bool()> m_busy;
    std::deque<Waiting> m_waiting;
    bool m_retryScheduled = false;
    bool m_waitLogged = false; // the wait for an open window is in the log
    // Delayed calls check this, so none runs after this object is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace selvano

#pragma once
// The annual-report window: the user picks one of the four reports of the
// selected year (annualreports.h) and previews, prints or exports it. The
// window (reports/journalwindow.h) is a thin view over JournalWindowState.
//
// An output command sets the four mode flags (settings), the busy display and
// removes the render files, then starts the output chain
// (reports/annualreportchain.h), reached as chain(); the chain ends the busy
// display through endGenerating.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/settingkey.h"
#include "reports/annualreportchain.h"

#include <QObject>

#include <array>

namespace selvano {

// What the annual-report window shows.
struct JournalWindowState {
    bool visible = false;
    int broughtToFront = 0;                  // times centred, made key and brought to the front
    std::array<bool, 4> reportButtonOn = {}; // the buttons of tags 1 to 4
    bool outputButtonsEnabled = false;       // preview, print, export
    bool contentHidden = false;              // the window's content, hidden while a report is made
    bool indicatorHidden = true;
    bool indicatorRunning = false;
    // The tax-adviser folder is being made: its button hidden, its indicator shown and running.
    bool taxAdviserBusy = false;
    // A report is being made: content hidden, indicator shown and running.
    bool busy() const { return contentHidden && !indicatorHidden && indicatorRunning; }
};

class AnnualReportOutput : public QObject {
    Q_OBJECT
public:
    // Reads the tab list and the selected year; the output chain is made here with
    // the same services and controllers. endGenerating empties the scratch list
    // (tempItemsController).
    AnnualReportOutput(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AnnualReportOutput() override;

    const JournalWindowState& windowState() const { return m_window; }

    // The report frame and the output chain, with the preview, the print panel,
    // the letterhead and the year export's writers it is given.
    AnnualReportChain& chain() const { return *m_chain; }

    // Start-up: the scratch list sorted by entry date, oldest first.
    void awakeFromNib();

    // ---- Commands of the window ----
    // The hidden button `journalButton`: checks, the patience hint, the window.
    void openJournalWindow();
    // A report button; tags 1 to 4 choose a report, every tag enables the output buttons.
    void journalButtonTagAction(int tag);
    void previewJournal();
    void printJournal();
    void exportJournal();
    // The year-export kind chooser changed "prefsSelectedExportJournal": the DATEV hint.
    void journalTagKindAction();

    // Leaves the busy display; empties the scratch list and removes its filter.
    void endGenerating();

    // ---- For the tax-adviser folder, which runs the same chain ----
    // While set, preview, print and export beep and do nothing.
    void setTaxAdviserBusy(bool busy);

signals:
    void windowStateChanged();
    void windowRaised(); // centre the window, make it key and bring it to the front

private:
    bool setting(const BoolSetting& key) const;
    void setFlag(const BoolSetting& key, bool value);
    void enterBusyDisplay();
    bool refusedWhileTaxAdviserRuns();
    int selectedReportTag() const;
    void changed() { emit windowStateChanged(); }

    Services m_s;
    SharedControllers m_ctl;
    JournalWindowState m_window;
    AnnualReportChain* m_chain = nullptr; // a child of this object
};

} // namespace selvano

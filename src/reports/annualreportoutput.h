#pragma once
// The annual-report window and its output chain: the user picks one of the
// four reports of the selected year (annualreports.h) and previews, prints or
// exports it. The window (reports/journalwindow.h) is a thin view over
// JournalWindowState.
//
// The output chain. An output action sets the four mode flags (settings), the
// busy display and removes the render files; the report's page is built and
// written to "PDFJournal.html" (the report frame); then, by the flags:
//   print          the print panel at once (the busy display ends first);
//   not tax-adviser the render step 1 s later ("PDFJournal.pdf"), and 1 s after
//                   it the show-or-export step: the preview (or the system's
//                   PDF viewer) and/or the year export.
// Every delay goes through the scheduler, so tests drive the chain on a manual clock.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/settingkey.h"
#include "reports/reportframe.h"

#include <QObject>

#include <array>
#include <functional>

namespace selvano {

class ExportWriters;
class PdfPresenter;
class PrintPanel;
struct PrintEnvironment;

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
    // Reads the selected year, its tabs and the accounts; the year export
    // (reports/yearexport.h) is given the shared controllers; the output chain
    // empties the scratch list (tempItemsController) when it ends.
    AnnualReportOutput(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AnnualReportOutput() override;

    // The program's own preview window of the annual reports, and how its shown
    // document is cleared before a new report is made.
    void setPreview(PdfPresenter* preview, std::function<void()> clear = {});
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The letterhead opening every page (HTML source), read at every report.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // The writers of the year export's entry lists and DATEV file.
    void setExportWriters(const ExportWriters* writers) { m_exportWriters = writers; }
    const ExportWriters* exportWriters() const { return m_exportWriters; }

    const JournalWindowState& windowState() const { return m_window; }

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

    // ---- The report frame and the output chain ----
    // The turnover report of the selected year.
    void generateSelvano();
    // The taxable-income report of the selected year, by the chart of accounts.
    void generateGewinne();
    // The report of the tag (1 to 4) through the report frame; a tag without a
    // report ends the busy display.
    void generateReport(int tag);
    // Removes "PDFJournal.html" and "PDFJournal.pdf".
    void deleteFiles();
    // The render step, 1 s from now.
    void generateRTF();
    // The render step: the page to "PDFJournal.pdf", then the show-or-export step 1 s later.
    void generateRTFDelayAction();
    // Renders the page to "PDFJournal.pdf" and nothing else; true when the PDF was written.
    bool generateRTFExport();
    // The show-or-export step.
    void loadAndExportDelayAction();
    // The show step: the preview window, or the system's viewer with "loadInPreview.app".
    void loadPDF();
    // The print step: the page with the print panel.
    void print();
    // Leaves the busy display; empties the scratch list and removes its filter.
    void endGenerating();
    // The year export (reports/yearexport.h): ends the busy display, writes the
    // year in the kind of "prefsSelectedExportJournal" under the name of
    // "journalExportTitleString", then leaves the flags show NO, print NO,
    // export YES (not after a failed DATEV number check).
    void exportYear();

    // The input of a report of the selected year.
    AnnualReportInput reportInput() const;
    QString supportFilePath(const char* fileName) const;

    // ---- For the tax-adviser folder, which runs the same chain ----
    void setModeFlags(bool show, bool print, bool exportYear, bool notTaxAdviser);
    // While set, preview, print and export beep and do nothing.
    void setTaxAdviserBusy(bool busy);

signals:
    void windowStateChanged();
    void windowRaised(); // centre the window, make it key and bring it to the front

private:
    QString loc(const QString& key) const;
    QString loc(const char* key) const { return loc(QString::fromUtf8(key)); }
    // `cancelButton`: the button Escape and the close box answer with (alerts.h).
    int showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton = 0);
    void showError(const char* message);
    void showRenderFailure();
    bool setting(const BoolSetting& key) const;
    void setFlag(const BoolSetting& key, bool value);
    void enterBusyDisplay();
    bool refusedWhileTaxAdviserRuns();
    int selectedReportTag() const;
    // Report frame steps 4 to 6: the page written, then render and print as the flags say.
    void finishReport(const ReportPage& page);
    PrintEnvironment printEnvironment() const;
    void changed() { emit windowStateChanged(); }

    Services m_s;
    SharedControllers m_ctl;
    JournalWindowState m_window;
    PdfPresenter* m_preview = nullptr;
    std::function<void()> m_clearPreview;
    PrintPanel* m_printPanel = nullptr;
    std::function<QString()> m_letterhead;
    const ExportWriters* m_exportWriters = nullptr;
};

} // namespace selvano

#pragma once
// The annual-report window's controller: the user picks one of the four
// reports of the selected year (annualreports.h) and previews, prints or
// exports it. One object for the whole run, made by the composition root; the
// window (reports/journalwindow.h) is a thin view over JournalWindowState.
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
#include "reports/reportframe.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

namespace selvano {

class ExportWriters;
class PdfPresenter;
class PrintPanel;
class ReportsWindowController;
class SearchTextIndex;
struct PrintEnvironment;

// Settings of the annual-report window and its output chain.
inline constexpr const char* kSelectedJournalTagKey = "selectedJournalTag";
inline constexpr const char* kJournalButtonsHiddenKey = "journalButtonsHidden";
inline constexpr const char* kSelectedJournalTabTagKey = "prefsSelectedJournalTabTag";
inline constexpr const char* kShowPreviewFlagKey = "showPrevieJournalRTFAction";
inline constexpr const char* kPrintFlagKey = "isPrintActionJournalRTFAction";
inline constexpr const char* kExportFlagKey = "doExportJornalAction";
inline constexpr const char* kNotTaxAdviserFlagKey = "isNotSteuerberaterAction";
inline constexpr const char* kJournalExportTitleKey = "journalExportTitleString";
inline constexpr const char* kPatienceKey = "geduld";
inline constexpr const char* kSelectedExportJournalKey = "prefsSelectedExportJournal";
inline constexpr const char* kDontShowDatevJournalHintKey = "prefsDontShowTheDATEVJournalHINT";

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

// What the search sheet and its detail sheet show.
struct SearchSheetState {
    bool visible = false;      // the search sheet, on the main window
    bool tableHidden = false;  // the result table, hidden while the entries are gathered
    bool indicatorHidden = true;
    bool indicatorRunning = false;
    int fieldFocused = 0;      // times the search field was made the sheet's first responder
    QString searchText;        // the search field
    bool detailVisible = false; // the detail sheet, on the search sheet
};

class JournalController : public QObject {
    Q_OBJECT
public:
    JournalController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~JournalController() override;

    // The program's own preview window of the annual reports, and how its shown
    // document is cleared before a new report is made.
    void setPreview(PdfPresenter* preview, std::function<void()> clear = {});
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The letterhead opening every page (HTML source), read at every report.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // The writers of the year export's entry lists and DATEV file.
    void setExportWriters(const ExportWriters* writers) { m_exportWriters = writers; }

    const JournalWindowState& windowState() const { return m_window; }
    const Services& services() const { return m_s; }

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

    // ---- Custom reports (journalcontroller_reports.cpp) ----
    // The custom-report button: gathers every entry of every year of the client
    // (years as the year list arranges them, tabs in stored order, each by
    // date) under the progress sheet, and opens a new custom-report window over
    // them; the window of an earlier opening goes.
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

    // ---- Search over all entries (journalcontroller_search.cpp) ----
    // The hidden button `searchButton`: empties the scratch list and the search
    // text, shows the sheet and gathers every entry of every year into the
    // scratch list (years as the year list arranges them, tabs in stored
    // order, each by date) in one step; nothing is selected afterwards.
    void openSearchSheet();
    // Ends the sheet and empties the scratch list and the search text.
    void closeSearchSheet();
    // The detail sheet of the selected entry; a beep without a selection.
    void openDetailSheet();
    void closeDetailSheet();
    // The selected entry's attached file in the file manager, or opened with
    // its program; nothing without a selection or without a file.
    void revealFile();
    void openFile();
    // The search field changed: the scratch list shows the entries holding the text.
    void setSearchText(const QString& text);
    const SearchSheetState& searchState() const { return m_search; }
    // The first selected entry of the scratch list, or null.
    RecordPtr searchScratchSelection() const;

    // ---- Tax-adviser folder (journalcontroller_taxadviser.cpp) ----
    // The folder "brevalo Annual Reports" on the desktop gets the selected
    // year's "Annual Report.csv" (Mac Roman) and "Annual Report.xml" (UTF-8),
    // the four reports as PDF and a copy of every attached file in "Files".
    // The command (`steuerberaterButton`): checks, the patience alert, the
    // busy state, the folder cleared of the last run's PDFs and files, the
    // attached files copied on a thread of their own, the CSV, then step 1.
    // While the chain runs the command and the window's preview, print and
    // export beep and do nothing.
    void steuerberaterAction();
    // The report steps, each 3 s after the one before: remove the render
    // files, build the report, render 1 s later, copy the PDF 2 s later.
    void steuerberaterSelvano();
    void steuerberaterMonate();
    void steuerberaterSteuern();
    // Step 4 renders at once: copy 1 s later, the finish 2 s later; a failed
    // render ends the chain with "Mist!".
    void steuerberaterGewinne();
    // "PDFJournal.pdf" into the folder, replacing an older file.
    void steuerberaterCopySelvano();
    void steuerberaterCopyMonate();
    void steuerberaterCopySteuern();
    void steuerberaterCopyGewinne();
    // Once the attached files are copied (checked every 0.5 s): the XML, the
    // busy state ends, "Success!" with Reveal and the mail.
    void finishSteuerberater();
    // The year's entry-list CSV and XML, as the year export writes them.
    QString csvString() const;
    QString xmlString() const;
    // The folder on the desktop, ending in "/".
    QString taxAdviserFolder() const;
    bool taxAdviserRunning() const { return m_window.taxAdviserBusy; }
    // The program's web site, named in the mail's body.
    void setProgramSite(const QString& site) { m_programSite = site; }

    // The input of a report of the selected year.
    AnnualReportInput reportInput() const;
    QString supportFilePath(const char* fileName) const;

signals:
    void windowStateChanged();
    void windowRaised(); // centre the window, make it key and bring it to the front
    void reportsProgressChanged(bool shown); // the progress sheet of the custom reports
    void searchStateChanged();

private:
    QString loc(const QString& key) const;
    QString loc(const char* key) const { return loc(QString::fromUtf8(key)); }
    // `cancelButton`: the button Escape and the close box answer with (alerts.h).
    int showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton = 0);
    void showError(const char* message);
    void showRenderFailure();
    bool setting(const char* key) const;
    void setFlag(const char* key, bool value);
    void setModeFlags(bool show, bool print, bool exportYear, bool notTaxAdviser);
    void enterBusyDisplay();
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
    ReportsWindowController* m_reportsController = nullptr; // a child; replaced at every opening
    std::function<void(ReportsWindowController&)> m_reportsWindowMaker;
    bool m_reportsProgressShown = false;

    void emptyScratchList();

    struct AttachmentCopy;
    // The background copy of the attached files into "Files" (started by the command).
    void copyFilesThreaded();
    void endTaxAdviserBusy();
    void taxAdviserReportStep(int tag, void (JournalController::*copy)(), void (JournalController::*next)());
    void copyIntoTaxAdviserFolder(const char* fileName);
    void clearTaxAdviserFolder();
    void stopAttachmentCopy();
    void sendTaxAdviserFolderByMail();
    std::shared_ptr<AttachmentCopy> m_attachmentCopy;
    QString m_programSite;
    QString selectedFilePath() const;
    void searchChanged() { emit searchStateChanged(); }
    SearchSheetState m_search;
    std::shared_ptr<const SearchTextIndex> m_searchIndex;
};

} // namespace selvano

#pragma once
// The output chain of the annual reports, made by AnnualReportOutput (the
// window's commands start it) and run by the tax-adviser folder as well.
//
// The report's page is built and written to "PDFJournal.html" (the report
// frame); then, by the four mode flags (settings):
//   print          the print panel at once (the busy display ends first);
//   not tax-adviser the render step 1 s later ("PDFJournal.pdf"), and 1 s after
//                   it the show-or-export step: the preview (or the system's
//                   PDF viewer) and/or the year export.
// Every step that ends the chain leaves the window's busy display through
// AnnualReportOutput::endGenerating. Every delay goes through the scheduler, so
// tests drive the chain on a manual clock.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/settingkey.h"
#include "reports/reportframe.h"

#include <QObject>

#include <functional>

namespace selvano {

class AnnualReportOutput;
class ExportWriters;
class PdfPresenter;
class PrintPanel;
struct PrintEnvironment;

class AnnualReportChain : public QObject {
    Q_OBJECT
public:
    // Reads the selected year, its tabs and the accounts; the year export
    // (reports/yearexport.h) is given the shared controllers. `window` is the
    // annual-report window whose busy display the chain ends.
    AnnualReportChain(const Services& services, const SharedControllers& controllers, AnnualReportOutput& window,
                      QObject* parent = nullptr);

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

    // Clears the preview's shown document; then the title it shows for the next report.
    void clearPreview();
    void setPreviewTitle(const QString& title);

    // ---- The report frame ----
    // The turnover report of the selected year.
    void generateSelvano();
    // The taxable-income report of the selected year, by the chart of accounts.
    void generateGewinne();
    // The report of the tag (1 to 4) through the report frame; a tag without a
    // report ends the busy display.
    void generateReport(int tag);
    // Removes "PDFJournal.html" and "PDFJournal.pdf".
    void deleteFiles();

    // ---- The steps after the page ----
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
    // The year export (reports/yearexport.h): ends the busy display, writes the
    // year in the kind of "prefsSelectedExportJournal" under the name of
    // "journalExportTitleString", then leaves the flags show NO, print NO,
    // export YES (not after a failed DATEV number check).
    void exportYear();

    // The mode flags: show, print, export and not-for-the-tax-adviser.
    void setModeFlags(bool show, bool print, bool exportYear, bool notTaxAdviser);
    // The input of a report of the selected year.
    AnnualReportInput reportInput() const;
    QString supportFilePath(const char* fileName) const;

private:
    void showRenderFailure();
    bool setting(const BoolSetting& key) const;
    void setFlag(const BoolSetting& key, bool value);
    // Report frame steps 4 to 6: the page written, then render and print as the flags say.
    void finishReport(const ReportPage& page);
    PrintEnvironment printEnvironment() const;

    Services m_s;
    SharedControllers m_ctl;
    AnnualReportOutput& m_window;
    PdfPresenter* m_preview = nullptr;
    std::function<void()> m_clearPreview;
    PrintPanel* m_printPanel = nullptr;
    std::function<QString()> m_letterhead;
    const ExportWriters* m_exportWriters = nullptr;
};

} // namespace selvano

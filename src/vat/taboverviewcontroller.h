#pragma once
// The tab overview and the tab printout sheet: File > Print (the hidden button
// "printButton") opens the sheet, which shows the overview of the selected tab
// rendered to "PDFPreviewTab.pdf"; its buttons render again, preview, print
// and close. One object for the whole run, made by the composition root beside
// VatController, whose period figures and tab report run first. The sheet's
// state (open, busy, the PDF it shows) lives here; TabPrintSheet draws it.
#include "editing/sheetstate.h"
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "vat/printpipeline.h"

#include <QObject>
#include <QString>

#include <memory>

namespace selvano {

class PdfPresenter;
class PrintPanel;
class ReportText;
class VatController;

class TabOverviewController : public QObject {
    Q_OBJECT
public:
    TabOverviewController(const Services& services, const SharedControllers& controllers, VatController* vat,
                          QObject* parent = nullptr);
    ~TabOverviewController() override;

    // Where the preview shows the rendered PDF.
    void setPreview(PdfPresenter* preview) { m_preview = preview; }
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel);

    // The overview of the selected tab: the period figures and the tab report
    // first, then the overview's page into "PDFPreviewTab.html" and its footer
    // into "printFooter"; the page read back. Null when it could not be written.
    std::unique_ptr<ReportText> exportString();
    // Renders the overview to "PDFPreviewTab.pdf" and shows it in the sheet.
    // A page that cannot be written or rendered leaves no PDF and beeps.
    void generatePDFTab();

    // The sheet's commands.
    void openTabJournalPrint();
    void closeTabJournalPrint();
    void generateTabJournal();     // figures and report again, then the overview
    void generateTabJournalVoid(); // the overview again
    void previewJournal();         // shows "PDFPreviewTab.pdf" 0.1 s later
    void printJournal();           // the tab page written last, through the print panel

    // What the sheet shows.
    SheetState& sheet() { return m_sheet; }
    const SheetState& sheet() const { return m_sheet; }
    bool isRendering() const { return m_rendering; }   // the activity indicator runs
    bool isPdfShown() const { return m_pdfShown; }     // the PDF view shows pdfPath()
    QString pdfPath() const { return m_pdfShown ? m_pdfPath : QString(); }
    int renderCount() const { return m_renderCount; } // grows with every rendering shown

signals:
    // The indicator, the PDF view or its document changed.
    void sheetChanged();

private:
    QString loc(const QString& key) const;
    void showError(const QString& message);
    PrintEnvironment environment() const;

    Services m_s;
    SharedControllers m_ctl;
    VatController* m_vat;
    PdfPresenter* m_preview = nullptr;
    SheetState m_sheet;
    bool m_rendering = false;
    bool m_pdfShown = false;
    QString m_pdfPath;
    int m_renderCount = 0;
};

} // namespace selvano

#pragma once
// The custom report's printout, PDF preview and workbook: the output buttons
// of the custom-report window. Made by its ReportsWindowController, which it
// reads (the filtered entries, the title, the dates) and whose busy display it
// keeps while an output is made.
#include "platform/services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace selvano {

class PdfPresenter;
class PrintPanel;
class ReportText;
class ReportsWindowController;
struct CustomReportPageInput;

class ReportsWindowOutput : public QObject {
    Q_OBJECT
public:
    ReportsWindowOutput(const Services& services, ReportsWindowController& window, QObject* parent = nullptr);

    // The letterhead opening the page (HTML source), read at every output.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // The window's own preview panel.
    void setPreview(PdfPresenter* preview) { m_preview = preview; }
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // What the page is made of: the filtered entries, the title, the dates, the settings.
    CustomReportPageInput pageInput() const;
    // The page: removes the tab page's render files, stores the footer in
    // "printFooter", writes "index.html" and reads it back. Null (and logged)
    // when the page cannot be written or read back.
    std::unique_ptr<ReportText> previewString();
    // Renders the page to "Preview.pdf"; the preview panel shows it 1 s later
    // (loadPDF). "Ooops!" when it cannot be made.
    void preview();
    // Shows "Preview.pdf" in the preview panel, ends the busy display, runs the filter again.
    void loadPDF();
    // The page with the print panel; busy until the panel returns.
    void print();
    // The filtered entries, oldest first, as a workbook: the save panel
    // ("Export Excel", proposed name the title), then the workbook titled by
    // the report's title; "Error!" when it cannot be written.
    void exportWorkbook();
    // The file name the export proposes: the title with "/" as "-".
    static QString proposedFileName(const QString& title);

private:
    QString loc(const char* key) const;
    QString supportFilePath(const char* fileName) const;
    void showOutputFailure();

    Services m_s;
    ReportsWindowController& m_window;
    std::function<QString()> m_letterhead;
    PdfPresenter* m_preview = nullptr;
    PrintPanel* m_printPanel = nullptr;
};

} // namespace selvano

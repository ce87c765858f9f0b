#pragma once
// The rendered pages of a sheet: a PDF view of the pages, fitted to its width,
// and the indicator that runs while they are made. The sheet puts view() and
// indicator() where its layout wants them and calls show() whenever its
// controller's state changed. Used by the tab printout and tab export sheets.
#include <QString>

#include <memory>

class QProgressBar;
class QWidget;

namespace selvano {

class PdfPages;
class PdfPagesView;

class RenderedPages {
public:
    // The view and indicator are children of `sheet`, with these object names.
    RenderedPages(QWidget* sheet, const QString& viewName, const QString& indicatorName);
    ~RenderedPages();

    // The document and the PDF view in view(), made the first time pages are shown: they come
    // from the PDF module (platform/pdfkit.h), which a start that shows no pages does without.
    // Null before, and when the module cannot be loaded.
    PdfPages* document() const { return m_document.get(); }
    PdfPagesView* pdfView() const { return m_pdfView.get(); }
    // Where the pages are shown: the sheet lays it out.
    QWidget* view() const { return m_view; }
    QProgressBar* indicator() const { return m_indicator; }

    // Shows the pages of `pdfPath` (none when empty), read again when
    // `renderCount` says they were made anew, and the indicator while
    // `rendering`. The pages are made right after this, before the event loop
    // runs again, so a visible sheet is drawn at once.
    void show(bool rendering, const QString& pdfPath, int renderCount);

private:
    bool makeDocument();

    QWidget* m_sheet;
    QWidget* m_view;
    QProgressBar* m_indicator;
    std::unique_ptr<PdfPages> m_document;
    std::unique_ptr<PdfPagesView> m_pdfView;
    int m_shownRender = -1;
};

} // namespace selvano

#pragma once
// The rendered pages of a sheet: a PDF view of the pages, fitted to its width,
// and the indicator that runs while they are made. The sheet puts view() and
// indicator() where its layout wants them and calls show() whenever its
// controller's state changed. Used by the tab printout and tab export sheets.
#include <QString>

class QPdfDocument;
class QPdfView;
class QProgressBar;
class QWidget;

namespace selvano {

class RenderedPages {
public:
    // The view and indicator are children of `sheet`, with these object names.
    RenderedPages(QWidget* sheet, const QString& viewName, const QString& indicatorName);

    // The document of the pages, made the first time it is needed: the first PDF document of the
    // process starts the PDF library, which a start that shows no pages does without.
    QPdfDocument* document() const;
    QPdfView* view() const { return m_view; }
    QProgressBar* indicator() const { return m_indicator; }

    // Shows the pages of `pdfPath` (none when empty), read again when
    // `renderCount` says they were made anew, and the indicator while
    // `rendering`. The pages are made right after this, before the event loop
    // runs again, so a visible sheet is drawn at once.
    void show(bool rendering, const QString& pdfPath, int renderCount);

private:
    QWidget* m_sheet;
    mutable QPdfDocument* m_document = nullptr;
    QPdfView* m_view;
    QProgressBar* m_indicator;
    int m_shownRender = -1;
};

} // namespace selvano

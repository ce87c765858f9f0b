#pragma once
// The program's own PDF preview window: one PDF view that shows the rendered
// report, fitted to the window.
#include "vat/printpipeline.h"

#include <QWidget>

#include <memory>

namespace selvano {

class PdfPages;
class PdfPagesView;

class PreviewWindow : public QWidget, public PdfPresenter {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    void setPreviewTitle(const QString& title) override;
    // Replaces the shown document with the PDF at path (an empty view when it
    // cannot be read), centres the window on its screen and brings it to front.
    void showPdf(const QString& path) override;

    // The shown document and its view, made the first time a PDF is shown: they come from the
    // PDF module (platform/pdfkit.h), which a start that shows no PDF does without. Null before,
    // and when the module cannot be loaded.
    PdfPages* document() const { return m_document.get(); }
    PdfPagesView* view() const { return m_view.get(); }
    // Closes the shown document, if there is one.
    void closeDocument();

private:
    bool makeDocument();

    std::unique_ptr<PdfPages> m_document;
    std::unique_ptr<PdfPagesView> m_view;
};

} // namespace selvano

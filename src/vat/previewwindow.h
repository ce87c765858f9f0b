#pragma once
// The program's own PDF preview window: one PDF view that shows the rendered
// report, fitted to the window.
#include "vat/printpipeline.h"

#include <QWidget>

class QPdfDocument;
class QPdfView;

namespace selvano {

class PreviewWindow : public QWidget, public PdfPresenter {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    void setPreviewTitle(const QString& title) override;
    // Replaces the shown document with the PDF at path (an empty view when it
    // cannot be read), centres the window on its screen and brings it to front.
    void showPdf(const QString& path) override;

    // The shown document, made the first time it is needed: the first PDF document of the process
    // starts the PDF library (about 1.5 MB), which a start that shows no PDF does without.
    QPdfDocument* document() const;
    // Closes the shown document, if there is one.
    void closeDocument();
    QPdfView* view() const { return m_view; }

private:
    mutable QPdfDocument* m_document = nullptr;
    QPdfView* m_view;
};

} // namespace selvano

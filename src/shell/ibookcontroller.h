#pragma once
// The PDF manual window: the built manual ("iBook.pdf" among the resources) in
// a PDF view scaled to fit, a strip of page thumbnails beside it that turns
// the page, three download buttons (the maker's "/support/" page) and printing.
// The window is built when it is first shown; a missing PDF leaves it empty.
#include "platform/services.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <memory>

class QListView;
class QStandardItemModel;
class QWidget;

namespace selvano {

class PdfPages;
class PdfPagesView;
class PrintPanel;
struct PrintEnvironment;

// How one PDF page goes on the paper: turned by a quarter when its orientation
// differs from the paper's, reduced only when it is larger than the paper
// (smaller pages keep their size), centred. A page or paper without an area
// cannot be placed.
struct PdfPagePlacement {
    bool valid = false;
    bool rotated = false;
    double scale = 1.0;
};
PdfPagePlacement placePdfPage(const QSizeF& pagePoints, const QSizeF& paperPoints);

// Prints every page of the document with the print panel on the user's paper.
// A document without pages, or with a page without an area, prints nothing and
// beeps. True when a job was handed on.
bool printPdfDocument(const PdfPages& document, PrintPanel& panel, const PrintEnvironment& environment);

// The thumbnails' background.
inline constexpr double kThumbnailBackground[3] = {0.82, 0.847, 0.878};

class iBookController : public QObject {
    Q_OBJECT
public:
    explicit iBookController(const Services& services, QObject* parent = nullptr);
    ~iBookController() override;

    // The print panel of printPDF (the platform's dialog unless set; tests print to a file).
    void setPrintPanel(PrintPanel* panel) { m_panel = panel; }

    // The window, built on first use (the views set up, the PDF loaded).
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Shows the window centred the first time, in front.
    void showWindow();

    // The manual and its view, from the PDF module (platform/pdfkit.h); null before the window
    // is built, and when the module cannot be loaded.
    PdfPages* document() const { return m_document.get(); }
    PdfPagesView* pdfView() const { return m_pdfView.get(); }
    QListView* pdfThumbnailView() const { return m_thumbnails; }
    int pageCount() const;
    // The page the view shows.
    int currentPage() const;
    // Turns the view to the page (what a click on its thumbnail does).
    void goToPage(int page);

    void downloadPDF();
    void downloadEPUB();
    void openiBookStore();
    bool printPDF();

private:
    void awakeFromNib();
    void openSupportPage();

    Services m_s;
    PrintPanel* m_panel = nullptr;
    QPointer<QWidget> m_window;
    std::unique_ptr<PdfPages> m_document;
    std::unique_ptr<PdfPagesView> m_pdfView;
    QListView* m_thumbnails = nullptr;
    QStandardItemModel* m_thumbnailModel = nullptr;
    bool m_shownOnce = false;
};

} // namespace selvano

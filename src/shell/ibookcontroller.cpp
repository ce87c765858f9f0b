#include "shell/ibookcontroller.h"

#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/pdfkit.h"
#include "platform/windowing.h"
#include "platform/workspace.h"
#include "shell/manualbook.h"
#include "shell/weblinks.h"
#include "vat/printpipeline.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QListView>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>

namespace selvano {

namespace {

// Pages are drawn as pictures of this resolution at most (dots per inch).
constexpr double kPrintRenderDpi = 150.0;
// A page this much larger than the paper (points) still counts as fitting:
// PDF page sizes carry fractions the paper sizes round away.
constexpr double kFitTolerance = 1.0;
constexpr int kThumbnailWidth = 120;

bool hasArea(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

} // namespace

PdfPagePlacement placePdfPage(const QSizeF& pagePoints, const QSizeF& paperPoints)
{
    PdfPagePlacement placement;
    if (!hasArea(pagePoints) || !hasArea(paperPoints))
        return placement;
    placement.valid = true;
    const bool pageLandscape = pagePoints.width() > pagePoints.height();
    const bool paperLandscape = paperPoints.width() > paperPoints.height();
    placement.rotated = pageLandscape != paperLandscape;
    const QSizeF page = placement.rotated ? pagePoints.transposed() : pagePoints;
    if (page.width() <= paperPoints.width() + kFitTolerance && page.height() <= paperPoints.height() + kFitTolerance)
        placement.scale = 1.0;
    else
        placement.scale = std::min(paperPoints.width() / page.width(), paperPoints.height() / page.height());
    return placement;
}

bool printPdfDocument(const PdfPages& document, PrintPanel& panel, const PrintEnvironment& environment)
{
    const auto beep = [&environment] {
        if (environment.beep)
            environment.beep();
    };
    const int pages = document.pageCount();
    if (pages <= 0) {
        beep();
        return false;
    }
    for (int i = 0; i < pages; ++i) {
        if (!hasArea(document.pagePointSize(i))) {
            beep();
            return false;
        }
    }
    PdfKit* kit = pdfKit();
    if (!kit)
        return false;
    const std::unique_ptr<PrinterJob> job = kit->makePrinter(environment.paperSize, environment.orientation);
    if (!panel.run(job->printer()))
        return false;
    job->setFullPage(true);
    QPagedPaintDevice& printer = job->device();
    const int resolution = job->resolution();
    const QSizeF paperPoints = printer.pageLayout().fullRectPoints().size();
    const QRectF paperPixels = printer.pageLayout().fullRectPixels(resolution);
    const double pixelsPerPoint = resolution / 72.0;
    const double renderPerPoint = std::min<double>(resolution, kPrintRenderDpi) / 72.0;
    QPainter painter;
    if (!painter.begin(&printer)) {
        beep();
        return false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        const QSizeF page = document.pagePointSize(i);
        const PdfPagePlacement placement = placePdfPage(page, paperPoints);
        const QSizeF placed = page * placement.scale; // points, before turning
        const QSize imageSize(std::max(1, int(std::lround(placed.width() * renderPerPoint))),
                              std::max(1, int(std::lround(placed.height() * renderPerPoint))));
        const QImage image = document.render(i, imageSize);
        const QSizeF drawn = placed * pixelsPerPoint;
        painter.save();
        painter.translate(paperPixels.center() - paperPixels.topLeft());
        if (placement.rotated)
            painter.rotate(90);
        painter.drawImage(QRectF(-drawn.width() / 2, -drawn.height() / 2, drawn.width(), drawn.height()), image);
        painter.restore();
    }
    painter.end();
    return true;
}

iBookController::iBookController(const Services& services, QObject* parent) : QObject(parent), m_s(services) {}

iBookController::~iBookController()
{
    delete m_window.data();
}

QWidget* iBookController::window()
{
    if (!m_window)
        awakeFromNib();
    return m_window;
}

void iBookController::awakeFromNib()
{
    const auto text = [this](const char* key) {
        const QString k = QString::fromUtf8(key);
        return m_s.localizer ? m_s.localizer->text(k) : k;
    };
    m_window = new QWidget(nullptr, Qt::Window);
    m_window->setObjectName(QStringLiteral("iBookWindow"));
    m_window->setWindowTitle(text("Selvano Manual"));
    // Without the PDF module the window has its buttons and no pages (the failure is told once).
    if (PdfKit* kit = pdfKit()) {
        m_document = kit->makePages(m_window);
        m_pdfView = kit->makeView(m_window, false);
        m_pdfView->widget()->setObjectName(QStringLiteral("pdfView"));
        m_pdfView->setZoom(PdfPagesView::Zoom::FitInView);
    }
    m_thumbnails = new QListView(m_window);
    letTabLeave(m_thumbnails);
    m_thumbnails->setObjectName(QStringLiteral("pdfThumbnailView"));
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setResizeMode(QListView::Adjust);
    m_thumbnails->setSpacing(8);
    m_thumbnails->setIconSize(QSize(kThumbnailWidth, kThumbnailWidth * 3 / 2));
    m_thumbnails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_thumbnails->setFixedWidth(kThumbnailWidth + 48);
    QPalette palette = m_thumbnails->palette();
    const QColor background = QColor::fromRgbF(float(kThumbnailBackground[0]), float(kThumbnailBackground[1]),
                                               float(kThumbnailBackground[2]), 1.0f);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    m_thumbnails->setPalette(palette);
    m_thumbnailModel = new QStandardItemModel(m_thumbnails);
    m_thumbnails->setModel(m_thumbnailModel);
    connect(m_thumbnails, &QListView::clicked, this, [this](const QModelIndex& index) { goToPage(index.row()); });
    connect(m_thumbnails, &QListView::activated, this, [this](const QModelIndex& index) { goToPage(index.row()); });

    auto* downloadPdf = new QPushButton(text("Download PDF"), m_window);
    downloadPdf->setObjectName(QStringLiteral("downloadPDFButton"));
    auto* downloadEpub = new QPushButton(text("Download EPUB"), m_window);
    downloadEpub->setObjectName(QStringLiteral("downloadEPUBButton"));
    auto* store = new QPushButton(text("Book Store"), m_window);
    store->setObjectName(QStringLiteral("iBookStoreButton"));
    auto* print = new QPushButton(text("Print…"), m_window);
    print->setObjectName(QStringLiteral("printPDFButton"));
    connect(downloadPdf, &QPushButton::clicked, this, &iBookController::downloadPDF);
    connect(downloadEpub, &QPushButton::clicked, this, &iBookController::downloadEPUB);
    connect(store, &QPushButton::clicked, this, &iBookController::openiBookStore);
    connect(print, &QPushButton::clicked, this, [this] { printPDF(); });

    auto* layout = new QVBoxLayout(m_window);
    auto* views = new QHBoxLayout;
    views->addWidget(m_thumbnails);
    if (m_pdfView)
        views->addWidget(m_pdfView->widget(), 1);
    else
        views->addStretch(1);
    layout->addLayout(views, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(downloadPdf);
    bar->addWidget(downloadEpub);
    bar->addWidget(store);
    bar->addStretch(1);
    bar->addWidget(print);
    layout->addLayout(bar);
    m_window->resize(900, 760);

    // The manual; a missing file leaves the views empty.
    const QString path = m_s.paths ? m_s.paths->resourcePath(kManualPdfFile) : QString();
    if (!m_document)
        return;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_document->load(path);
    m_pdfView->setDocument(m_document.get());
    for (int i = 0; i < m_document->pageCount(); ++i) {
        const QSizeF size = m_document->pagePointSize(i);
        if (size.width() <= 0 || size.height() <= 0)
            continue;
        const QSize image(kThumbnailWidth, std::max(1, int(std::lround(kThumbnailWidth * size.height() / size.width()))));
        auto* item = new QStandardItem(QIcon(QPixmap::fromImage(m_document->render(i, image))), QString::number(i + 1));
        item->setTextAlignment(Qt::AlignCenter);
        m_thumbnailModel->appendRow(item);
    }
}

void iBookController::showWindow()
{
    QWidget* w = window();
    if (!m_shownOnce) {
        m_shownOnce = true;
        showCentredInFront(w);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

int iBookController::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

int iBookController::currentPage() const
{
    return m_pdfView ? m_pdfView->currentPage() : 0;
}

void iBookController::goToPage(int page)
{
    if (!m_pdfView || page < 0 || page >= pageCount())
        return;
    m_pdfView->jumpToPage(page);
}

void iBookController::openSupportPage()
{
    if (m_s.workspace)
        m_s.workspace->openUrl(web::page(web::kMakerSite, QStringLiteral("/support/")));
}

void iBookController::downloadPDF() { openSupportPage(); }
void iBookController::downloadEPUB() { openSupportPage(); }
void iBookController::openiBookStore() { openSupportPage(); }

bool iBookController::printPDF()
{
    window();
    DialogPrintPanel dialog(m_window);
    PrintPanel& panel = m_panel ? *m_panel : static_cast<PrintPanel&>(dialog);
    if (!m_document)
        return false;
    return printPdfDocument(*m_document, panel, printEnvironmentFor(m_s));
}

} // namespace selvano

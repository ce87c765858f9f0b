/*
 * Loads the PDF module on the first pdfKit() call and keeps the outcome, kit or null, for the rest
 * of the run; makeShownPages() builds on that.
 */
#include "platform/pdfkit.h"

#include "platform/programmodule.h"

#include <QLayout>
#include <QWidget>

namespace selvano {

namespace {
QString g_error;
}

PdfKit* pdfKit()
{
    static PdfKit* kit = [] {
        auto entry = reinterpret_cast<SelvanoPdfKitEntry>(loadProgramModule("pdfkit", "selvano_pdfkit", &g_error));
        return entry ? entry() : nullptr;
    }();
    // A failed load is not tried again, but this runs at each later call.
    if (!kit)
        reportModuleFailure(g_error);
    return kit;
}

QString pdfKitError()
{
    return g_error;
}

bool makeShownPages(QObject* owner, QWidget* container, bool multiPage, std::unique_ptr<PdfPages>& pages,
                    std::unique_ptr<PdfPagesView>& view)
{
    // `pages` alone marks the pair as made.
    if (pages)
        return true;
    PdfKit* kit = pdfKit();
    if (!kit)
        return false;
    pages = kit->makePages(owner);
    view = kit->makeView(container, multiPage);
    if (QLayout* layout = container->layout())
        layout->addWidget(view->widget());
    view->setDocument(pages.get());
    return true;
}

} // namespace selvano

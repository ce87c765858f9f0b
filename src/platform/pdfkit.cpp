#include "platform/pdfkit.h"

#include "platform/programmodule.h"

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
    if (!kit)
        reportModuleFailure(g_error);
    return kit;
}

QString pdfKitError()
{
    return g_error;
}

} // namespace selvano

// The newer GrandTotal hand-over file: read from bytes, checked from its root, previewed.
#include "fuzzing.h"

#include "import/grandtotalinvoices.h"
#include "platform/plist.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(grandtotal)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // The same bytes take two ways to the invoices: through a file on disk, and through a root
    // parsed in memory.
    const auto fromFile = readGTInvoices(fuzz::scratchFile(bytes, "invoices.brevo"));
    const Result<Value> root = readPlist(bytes);
    if (root) {
        const auto fromRoot = checkGTInvoices(*root);
        // Only the kind of outcome is compared, not the content: both ways must give invoices, or
        // both the same other alternative.
        fuzz::check(fromRoot.index() == fromFile.index(), "the file and its root are checked alike");
    }
    const Array* invoices = std::get_if<Array>(&fromFile);
    if (!invoices)
        return 0;
    // The previews get their entries from this factory, so no entry list has to exist here.
    const auto newEntry = [] { return Record::create(RecordType::Item); };
    for (GTImportKind kind : {GTImportKind::PerInvoice, GTImportKind::PerLine}) {
        GTPreviewSettings settings;
        settings.kind = kind;
        settings.rates = {19.0f, 7.0f, 0.0f};
        settings.account = QStringLiteral("Erlöse");
        (void)makeGTPreviews(*invoices, settings, newEntry);
    }
    // The three choices run from 1, not 0.
    for (qint64 choice = 1; choice <= 3; ++choice)
        (void)firstInvoiceWithout(*invoices, gtDateKey(choice));
    for (const Value& invoice : *invoices)
        (void)gtIdentity(invoice.toDict().value(QStringLiteral("identifier")));
    return 0;
}

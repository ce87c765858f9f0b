// The Bill hand-over file: read, every invoice made preview entries, dated by each choice.
#include "fuzzing.h"

#include "import/billfile.h"

using namespace selvano;

// An input that is not a readable file ends the run quietly with 0; only a crash or a failed check
// counts as a finding.
SELVANO_FUZZ_TARGET(bill)
{
    const Result<Array> invoices = readBillFile(fuzz::scratchFile(fuzz::bytesOf(data, size), "invoices.brevobill"), nullptr);
    if (!invoices)
        return 0;
    const std::array<float, 3> rates{19.0f, 7.0f, 0.0f};
    const auto newEntry = [] { return Record::create(RecordType::Item); };
    RecordList all;
    for (qsizetype i = 0; i < invoices->size(); ++i) {
        const Dict& invoice = invoices->at(i).toDict();
        (void)billInvoiceLabel(invoice, i);
        const Result<RecordList> entries = billInvoiceEntries(invoice, i, rates, newEntry, QStringLiteral("8400"),
                                                              QString(), QStringLiteral("invoices.brevobill"), nullptr);
        // An invoice that gives no entries is passed over, and the rest still go on.
        if (entries)
            all += *entries;
    }
    // The four choices are applied in turn to the same entries, each only when the search for an
    // entry lacking that date returns a negative index.
    for (int tag = 0; tag <= 3; ++tag) {
        if (firstEntryWithoutBillDate(all, tag) < 0)
            applyBillDate(all, tag);
    }
    return 0;
}

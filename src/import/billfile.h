#pragma once
// The Bill hand-over file (".brevobill"): a property list (XML or binary)
// whose root is an array of invoices, each with its lines under "items". Every
// invoice line becomes one income entry of the preview. Reading checks the
// whole file first; the first fault is named by file, invoice and line in a
// sentence for the user.
#include "model/record.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QString>

#include <array>
#include <functional>

namespace selvano {

class Localizer;

// The invoices of the file, each a dictionary that passed the checks: texts
// where texts belong ("title", "address", "number", a line's "title"), numbers
// for the rates and the status, dates for "due", "paid" and "sent", "items"
// an array of line dictionaries whose "amount" is a finite number below 1e9 in
// size (a line without amount books 0) and whose flags are flags.
Result<Array> readBillFile(const QString& path, const Localizer* localizer);

// How an invoice is named in messages: its number, else its place ("#3").
QString billInvoiceLabel(const Dict& invoice, qsizetype index);

// The VAT of a line: every applied flag's invoice rate (fraction x 100) is
// matched against the three configured rates in order, to hundredths of a
// percent; an applied rate of 0 counts as no VAT.
struct BillLineVat {
    bool taxBool = false;
    int taxTag = 0;
    float rate = 0.0f;
};
// Nothing when an applied rate matches no configured rate or two applied
// rates differ; `problem` then says which.
std::optional<BillLineVat> billLineVat(const Dict& invoice, const Dict& line, const std::array<float, 3>& rates,
                                       float* problem = nullptr);

// The preview entries of one checked invoice, one per line in order: title
// "invoice title | first address line | line title", the invoice's number,
// income, the line's amount, the line's VAT, a copy of the invoice in "misc6",
// and the chosen account and category when not empty. The refusal text when a
// line's rates cannot be booked (naming file, invoice and line).
Result<RecordList> billInvoiceEntries(const Dict& invoice, qsizetype index, const std::array<float, 3>& rates,
                                      const std::function<RecordPtr()>& newEntry, const QString& account,
                                      const QString& category, const QString& fileName, const Localizer* localizer);

// The invoice key of a date choice: 1 "due", 2 "paid", 3 "sent"; empty for any other.
QString billDateKey(int tag);
// The first entry whose invoice (in "misc6") cannot give the date of the
// choice: the date missing, or for "paid" an invoice whose status is not 3
// (paid). -1 when every entry can.
qsizetype firstEntryWithoutBillDate(const RecordList& entries, int tag);
// Every entry's "date" from its invoice for the choice (check first).
void applyBillDate(const RecordList& entries, int tag);

} // namespace selvano

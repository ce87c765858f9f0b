#pragma once
// The invoices GrandTotal hands over (the newer form: ".brevo" files, ".selpro"
// from the File menu), read and checked without windows, and the preview
// entries made from them: one income entry per invoice or per invoice line.
//
// The file is a property list (XML or binary) whose root is a list of invoice
// dictionaries. Everything is checked before an entry is made: a key of the
// wrong kind, a record that is not a dictionary or an amount that cannot be
// one stops the import with a problem naming the invoice (and line).
#include "model/record.h"
#include "platform/value.h"

#include <array>
#include <functional>
#include <variant>
#include <vector>

namespace selvano {

struct GTProblem {
    enum class Kind {
        Unreadable,          // missing, cut off, not a property list
        NotAList,            // the root is not a list
        NoInvoices,          // an empty list
        InvoiceNotDictionary,
        LineNotDictionary,
        NotAText,            // key
        NotANumber,          // key
        NotADate,            // key
        ItemsNotAList,
        AbsurdAmount,        // key: not finite, or 1e9 and more either way
        UnknownRate,         // rate: above 0, none of the configured ones
        MixedRates,          // one entry per invoice, lines of different VAT
    };
    Kind kind = Kind::Unreadable;
    int invoice = 0;     // 1-based place in the file; 0 for the whole file
    QString invoiceName; // its "name", when it has one
    int line = 0;        // 1-based place among its lines; 0 for the invoice
    QString key;
    float rate = 0;
    QString detail;      // the reader's own words, for the log
};

// The invoices of the file, checked; or the first problem.
std::variant<Array, GTProblem> readGTInvoices(const QString& path);
// The same for a value already read (the root of the file).
std::variant<Array, GTProblem> checkGTInvoices(const Value& root);

// How the previews are made.
enum class GTImportKind { PerInvoice = 0, PerLine = 1 };

struct GTPreview {
    RecordPtr entry;
    int invoice = 0; // 0-based index of its invoice in the list
};

struct GTPreviewSettings {
    GTImportKind kind = GTImportKind::PerInvoice;
    std::array<float, 3> rates{};
    QString account;  // the chosen account title; empty: none
    QString category; // the chosen category title; empty: none
};

// The preview entries of checked invoices, in file order (lines in order);
// `newEntry` gives a fresh entry with every default. A line rate of 0 means
// no VAT; any other rate must be one of the three configured ones (tags 1 to
// 3, the first match); with one entry per invoice all its lines must agree.
std::variant<std::vector<GTPreview>, GTProblem> makeGTPreviews(const Array& invoices, const GTPreviewSettings& settings,
                                                               const std::function<RecordPtr()>& newEntry);

// The date keys of the date choices 1 (due), 2 (paid) and 3 (sent); empty for any other.
QString gtDateKey(qint64 choice);
// The 0-based index of the first invoice without a date under `key`, or -1 when all have one.
int firstInvoiceWithout(const Array& invoices, const QString& key);

// The identity of an entry for finding it again ("misc3"): empty for none,
// the null value and the empty text, so that these never match.
QString gtIdentity(const Value& misc3);

} // namespace selvano

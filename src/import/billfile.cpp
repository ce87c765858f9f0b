/*
 * Reads a property list of invoices and turns each invoice line into an entry. readBillFile checks
 * the kinds of the values that the later steps use, so billInvoiceEntries can convert them without
 * asking again; it matches each line's tax against the three rates it is given. Every entry keeps
 * a copy of its whole invoice, and the date functions at the end work from that copy. A failure
 * returns a message for the user and no partial list.
 */
#include "import/billfile.h"

#include "import/importfiles.h"
#include "model/recordviews.h"
#include "platform/plist.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace selvano {

namespace {

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

// Booleans are excluded by their kind, so a true cannot pass as a rate or a status. isFlag leaves
// this test out and accepts plain numbers as well.
bool isNumberNotFlag(const Value& v)
{
    return v.isNumber() && v.kind() != Value::Kind::Bool;
}

// A problem of a value, or empty: an absent key is always fine.
bool wrongKind(const Dict& d, const char* k, bool (*ok)(const Value&))
{
    return d.contains(key(k)) && !ok(d.value(key(k)));
}

bool isText(const Value& v)
{
    return v.isString();
}
bool isDate(const Value& v)
{
    return v.kind() == Value::Kind::Date;
}
// Rates are fractions here: 0.19 becomes 19 percent in billLineVat. The bound keeps them below
// 10,000 percent, so sameRate rounds values of at most about a million, well within the range of
// lround.
bool isRate(const Value& v)
{
    return isNumberNotFlag(v) && std::isfinite(v.toDouble()) && std::fabs(v.toDouble()) < 100.0;
}
bool isFlag(const Value& v)
{
    return v.isNumber();
}

// Rates compare to hundredths of a percent: 0.15 x 100 is 15.000001 in single precision.
bool sameRate(float a, float b)
{
    // 15.000001 and 15 both round to 1500 and are equal, while 15.01 gives 1501 and differs.
    return std::lround(double(a) * 100.0) == std::lround(double(b) * 100.0);
}

} // namespace

// An invoice without a number is named by its place in the file, counted from 1: index 0 gives
// "#1".
QString billInvoiceLabel(const Dict& invoice, qsizetype index)
{
    const QString number = invoice.value(key("number")).toString();
    return number.isEmpty() ? QStringLiteral("#%1").arg(index + 1) : number;
}

// Accepts the file as a whole or not at all: the first unsuitable value ends the check with a
// message naming it. Absent keys pass, so later steps must cope with them. The list is returned as
// read.
Result<Array> readBillFile(const QString& path, const Localizer* localizer)
{
    const QString file = QFileInfo(path).fileName();
    const Result<Value> root = readPlistFile(path);
    if (!root)
        return Result<Array>::failure(
            importText(localizer, "The file “%1” cannot be read as a property list. Nothing was changed.").arg(file));
    if (!root->isArray())
        return Result<Array>::failure(
            importText(localizer, "The file “%1” holds no list of Bill invoices. Nothing was changed.").arg(file));
    const Array& invoices = root->toArray();
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        const Value& v = invoices.at(i);
        if (!v.isDict())
            return Result<Array>::failure(
                importText(localizer, "Invoice %2 of the file “%1” is not an invoice. Nothing was changed.")
                    .arg(file)
                    .arg(QStringLiteral("#%1").arg(i + 1)));
        const Dict& invoice = v.toDict();
        const QString label = billInvoiceLabel(invoice, i);
        // One call with three texts replaces all markers in a single pass, so a "%2" inside the
        // file name is not taken for a marker.
        const auto badValue = [&](const char* k) {
            return Result<Array>::failure(
                importText(localizer, "The value “%3” of invoice %2 of the file “%1” is not of the expected kind. "
                                      "Nothing was changed.")
                    .arg(file, label, key(k)));
        };
        for (const char* k : {"title", "address", "number"})
            if (wrongKind(invoice, k, isText))
                return badValue(k);
        for (const char* k : {"tax1Percent", "tax2Percent", "tax3Percent"})
            if (wrongKind(invoice, k, isRate))
                return badValue(k);
        // Has to be a real number because firstEntryWithoutBillDate compares it with 3.
        if (wrongKind(invoice, "status", isNumberNotFlag))
            return badValue("status");
        for (const char* k : {"due", "paid", "sent"})
            if (wrongKind(invoice, k, isDate))
                return badValue(k);
        if (wrongKind(invoice, "items", [](const Value& x) { return x.isArray(); }))
            return badValue("items");
        const Array& lines = invoice.value(key("items")).toArray();
        for (qsizetype j = 0; j < lines.size(); ++j) {
            // The texts share their markers: %1 file, %2 invoice, %3 line counted from 1. Only the
            // text about a wrong value has %4, so a name is passed with that one alone.
            const auto badLine = [&](const char* text, const QString& name = QString()) {
                QString m = importText(localizer, text).arg(file, label).arg(j + 1);
                if (!name.isEmpty())
                    m = m.arg(name);
                return Result<Array>::failure(m);
            };
            if (!lines.at(j).isDict())
                return badLine("Line %3 of invoice %2 of the file “%1” is not an invoice line. Nothing was changed.");
            const Dict& line = lines.at(j).toDict();
            // A line may lack an amount; billInvoiceEntries then leaves the entered amount out.
            // One that is present has to be usable.
            if (line.contains(key("amount")) && !isUsableAmount(line.value(key("amount"))))
                return badLine("Line %3 of invoice %2 of the file “%1” has no usable amount. Nothing was changed.");
            const char* lineValue = "The value “%4” of line %3 of invoice %2 of the file “%1” is not of the expected "
                                    "kind. Nothing was changed.";
            if (wrongKind(line, "title", isText))
                return badLine(lineValue, key("title"));
            for (const char* k : {"isTax1Applied", "isTax2Applied", "isTax3Applied"})
                if (wrongKind(line, k, isFlag))
                    return badLine(lineValue, key(k));
        }
    }
    return invoices;
}

// Finds the one rate a line applies and its place among the given rates. With 0.19 in the first
// two taxes, both flagged, and rates 19, 7 and 0, the result is tag 1 with rate 19. If the second
// were 0.07, the result would be empty and problem would hold 7.
std::optional<BillLineVat> billLineVat(const Dict& invoice, const Dict& line, const std::array<float, 3>& rates,
                                       float* problem)
{
    static const char* const flags[] = {"isTax1Applied", "isTax2Applied", "isTax3Applied"};
    static const char* const percents[] = {"tax1Percent", "tax2Percent", "tax3Percent"};
    BillLineVat vat;
    std::optional<float> applied;
    for (int n = 0; n < 3; ++n) {
        if (!line.value(key(flags[n])).toBool())
            continue;
        const float b = invoice.value(key(percents[n])).toFloat() * 100.0f;
        // Several flags are fine as long as their rates agree; the first that differs is reported.
        if (applied && !sameRate(*applied, b)) {
            if (problem)
                *problem = b;
            return std::nullopt;
        }
        applied = b;
    }
    // No flag, or a rate of zero, means no VAT. This is settled before the search, so a zero among
    // the given rates never yields a tag.
    if (!applied || sameRate(*applied, 0.0f))
        return vat;
    for (int t = 0; t < 3; ++t) {
        if (sameRate(*applied, rates[size_t(t)])) {
            vat.taxBool = true;
            vat.taxTag = t + 1;
            // The given rate is stored, not the computed one, so 15.000001 from the file becomes
            // exactly 15.
            vat.rate = rates[size_t(t)];
            return vat;
        }
    }
    if (problem)
        *problem = *applied;
    return std::nullopt;
}

// Expects an invoice that passed readBillFile, and a newEntry that never returns null, since its
// result is dereferenced at once. One line with an unsuitable rate fails the whole invoice, and
// the entries made so far are dropped.
Result<RecordList> billInvoiceEntries(const Dict& invoice, qsizetype index, const std::array<float, 3>& rates,
                                      const std::function<RecordPtr()>& newEntry, const QString& account,
                                      const QString& category, const QString& fileName, const Localizer* localizer)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    // Only the first line of the address goes into the title. Title "Website", address "Main
    // Street 5" and line "Hosting" give "Website | Main Street 5 | Hosting"; with an empty address
    // both separators remain.
    const QString address = invoice.value(key("address")).toString().split(lineBreak).value(0);
    const QString head = invoice.value(key("title")).toString() + QStringLiteral(" | ") + address + QStringLiteral(" | ");
    const Value invoiceCopy = Value::dict(invoice);
    const Array& lines = invoice.value(key("items")).toArray();
    RecordList out;
    out.reserve(lines.size());
    for (qsizetype j = 0; j < lines.size(); ++j) {
        const Dict& line = lines.at(j).toDict();
        float rate = 0.0f;
        const auto vat = billLineVat(invoice, line, rates, &rate);
        if (!vat)
            return Result<RecordList>::failure(
                importText(localizer, "Line %3 of invoice %2 of the file “%1” applies the VAT rate %4 %, which is "
                                      "not one of the rates set in the preferences, or two different rates. Nothing "
                                      "was imported.")
                    .arg(fileName, billInvoiceLabel(invoice, index))
                    .arg(j + 1)
                    .arg(double(rate)));
        // Asked for only after the line's rate was accepted, so a refused line creates no entry.
        RecordPtr entry = newEntry();
        ItemEdit e(*entry);
        Dict& p = entry->properties();
        e.setTitle(head + line.value(key("title")).toString());
        // The invoice number as the file gives it.
        if (invoice.contains(key("number")))
            p.set(ItemKeys::number(), invoice.value(key("number")));
        else
            p.remove(ItemKeys::number());
        e.setKind(2);
        if (line.contains(key("amount")))
            e.setEnteredAmount(line.value(key("amount")).toFloat());
        else
            p.remove(ItemKeys::enteredAmount());
        // Each entry carries the whole invoice, not just its line. The date functions below read
        // due, paid, sent and status from it.
        e.setSourceRecord(invoiceCopy);
        // An empty account or category leaves whatever the new entry came with. The VAT fields
        // below are set in any case, also for a line without VAT.
        if (!account.isEmpty())
            e.setAccount(account);
        if (!category.isEmpty())
            e.setGroup(category);
        e.setHasVat(vat->taxBool);
        e.setTaxTag(vat->taxTag);
        e.setTaxRate(vat->rate);
        out.append(std::move(entry));
    }
    return out;
}

QString billDateKey(int tag)
{
    switch (tag) {
    case 1: return QStringLiteral("due");
    case 2: return QStringLiteral("paid");
    case 3: return QStringLiteral("sent");
    default: return QString();
    }
}

// Meant to run before applyBillDate, to find an entry for which the chosen date cannot be used. A
// result of -1 means that none was found, or that the tag names no date.
qsizetype firstEntryWithoutBillDate(const RecordList& entries, int tag)
{
    const QString dateKey = billDateKey(tag);
    if (dateKey.isEmpty())
        return -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Dict& invoice = ItemView(*entries.at(i)).sourceRecord();
        if (invoice.value(dateKey).kind() != Value::Kind::Date)
            return i;
        // For the paid date the invoice must also have status 3; one with a paid date but status 2
        // is reported.
        if (tag == 2 && invoice.value(key("status")).toInt() != 3)
            return i;
    }
    return -1;
}

// Entries without the chosen date keep the one they have, and the status is not looked at. A
// caller that wants all or nothing asks firstEntryWithoutBillDate first.
void applyBillDate(const RecordList& entries, int tag)
{
    const QString dateKey = billDateKey(tag);
    if (dateKey.isEmpty())
        return;
    for (const RecordPtr& e : entries) {
        ItemEdit entry(*e);
        const Value d = entry.sourceRecord().value(dateKey);
        if (d.kind() == Value::Kind::Date)
            entry.setDate(d);
    }
}

} // namespace selvano

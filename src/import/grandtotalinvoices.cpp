/*
 * Checks a property list of invoices and turns it into preview entries, each step giving its
 * result or the first problem found. readGTInvoices loads the file and hands its root to
 * checkGTInvoices, whose array is what makeGTPreviews expects. That order matters: makeGTPreviews
 * takes dictionaries, lists and numbers out of the values without testing their kinds again. No
 * state is kept between calls. The remaining functions serve the later steps, choosing an entry
 * date and recognising entries that were imported before.
 */
#include "import/grandtotalinvoices.h"

#include "model/recordviews.h"
#include "platform/plist.h"

#include <cmath>
#include <optional>

namespace selvano {

namespace {

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Excludes Bool explicitly, so a true under "gross" is reported as NotANumber instead of being
// taken for an amount.
bool isPlainNumber(const Value& v)
{
    return v.isNumber() && v.kind() != Value::Kind::Bool;
}

// A problem of the invoice at `index` (0-based), or of one of its lines.
GTProblem problemAt(GTProblem::Kind kind, int index, const Dict* invoice, int line = 0, const QString& key = {})
{
    GTProblem p;
    p.kind = kind;
    p.invoice = index + 1;
    // `invoice` is null when the list element is no dictionary. The name is taken only when it is
    // a string, because the problem being reported may be that "name" itself is not a text.
    if (invoice) {
        if (const Value& name = invoice->value(s("name")); name.isString())
            p.invoiceName = name.toString();
    }
    p.line = line;
    p.key = key;
    return p;
}

// Checks the keys of one invoice or line: texts, numbers (finite, below 1e9
// either way), dates. Returns the first problem.
std::optional<GTProblem> checkKeys(const Dict& record, int index, const Dict& invoice, int line,
                                   std::initializer_list<const char*> texts, std::initializer_list<const char*> numbers,
                                   std::initializer_list<const char*> dates)
{
    // In all three groups a missing key passes; only a value of the wrong kind is a problem. With
    // several faults in one record, texts are reported before numbers and numbers before dates.
    for (const char* key : texts) {
        const Value& v = record.value(s(key));
        if (!v.isNull() && !v.isString())
            return problemAt(GTProblem::Kind::NotAText, index, &invoice, line, s(key));
    }
    for (const char* key : numbers) {
        const Value& v = record.value(s(key));
        if (v.isNull())
            continue;
        if (!isPlainNumber(v))
            return problemAt(GTProblem::Kind::NotANumber, index, &invoice, line, s(key));
        const double d = v.toDouble();
        // The finite test is needed beside the limit, since a NaN compares false with 1e9 and
        // would slip through.
        if (!std::isfinite(d) || std::fabs(d) >= 1e9)
            return problemAt(GTProblem::Kind::AbsurdAmount, index, &invoice, line, s(key));
    }
    for (const char* key : dates) {
        const Value& v = record.value(s(key));
        if (!v.isNull() && v.kind() != Value::Kind::Date)
            return problemAt(GTProblem::Kind::NotADate, index, &invoice, line, s(key));
    }
    return std::nullopt;
}

// The VAT of one line: none, or a configured rate and its tag.
struct LineVat {
    bool withVat = false;
    float rate = 0;
    int tag = 0;
    // Compares flag, rate and tag. A line without a rate and one with a rate of 0 are therefore
    // equal, while 0 and 19 differ.
    friend bool operator==(const LineVat&, const LineVat&) = default;
};

// An empty result means a rate that matches nothing; a line without VAT gives a default LineVat
// instead. With configured rates 19, 7 and 0, a line at 7 gets tag 2.
std::optional<LineVat> lineVat(const Dict& line, const std::array<float, 3>& rates)
{
    const Value& v = line.value(s("taxPercentage"));
    if (v.isNull())
        return LineVat{};
    const float p = v.toFloat();
    if (p == 0.0f)
        return LineVat{};
    for (int i = 0; i < 3; ++i) {
        // The second condition keeps a negative rate from matching, so it is reported as unknown.
        if (p == rates[size_t(i)] && p > 0.0f)
            return LineVat{true, rates[size_t(i)], i + 1};
    }
    return std::nullopt;
}

// Copies the value under `from` to the entry's `to`, or removes `to` when the file lacks it.
void copyOrRemove(Record& entry, const QString& to, const Dict& from, const QString& key)
{
    const Value& v = from.value(key);
    // Removing the key keeps a default of the fresh entry from passing for a value out of the
    // file.
    if (v.isNull())
        entry.properties().remove(to);
    else
        entry.setValue(to, v);
}

} // namespace

std::variant<Array, GTProblem> readGTInvoices(const QString& path)
{
    Result<Value> root = readPlistFile(path);
    if (!root) {
        GTProblem p;
        p.kind = GTProblem::Kind::Unreadable;
        p.detail = root.error();
        return p;
    }
    return checkGTInvoices(*root);
}

std::variant<Array, GTProblem> checkGTInvoices(const Value& root)
{
    if (!root.isArray()) {
        GTProblem p;
        p.kind = GTProblem::Kind::NotAList;
        return p;
    }
    const Array& invoices = root.toArray();
    if (invoices.isEmpty()) {
        GTProblem p;
        p.kind = GTProblem::Kind::NoInvoices;
        return p;
    }
    for (int i = 0; i < int(invoices.size()); ++i) {
        const Value& v = invoices[i];
        if (!v.isDict())
            return problemAt(GTProblem::Kind::InvoiceNotDictionary, i, nullptr);
        const Dict& invoice = v.toDict();
        if (auto p = checkKeys(invoice, i, invoice, 0, {"name", "clientName"}, {"gross"},
                               {"dateDue", "datePaid", "dateSent"}))
            return *p;
        const Value& items = invoice.value(s("items"));
        // Lines are optional; an invoice without "items" is accepted.
        if (items.isNull())
            continue;
        if (!items.isArray())
            return problemAt(GTProblem::Kind::ItemsNotAList, i, &invoice, 0, s("items"));
        const Array& lines = items.toArray();
        for (int l = 0; l < int(lines.size()); ++l) {
            if (!lines[l].isDict())
                return problemAt(GTProblem::Kind::LineNotDictionary, i, &invoice, l + 1);
            if (auto p = checkKeys(lines[l].toDict(), i, invoice, l + 1, {"name"}, {"cost", "taxPercentage"}, {}))
                return *p;
        }
    }
    return invoices;
}

std::variant<std::vector<GTPreview>, GTProblem> makeGTPreviews(const Array& invoices, const GTPreviewSettings& settings,
                                                               const std::function<RecordPtr()>& newEntry)
{
    std::vector<GTPreview> out;
    // Shared by both kinds of import. Each entry made from a line also gets the whole invoice as
    // its source record and the invoice's name as its number. An empty account or category leaves
    // what newEntry set.
    const auto fillCommon = [&](Record& entry, const Dict& invoice) {
        copyOrRemove(entry, ItemKeys::number(), invoice, s("name"));
        ItemEdit e(entry);
        e.setSourceRecord(Value::dict(invoice));
        e.setKind(2);
        if (!settings.account.isEmpty())
            e.setAccount(settings.account);
        if (!settings.category.isEmpty())
            e.setGroup(settings.category);
    };
    const auto setVat = [](Record& entry, const LineVat& vat) {
        if (!vat.withVat)
            return;
        ItemEdit e(entry);
        e.setHasVat(true);
        e.setTaxRate(vat.rate);
        e.setTaxTag(vat.tag);
    };

    for (int i = 0; i < int(invoices.size()); ++i) {
        const Dict& invoice = invoices[i].toDict();
        const Array& lines = invoice.value(s("items")).toArray();
        std::vector<LineVat> vats;
        // The rates of all lines are settled before the first entry of this invoice is made, so
        // vats[l] belongs to line l in both modes. A problem also drops the entries collected in
        // `out`, so no partial preview is returned.
        for (int l = 0; l < int(lines.size()); ++l) {
            const auto vat = lineVat(lines[l].toDict(), settings.rates);
            if (!vat) {
                GTProblem p = problemAt(GTProblem::Kind::UnknownRate, i, &invoice, l + 1, s("taxPercentage"));
                p.rate = lines[l].toDict().value(s("taxPercentage")).toFloat();
                return p;
            }
            vats.push_back(*vat);
        }
        if (settings.kind == GTImportKind::PerInvoice) {
            for (const LineVat& vat : vats) {
                // Comparing with the first is enough, since all must be equal. Lines at 19 and 7
                // give MixedRates. front() is valid here because the loop body runs only when
                // there is an element.
                if (!(vat == vats.front()))
                    return problemAt(GTProblem::Kind::MixedRates, i, &invoice);
            }
            RecordPtr entry = newEntry();
            copyOrRemove(*entry, ItemKeys::title(), invoice, s("clientName"));
            copyOrRemove(*entry, ItemKeys::grandTotalUid(), invoice, s("uid"));
            copyOrRemove(*entry, ItemKeys::enteredAmount(), invoice, s("gross"));
            fillCommon(*entry, invoice);
            // An invoice without lines has no front element; its entry keeps the VAT values
            // newEntry gave it.
            if (!vats.empty())
                setVat(*entry, vats.front());
            out.push_back({entry, i});
        } else {
            for (int l = 0; l < int(lines.size()); ++l) {
                const Dict& line = lines[l].toDict();
                RecordPtr entry = newEntry();
                ItemEdit(*entry).setTitle(QStringLiteral("%1 | %2").arg(invoice.value(s("clientName")).toString(),
                                                                       line.value(s("name")).toString()));
                // Takes the line's own "uid", not the invoice's, so the lines of one invoice can
                // be told apart when a later import looks for them.
                copyOrRemove(*entry, ItemKeys::grandTotalUid(), line, s("uid"));
                copyOrRemove(*entry, ItemKeys::enteredAmount(), line, s("cost"));
                fillCommon(*entry, invoice);
                setVat(*entry, vats[size_t(l)]);
                // Several entries may carry the same index; it leads back to the invoice that
                // holds their dates.
                out.push_back({entry, i});
            }
        }
    }
    return out;
}

QString gtDateKey(qint64 choice)
{
    switch (choice) {
    case 1:
        return s("dateDue");
    case 2:
        return s("datePaid");
    case 3:
        return s("dateSent");
    default:
        return QString();
    }
}

// An empty list gives -1 as well.
int firstInvoiceWithout(const Array& invoices, const QString& key)
{
    for (int i = 0; i < int(invoices.size()); ++i) {
        if (!invoices[i].toDict().value(key).toDate())
            return i;
    }
    return -1;
}

QString gtIdentity(const Value& misc3)
{
    if (misc3.isNull())
        return QString();
    // The leading letter keeps the kinds apart: the text "5" becomes "s5", the number 5 becomes
    // "n5".
    if (misc3.isString())
        return misc3.textView().isEmpty() ? QString() : QStringLiteral("s") + misc3.toString();
    // 17 significant digits are enough to keep any two different doubles apart.
    if (isPlainNumber(misc3))
        return QStringLiteral("n") + QString::number(misc3.toDouble(), 'g', 17);
    // Any other kind, Bool included, is compared by its XML form.
    return QStringLiteral("x") + QString::fromUtf8(writeXmlPlist(misc3));
}

} // namespace selvano

#include "import/moneymoneyfile.h"

#include "import/importfiles.h"
#include "model/recordviews.h"
#include "platform/plist.h"

#include <QFileInfo>
#include <QHash>

#include <memory>
#include <mutex>
#include <vector>

namespace selvano {

namespace {

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

// The keys of a transaction whose values repeat from one transaction to the next: the payee,
// the bank's texts and flags, the category and the comment.
const char* const kRepeatingKeys[] = {"name",     "bankCode",  "currency",   "bookingText", "booked",
                                      "checkmark", "creditorId", "category", "comment"};
// A file whose transactions hold more keys than this keeps them as they were read.
constexpr qsizetype kMostKeys = 64;

std::unique_ptr<DictLayout> makeLayout(const QStringList& keys)
{
    std::vector<qsizetype> repeating;
    for (const char* k : kRepeatingKeys)
        if (const qsizetype at = keys.indexOf(key(k)); at >= 0)
            repeating.push_back(at);
    return std::make_unique<DictLayout>(keys, std::vector<Value>{}, repeating);
}

// The layouts of transactions kept for the run, as every entry that keeps a transaction refers
// to one: at most 16, by their keys.
std::mutex g_layoutsGuard;
std::vector<std::unique_ptr<DictLayout>> g_layouts;

bool sameKeys(const DictLayout& layout, const QStringList& keys)
{
    bool same = layout.size() == keys.size();
    for (qsizetype i = 0; same && i < keys.size(); ++i)
        same = layout.keyAt(i) == keys.at(i);
    return same;
}

// The kept layout of transactions with these keys, in this order; null when none is kept yet.
const DictLayout* keptLayout(const QStringList& keys)
{
    const std::lock_guard<std::mutex> lock(g_layoutsGuard);
    for (const auto& l : g_layouts)
        if (sameKeys(*l, keys))
            return l.get();
    return nullptr;
}

// The layout of transactions with these keys, in this order, kept for the run: the one kept
// already, else `made` (when it has these keys) or a new one; null when 16 are kept.
const DictLayout* transactionLayout(const QStringList& keys, std::unique_ptr<DictLayout>& made)
{
    const std::lock_guard<std::mutex> lock(g_layoutsGuard);
    for (const auto& l : g_layouts)
        if (sameKeys(*l, keys))
            return l.get();
    if (g_layouts.size() >= 16)
        return nullptr;
    g_layouts.push_back(made && sameKeys(*made, keys) ? std::move(made) : makeLayout(keys));
    return g_layouts.back().get();
}

// The same dictionary as the readers make it, without a layout.
Dict plainCopy(const Dict& d)
{
    Dict plain;
    if (!d.isEmpty()) {
        plain.reserve(d.size());
        for (const auto& entry : d)
            plain.append(entry.first, entry.second);
    }
    return plain;
}

// The same dictionary in `layout`: the keys once for all transactions, and the values that
// repeat (the payee, the bank's texts and flags, the category) once as well.
Dict compactCopy(const Dict& d, const DictLayout* layout)
{
    Dict compact(layout);
    for (const auto& entry : d)
        compact.append(entry.first, entry.second);
    compact.squeeze();
    return compact;
}

// The transactions of a file, each checked as it is read and then kept in the least room, as
// it was read (the same keys in the same order with the same values). The keys of the layout
// are those of all transactions, each after the keys that come before it in the transactions
// (a file whose transactions hold more than kMostKeys keys keeps them as they are read): they
// grow as transactions bring keys not seen before, and the few transactions kept before the
// last new key move to the final layout at the end.
class TransactionReader {
public:
    // A fault of a transaction: the message and what it names.
    struct Fault {
        const char* text = nullptr;
        qsizetype record = -1;
        QString name;
    };

    void begin()
    {
        m_kept.clear();
        m_made.clear();
        m_order.clear();
        m_placed.clear();
        m_layout = nullptr;
        m_plain = false;
        m_read = 0;
        m_fault = Fault();
    }

    void take(Value&& t)
    {
        const qsizetype i = m_read++;
        if (m_fault.text)
            return; // the file is refused; the rest is only read through
        if (!check(t, i)) {
            m_kept = Array();
            return;
        }
        Dict d = t.toDict();
        t = Value();
        if (!m_plain && placeKeys(d))
            m_layout = nullptr;
        if (m_plain) {
            m_kept.append(Value::dict(std::move(d)));
            return;
        }
        if (!m_layout && !m_order.isEmpty()) {
            m_layout = keptLayout(m_order);
            if (!m_layout) {
                m_made.push_back(makeLayout(m_order));
                m_layout = m_made.back().get();
            }
        }
        m_kept.append(Value::dict(m_layout ? compactCopy(d, m_layout) : std::move(d)));
    }

    const Fault& fault() const { return m_fault; }

    // The transactions, each in the layout of all of their keys kept for the run, or as they were
    // read when there is none.
    Array finish()
    {
        std::unique_ptr<DictLayout> last;
        if (!m_made.empty() && m_made.back().get() == m_layout)
            last = std::move(m_made.back());
        const DictLayout* layout = m_plain || m_order.isEmpty() ? nullptr : transactionLayout(m_order, last);
        for (Value& t : m_kept) {
            const Dict& d = t.toDict();
            if (d.layout() == layout || (!layout && !d.layout()))
                continue;
            t = Value::dict(layout ? compactCopy(d, layout) : plainCopy(d)); // t's old dictionary goes now
        }
        Array kept = std::move(m_kept);
        begin();
        return kept;
    }

private:
    bool check(const Value& t, qsizetype i)
    {
        if (!t.isDict())
            return refuse("Transaction %2 of the file “%1” is not a transaction. Nothing was changed.", i);
        const Dict& d = t.toDict();
        if (!isUsableAmount(d.value(m_amount)))
            return refuse("Transaction %2 of the file “%1” has no usable amount. Nothing was changed.", i);
        if (d.value(m_bookingDate).kind() != Value::Kind::Date)
            return refuse("Transaction %2 of the file “%1” has no booking date. Nothing was changed.", i);
        if (const Value* v = find(d, m_valueDate); v && v->kind() != Value::Kind::Date)
            return refuse(kNotOfKind, i, m_valueDate);
        for (const QString& k : m_texts)
            if (const Value* v = find(d, k); v && !v->isString())
                return refuse(kNotOfKind, i, k);
        return true;
    }

    static const Value* find(const Dict& d, const QString& k) { return d.contains(k) ? &d.value(k) : nullptr; }

    bool refuse(const char* text, qsizetype i, const QString& name = QString())
    {
        m_fault = Fault{text, i, name};
        return false;
    }

    // Places the keys of `d` among those of the transactions before it. True when the keys
    // change; a transaction that brings the keys beyond kMostKeys turns every transaction plain.
    bool placeKeys(const Dict& d)
    {
        bool changed = false;
        qsizetype after = -1;
        for (const auto& entry : d) {
            auto it = m_placed.constFind(entry.first);
            if (it != m_placed.constEnd()) {
                after = std::max(after, it.value());
                continue;
            }
            if (m_order.size() == kMostKeys) {
                m_plain = true;
                for (Value& t : m_kept)
                    if (t.toDict().layout())
                        t = Value::dict(plainCopy(t.toDict()));
                m_made.clear();
                return true;
            }
            m_order.insert(after + 1, entry.first);
            for (qsizetype i = after + 1; i < m_order.size(); ++i)
                m_placed[m_order.at(i)] = i;
            ++after;
            changed = true;
        }
        return changed;
    }

    static constexpr const char* kNotOfKind =
        "The value “%3” of transaction %2 of the file “%1” is not of the expected kind. Nothing was changed.";
    const QString m_amount = key("amount");
    const QString m_bookingDate = key("bookingDate");
    const QString m_valueDate = key("valueDate");
    const QString m_texts[4] = {key("name"), key("purpose"), key("category"), key("comment")};

    // Layouts made here for the keys so far, before the transactions kept with them (which go first).
    std::vector<std::unique_ptr<DictLayout>> m_made;
    Array m_kept;
    QStringList m_order;
    QHash<QString, qsizetype> m_placed;
    const DictLayout* m_layout = nullptr; // for m_order; null until needed
    bool m_plain = false;
    qsizetype m_read = 0;
    Fault m_fault;
};

} // namespace

Result<Array> readMoneyMoneyFile(const QString& path, const Localizer* localizer)
{
    const QString file = QFileInfo(path).fileName();
    const auto fail = [&](const char* text, qsizetype record = -1, const QString& name = QString()) {
        QString m = importText(localizer, text).arg(file);
        if (record >= 0)
            m = m.arg(record + 1);
        if (!name.isEmpty())
            m = m.arg(name);
        return Result<Array>::failure(m);
    };

    // The transactions are checked and kept as they are read: the file never lies in memory whole.
    TransactionReader transactions;
    const PlistListReader items{key("items"), [&transactions] { transactions.begin(); },
                                [&transactions](Value&& t) { transactions.take(std::move(t)); }};
    {
        const Result<Value> root = readPlistFile(path, items);
        if (!root)
            return fail("The file “%1” cannot be read as a property list. Nothing was changed.");
        if (!root->isDict() || !root->toDict().value(key("items")).isArray())
            return fail("The file “%1” holds no list of MoneyMoney transactions. Nothing was changed.");
    }
    if (const auto& f = transactions.fault(); f.text)
        return fail(f.text, f.record, f.name);
    return transactions.finish();
}

void fillMoneyMoneyEntry(Record& entry, const Dict& transaction)
{
    const float a = transaction.value(key("amount")).toFloat();
    const bool expense = a < 0.0f;
    // Money out is an expense of the positive amount, held negative in the signed keys.
    const float gross = expense ? a - 2.0f * a : a;
    const float in = expense ? 0.0f : a;
    const float out = expense ? a : 0.0f;
    ItemEdit e(entry);
    Dict& p = entry.properties();
    e.setKind(expense ? 1 : 2);
    e.setEnteredAmount(gross);
    e.setImage(expense ? key("miniItemRed") : key("miniItemGreen"));
    e.setTaxRate(0.0f);
    e.setVatAmount(0.0f);
    e.setInputVat(0.0f);
    e.setOutputVat(0.0f);
    e.setTaxTag(0);
    e.setGrossIncome(in);
    e.setNetIncome(in);
    e.setGrossExpense(out);
    e.setNetExpense(out);
    e.setAmount(a);
    e.setGross(a);
    e.setNet(a);
    e.setTitle(transaction.value(key("name")).toString() + QStringLiteral(" | ") +
               transaction.value(key("purpose")).toString());
    e.setSourceRecord(Value::dict(transaction));
    e.setAccount(QString());
    // The category and the comment as the file gives them.
    if (transaction.contains(key("category")))
        p.set(ItemKeys::group(), transaction.value(key("category")));
    else
        p.remove(ItemKeys::group());
    if (transaction.contains(key("comment")))
        p.set(ItemKeys::comment(), transaction.value(key("comment")));
    e.setDate(transaction.value(key("bookingDate")));
}

} // namespace selvano

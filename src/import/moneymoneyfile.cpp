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

// The layout of transactions with these keys, in this order: made once and kept for the run,
// as every entry that keeps a transaction refers to it.
const DictLayout* transactionLayout(const QStringList& keys)
{
    static std::mutex guard;
    static std::vector<std::unique_ptr<DictLayout>> layouts;
    const std::lock_guard<std::mutex> lock(guard);
    for (const auto& l : layouts) {
        bool same = l->size() == keys.size();
        for (qsizetype i = 0; same && i < keys.size(); ++i)
            same = l->keyAt(i) == keys.at(i);
        if (same)
            return l.get();
    }
    if (layouts.size() >= 16)
        return nullptr;
    std::vector<qsizetype> repeating;
    for (const char* k : kRepeatingKeys)
        if (const qsizetype at = keys.indexOf(key(k)); at >= 0)
            repeating.push_back(at);
    layouts.push_back(std::make_unique<DictLayout>(keys, std::vector<Value>{}, repeating));
    return layouts.back().get();
}

// Every key of the transactions, each after the keys that come before it in the transactions.
QStringList keysOfTransactions(const Array& transactions)
{
    QStringList order;
    QHash<QString, qsizetype> placed;
    for (const Value& t : transactions) {
        qsizetype after = -1;
        for (const auto& entry : t.toDict()) {
            auto it = placed.constFind(entry.first);
            if (it != placed.constEnd()) {
                after = std::max(after, it.value());
                continue;
            }
            if (order.size() == kMostKeys)
                return {};
            order.insert(after + 1, entry.first);
            for (qsizetype i = after + 1; i < order.size(); ++i)
                placed[order.at(i)] = i;
            ++after;
        }
    }
    return order;
}

// The transactions held in the least room, each as it was read (the same keys in the same
// order with the same values): the keys once for all of them, and the values that repeat
// (the payee, the bank's texts and flags, the category) once as well.
void compactTransactions(Array& transactions)
{
    const QStringList keys = keysOfTransactions(transactions);
    const DictLayout* layout = keys.isEmpty() ? nullptr : transactionLayout(keys);
    if (!layout)
        return;
    for (Value& t : transactions) {
        Dict compact(layout);
        for (const auto& entry : t.toDict())
            compact.append(entry.first, entry.second);
        compact.squeeze();
        t = Value::dict(compact); // the dictionary read goes now, not with the whole file
    }
}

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

    Array transactions;
    {
        const Result<Value> root = readPlistFile(path);
        if (!root)
            return fail("The file “%1” cannot be read as a property list. Nothing was changed.");
        const Value& items = root->toDict().value(key("items"));
        if (!root->isDict() || !items.isArray())
            return fail("The file “%1” holds no list of MoneyMoney transactions. Nothing was changed.");
        transactions = items.toArray(); // the rest of the file goes
    }
    for (qsizetype i = 0; i < transactions.size(); ++i) {
        const Value& t = transactions.at(i);
        if (!t.isDict())
            return fail("Transaction %2 of the file “%1” is not a transaction. Nothing was changed.", i);
        const Dict& d = t.toDict();
        if (!isUsableAmount(d.value(key("amount"))))
            return fail("Transaction %2 of the file “%1” has no usable amount. Nothing was changed.", i);
        if (d.value(key("bookingDate")).kind() != Value::Kind::Date)
            return fail("Transaction %2 of the file “%1” has no booking date. Nothing was changed.", i);
        for (const char* k : {"valueDate"})
            if (d.contains(key(k)) && d.value(key(k)).kind() != Value::Kind::Date)
                return fail("The value “%3” of transaction %2 of the file “%1” is not of the expected kind. "
                            "Nothing was changed.",
                            i, key(k));
        for (const char* k : {"name", "purpose", "category", "comment"})
            if (d.contains(key(k)) && !d.value(key(k)).isString())
                return fail("The value “%3” of transaction %2 of the file “%1” is not of the expected kind. "
                            "Nothing was changed.",
                            i, key(k));
    }
    compactTransactions(transactions);
    return transactions;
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

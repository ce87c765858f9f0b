#include "import/moneymoneyfile.h"

#include "import/importfiles.h"
#include "model/recordviews.h"
#include "platform/plist.h"

#include <QFileInfo>

namespace selvano {

namespace {

QString key(const char* k)
{
    return QString::fromLatin1(k);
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

    const Result<Value> root = readPlistFile(path);
    if (!root)
        return fail("The file “%1” cannot be read as a property list. Nothing was changed.");
    const Value& items = root->toDict().value(key("items"));
    if (!root->isDict() || !items.isArray())
        return fail("The file “%1” holds no list of MoneyMoney transactions. Nothing was changed.");

    const Array& transactions = items.toArray();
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

#include "benchdata.h"

namespace selvano::bench {

RecordList makeDatabase(int years, int tabs, int entries)
{
    auto client = Record::create(RecordType::Client);
    for (int y = 0; y < years; ++y) {
        auto year = Record::create(RecordType::Year);
        year->setValue(QStringLiteral("dateValue"), Value::string(QString::number(2010 + y)));
        for (int t = 0; t < tabs; ++t) {
            auto tab = Record::create(RecordType::Thelist);
            tab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Tab %1").arg(t + 1)));
            auto& items = tab->mutableRecords(QStringLiteral("items"));
            items.reserve(entries);
            for (int e = 0; e < entries; ++e) {
                auto item = Record::create(RecordType::Item);
                const float amount = float(e % 997) + 0.25f * float(e % 4);
                const bool expense = e % 3 != 0;
                item->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Entry %1 of tab %2").arg(e).arg(t)));
                item->setValue(QStringLiteral("kind"), Value::int32(expense ? 1 : 2));
                item->setValue(QStringLiteral("amount"), Value::float32(amount));
                item->setValue(QStringLiteral("taxBool"), Value::boolean(true));
                item->setValue(QStringLiteral("taxTag"), Value::int32(1));
                const float tax = amount - (100.0f * amount) / 119.0f;
                item->setValue(QStringLiteral("taxFee"), Value::float32(tax));
                item->setValue(expense ? QStringLiteral("expenseWith") : QStringLiteral("incomeWith"), Value::float32(expense ? -amount : amount));
                item->setValue(QStringLiteral("finalAmount"), Value::float32(expense ? -amount : amount));
                item->setValue(QStringLiteral("date"), Value::date(Date{446904000.0 + 3600.0 * e}));
                items.append(item);
            }
            year->mutableRecords(QStringLiteral("thelists")).append(tab);
        }
        client->mutableRecords(QStringLiteral("theYears")).append(year);
    }
    return {client};
}

const RecordListPtr& databaseWithTexts()
{
    static const RecordListPtr list = [] {
        auto db = std::make_shared<RecordList>(makeDatabase(10, 12, 300));
        const QString accounts[] = {QStringLiteral("Bürobedarf"), QStringLiteral("Erlöse 19 %"),
                                    QStringLiteral("Reisekosten"), QStringLiteral("Porto")};
        int n = 0;
        for (const RecordPtr& year : db->first()->records(QStringLiteral("theYears")))
            for (const RecordPtr& tab : year->records(QStringLiteral("thelists")))
                for (const RecordPtr& item : tab->records(QStringLiteral("items"))) {
                    item->setValue(QStringLiteral("account"), Value::string(accounts[n % 4]));
                    item->setValue(QStringLiteral("comment"), Value::string(QStringLiteral("Projekt %1").arg(n % 50)));
                    item->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B-%1").arg(n)));
                    ++n;
                }
        return db;
    }();
    return list;
}

} // namespace selvano::bench

/*
 * Builds records and settings in memory, so that the report tests need no stored data. A NewEntry
 * describes an entry as a user types it, entry() works out tax and net from the gross amount and
 * writes them under the record's keys, and tab() puts a list of such records into a parent record.
 * Settings stands apart from the records: it is a table of labels and preferences, and reader()
 * turns it into a plain lookup function for code that takes one.
 */
#pragma once
// Entries, tabs and settings for the tests of the tab report and the print pipeline.
#include "model/record.h"
#include "platform/value.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <functional>

namespace vatfixtures {

using namespace selvano;

inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }

inline Value dateValue(int y, int m, int d)
{
    // Noon local time keeps the entry on its day: a shift of an hour or two, as with daylight
    // saving, cannot move it to a neighbouring date as it could from midnight.
    return Value::date(Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(12, 0))));
}

struct NewEntry {
    int kind = 2;            // 1 expense, 2 income
    // When false, entry() uses rate 0 and tag 0, whatever the two fields below hold.
    bool taxBool = true;
    int taxTag = 1;
    float gross = 0.0f;      // positive, as typed
    float rate = 19.0f;
    QString title = QStringLiteral("Entry");
    QDate date = QDate(2015, 1, 10);
    bool unpaid = false;
};

// An entry with its amount keys filled the way the entry arithmetic fills them.
inline RecordPtr entry(const NewEntry& s)
{
    auto e = Record::create(RecordType::Item);
    const float rate = s.taxBool ? s.rate : 0.0f;
    // The tax is taken out of the gross amount, not added to it: 119 at 19 % gives 119 - 11900 /
    // 119 = 19, which leaves 100 net. At rate 0 the quotient is the gross itself, so no tax
    // remains. The rate must not be -100, which would make the divisor zero.
    const float vat = s.gross - 100.0f * s.gross / (100.0f + rate);
    const float net = s.gross - vat;
    e->setValue(QStringLiteral("kind"), Value::int32(s.kind));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(s.taxBool));
    e->setValue(QStringLiteral("taxTag"), Value::int32(s.taxBool ? s.taxTag : 0));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(rate));
    e->setValue(QStringLiteral("taxFee"), Value::float32(vat));
    e->setValue(QStringLiteral("title"), Value::string(s.title));
    e->setValue(QStringLiteral("date"), dateValue(s.date.year(), s.date.month(), s.date.day()));
    e->setValue(QStringLiteral("unpaidBool"), Value::boolean(s.unpaid));
    // Expenses carry negative amounts but a positive tax: gross 119 at 19 % becomes expenseWith
    // -119, expenseWithout -100 and taxFeeGet 19. Any kind other than 1 takes the income branch.
    if (s.kind == 1) {
        e->setValue(QStringLiteral("taxFeeGet"), Value::float32(vat));
        e->setValue(QStringLiteral("expenseWith"), Value::float32(-s.gross));
        e->setValue(QStringLiteral("expenseWithout"), Value::float32(-net));
        e->setValue(QStringLiteral("finalAmount"), Value::float32(-s.gross));
        e->setValue(QStringLiteral("finalAmountWith"), Value::float32(-s.gross));
        e->setValue(QStringLiteral("finalAmountWithout"), Value::float32(-net));
    } else {
        e->setValue(QStringLiteral("taxFeePay"), Value::float32(vat));
        e->setValue(QStringLiteral("incomeWith"), Value::float32(s.gross));
        e->setValue(QStringLiteral("incomeWithout"), Value::float32(net));
        e->setValue(QStringLiteral("finalAmount"), Value::float32(s.gross));
        e->setValue(QStringLiteral("finalAmountWith"), Value::float32(s.gross));
        e->setValue(QStringLiteral("finalAmountWithout"), Value::float32(net));
    }
    // A paid entry gets no open keys at all, rather than keys holding zero. For an unpaid one they
    // have the same sign as the amounts above.
    if (s.unpaid) {
        const float sign = s.kind == 1 ? -1.0f : 1.0f;
        e->setValue(QStringLiteral("openWith"), Value::float32(sign * s.gross));
        e->setValue(QStringLiteral("openWithout"), Value::float32(sign * net));
    }
    return e;
}

inline RecordPtr tab(const QString& title, const RecordList& entries)
{
    auto t = Record::create(RecordType::Thelist);
    t->setValue(QStringLiteral("title"), Value::string(title));
    t->mutableRecords(QStringLiteral("items")) = entries;
    return t;
}

// A settings store in memory with the labels of the English label texts.
struct Settings {
    QHash<QString, Value> values;

    // The defaults go in through set(), which replaces an existing value, so a test can overwrite
    // any label or preference after construction.
    Settings()
    {
        const std::pair<const char*, const char*> labels[] = {
            {"locPage", "Page"}, {"locDate", "Date"}, {"locDescription", "Description"}, {"locAmount", "Amount"},
            {"locTaxNumber", "Tax number"}, {"locProceeds", "Proceeds"}, {"locExpenses", "Expenses"},
            {"locBalance", "Balance"}, {"locWithoutTaxes", "without VAT"}, {"locWithTaxes", "with VAT"},
            {"locOpenItems", "Open items"}, {"locNo", "No."}, {"locNumber", "Number"}, {"locReceipt", "Receipt"},
            {"locCategory", "Category"}, {"locAccount", "Account"}, {"loc(net)", "(net)"}, {"locRate", "Rate"},
            {"locTab", "Tab"}, {"locVATDeclaration", "VAT declaration"}, {"locCreatedOn", "created on"},
            {"locNotCreatedYet", "not created yet"}, {"locPayment", "Payment"}, {"locAddPayment", "Add. payment"},
            {"locReimbursement", "Reimbursement"}, {"locTaxable", "Taxable turnover"}, {"locExempt", "Exempt turnover"},
            {"locOutsideScope", "Outside scope"}, {"locOverview", "Overview"},
        };
        for (const auto& [k, v] : labels)
            set(k, Value::string(QString::fromUtf8(v)));
        set("prefsCompany", Value::string(QStringLiteral("Muster")));
        set("prefsTaxID", Value::string(QStringLiteral("123/456/78901")));
        set("prefsCurrency", Value::string(QStringLiteral("EUR")));
        set("prefsPrintCurrency", Value::boolean(true));
        set("prefs1Rate", Value::real(19));
        set("prefs2Rate", Value::real(7));
        set("prefs3Rate", Value::real(0));
    }
    void set(const char* key, const Value& v) { values.insert(QString::fromUtf8(key), v); }
    // An unknown key yields a default-constructed Value, not an error.
    Value get(const QString& key) const { return values.value(key); }
    std::function<Value(const QString&)> reader() const
    {
        // The function keeps a pointer to this object, so the Settings must outlive it and stay in
        // place. The lookup happens at each call, so values set later are seen too.
        return [this](const QString& k) { return get(k); };
    }
};

} // namespace vatfixtures

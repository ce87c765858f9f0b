#pragma once
// Typed views over the records of an entry (`Item`), a tab (`Thelist`) and a
// year: the program's own names for the values it reads and writes, so the
// arithmetic, the reports and the exports never spell a key of the file.
//
// Each key name of the file is written once, in the key structs below (with the
// file's spelling: "taxPerecent" is the rate); the class tables in
// recordclasses.cpp hold the same names with their defaults, and the model
// tests check that every accessor reads and writes the key the table holds.
// A view reads exactly as Record's shorthands do: an absent key reads as empty,
// 0, NO or no date. A view holds a reference; it must not outlive its record.
//
// The key structs are for places that handle a key generically (a sum over a
// list by key, a text field bound to a key); everything else uses the views.
#include "model/record.h"

#include <QString>

namespace selvano {

// The keys of an entry (`Item`) the program reads by name.
struct ItemKeys {
    static QString kind() { return QStringLiteral("kind"); }
    static QString title() { return QStringLiteral("title"); }
    static QString number() { return QStringLiteral("number"); }
    static QString group() { return QStringLiteral("group"); }
    static QString account() { return QStringLiteral("account"); }
    static QString accountNumber() { return QStringLiteral("accountNumber"); }
    static QString date() { return QStringLiteral("date"); }
    static QString comment() { return QStringLiteral("comment"); }
    static QString receipt() { return QStringLiteral("misc1"); }
    static QString taxBool() { return QStringLiteral("taxBool"); }
    static QString taxTag() { return QStringLiteral("taxTag"); }
    static QString taxRate() { return QStringLiteral("taxPerecent"); }
    static QString vatAmount() { return QStringLiteral("taxFee"); }
    static QString inputVat() { return QStringLiteral("taxFeeGet"); }
    static QString outputVat() { return QStringLiteral("taxFeePay"); }
    static QString grossIncome() { return QStringLiteral("incomeWith"); }
    static QString netIncome() { return QStringLiteral("incomeWithout"); }
    static QString grossExpense() { return QStringLiteral("expenseWith"); }
    static QString netExpense() { return QStringLiteral("expenseWithout"); }
    static QString amount() { return QStringLiteral("finalAmount"); }
    static QString gross() { return QStringLiteral("finalAmountWith"); }
    static QString net() { return QStringLiteral("finalAmountWithout"); }
    static QString unpaid() { return QStringLiteral("unpaidBool"); }
    static QString openGross() { return QStringLiteral("openWith"); }
    static QString openNet() { return QStringLiteral("openWithout"); }
    static QString customDatevData() { return QStringLiteral("customDatevData"); }
    static QString customDatevAccount() { return QStringLiteral("customDatevAccount"); }
    static QString customDatevKey() { return QStringLiteral("customDatevKey"); }
};

// The keys and the entry list of a tab (`Thelist`).
struct ThelistKeys {
    static QString title() { return QStringLiteral("title"); }
    static QString date() { return QStringLiteral("date"); }
    static QString filed() { return QStringLiteral("taxBool"); }
    static QString payment() { return QStringLiteral("payment"); }
    static QString additionalPayment() { return QStringLiteral("additionalPayment"); }
    static QString rePayment() { return QStringLiteral("rePayment"); }
    static QString balance() { return QStringLiteral("balance"); }
    static QString voranmeldungComment() { return QStringLiteral("voranmeldungComment"); }
    static QString entries() { return QStringLiteral("items"); }
};

// The keys and the tab list of a year.
struct YearKeys {
    static QString yearText() { return QStringLiteral("dateValue"); }
    static QString tabs() { return QStringLiteral("thelists"); }
};

// An entry, read. `kind` 1 is an expense, anything else an income; the signed
// amounts are positive for incomes and negative for expenses, the VAT amounts
// positive either way.
class ItemView {
public:
    explicit ItemView(const Record& entry) : m_record(&entry) {}
    const Record& record() const { return *m_record; }

    qint32 kind() const { return m_record->intValue(ItemKeys::kind()); }
    QString title() const { return m_record->text(ItemKeys::title()); }
    QString number() const { return m_record->text(ItemKeys::number()); }
    QString group() const { return m_record->text(ItemKeys::group()); }
    QString account() const { return m_record->text(ItemKeys::account()); }
    QString accountNumber() const { return m_record->text(ItemKeys::accountNumber()); }
    const Value& date() const { return m_record->value(ItemKeys::date()); }
    QString comment() const { return m_record->text(ItemKeys::comment()); }
    // The receipt number the user types (the file's first spare text).
    QString receipt() const { return m_record->text(ItemKeys::receipt()); }

    // Whether the entry is booked with VAT.
    bool hasVat() const { return m_record->flag(ItemKeys::taxBool()); }
    qint32 taxTag() const { return m_record->intValue(ItemKeys::taxTag()); }
    // The rate in percent the last calculation applied.
    float taxRate() const { return m_record->floatValue(ItemKeys::taxRate()); }
    float vatAmount() const { return m_record->floatValue(ItemKeys::vatAmount()); }
    float inputVat() const { return m_record->floatValue(ItemKeys::inputVat()); }
    float outputVat() const { return m_record->floatValue(ItemKeys::outputVat()); }
    float grossIncome() const { return m_record->floatValue(ItemKeys::grossIncome()); }
    float netIncome() const { return m_record->floatValue(ItemKeys::netIncome()); }
    float grossExpense() const { return m_record->floatValue(ItemKeys::grossExpense()); }
    float netExpense() const { return m_record->floatValue(ItemKeys::netExpense()); }
    float amount() const { return m_record->floatValue(ItemKeys::amount()); }
    float gross() const { return m_record->floatValue(ItemKeys::gross()); }
    float net() const { return m_record->floatValue(ItemKeys::net()); }

    // An open item, not yet paid.
    bool isUnpaid() const { return m_record->flag(ItemKeys::unpaid()); }
    float openGross() const { return m_record->floatValue(ItemKeys::openGross()); }
    float openNet() const { return m_record->floatValue(ItemKeys::openNet()); }

    bool hasCustomDatevData() const { return m_record->flag(ItemKeys::customDatevData()); }
    QString customDatevAccount() const { return m_record->text(ItemKeys::customDatevAccount()); }
    QString customDatevKey() const { return m_record->text(ItemKeys::customDatevKey()); }

private:
    const Record* m_record;
};

// A tab, read.
class ThelistView {
public:
    explicit ThelistView(const Record& tab) : m_record(&tab) {}
    const Record& record() const { return *m_record; }

    QString title() const { return m_record->text(ThelistKeys::title()); }
    // When the VAT declaration was booked.
    const Value& date() const { return m_record->value(ThelistKeys::date()); }
    // Whether the VAT pre-return of the tab has been filed.
    bool isFiled() const { return m_record->flag(ThelistKeys::filed()); }
    float payment() const { return m_record->floatValue(ThelistKeys::payment()); }
    float additionalPayment() const { return m_record->floatValue(ThelistKeys::additionalPayment()); }
    float rePayment() const { return m_record->floatValue(ThelistKeys::rePayment()); }
    float balance() const { return m_record->floatValue(ThelistKeys::balance()); }
    // The tab's entries; empty when the list is absent.
    const RecordList& entries() const { return m_record->records(ThelistKeys::entries()); }

private:
    const Record* m_record;
};

// A tab, read and written.
class ThelistEdit : public ThelistView {
public:
    explicit ThelistEdit(Record& tab) : ThelistView(tab), m_tab(&tab) {}

    void setDate(Value date) { m_tab->setValue(ThelistKeys::date(), std::move(date)); }
    void setFiled(bool filed) { m_tab->setValue(ThelistKeys::filed(), Value::boolean(filed)); }
    void setPayment(float v) { m_tab->setValue(ThelistKeys::payment(), Value::float32(v)); }
    void setAdditionalPayment(float v) { m_tab->setValue(ThelistKeys::additionalPayment(), Value::float32(v)); }
    void setRePayment(float v) { m_tab->setValue(ThelistKeys::rePayment(), Value::float32(v)); }
    void setBalance(float v) { m_tab->setValue(ThelistKeys::balance(), Value::float32(v)); }

private:
    Record* m_tab;
};

// A year, read.
class YearView {
public:
    explicit YearView(const Record& year) : m_record(&year) {}
    const Record& record() const { return *m_record; }

    // The year as the user names it ("2014").
    QString yearText() const { return m_record->text(YearKeys::yearText()); }
    // The year's tabs; empty when the list is absent.
    const RecordList& tabs() const { return m_record->records(YearKeys::tabs()); }

private:
    const Record* m_record;
};

} // namespace selvano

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
    // The entry list's icon.
    static QString image() { return QStringLiteral("image"); }
    // The gross amount as entered (text at creation, a number once code sets it).
    static QString enteredAmount() { return QStringLiteral("amount"); }
    static QString parentTab() { return QStringLiteral("parentTab"); }
    static QString parentYear() { return QStringLiteral("parentYear"); }
    static QString hasFile() { return QStringLiteral("fileBool"); }
    static QString fileTitle() { return QStringLiteral("fileTitle"); }
    // The attached file's absolute path.
    static QString filePath() { return QStringLiteral("filePath"); }
    // The uid of the GrandTotal invoice or line an imported entry came from.
    static QString grandTotalUid() { return QStringLiteral("misc3"); }
    // In an import's preview row: the source record of the hand-over file.
    static QString sourceRecord() { return QStringLiteral("misc6"); }
    // The identifier of an entry or template: whole seconds since 1970 as text.
    static QString uuid() { return QStringLiteral("UUID"); }
    // "isKassenbuch" once the entry was copied into a cash book; four or more characters count as set.
    static QString cashBookMark() { return QStringLiteral("misc9"); }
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
    static QString comment() { return QStringLiteral("comment"); }
    // The attached files (File records).
    static QString files() { return QStringLiteral("files"); }
    // The tab list's icon.
    static QString image() { return QStringLiteral("image"); }
};

// The keys and the tab list of a year.
struct YearKeys {
    static QString yearText() { return QStringLiteral("dateValue"); }
    static QString tabs() { return QStringLiteral("thelists"); }
    static QString comment() { return QStringLiteral("comment"); }
    // The attached files (File records).
    static QString files() { return QStringLiteral("files"); }
    // The year list's icon.
    static QString image() { return QStringLiteral("image"); }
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

    const Value& image() const { return m_record->value(ItemKeys::image()); }
    // The gross amount as entered, as a number (a text gives its leading decimal number).
    float enteredAmount() const { return m_record->floatValue(ItemKeys::enteredAmount()); }
    QString filePath() const { return m_record->text(ItemKeys::filePath()); }
    const Value& grandTotalUid() const { return m_record->value(ItemKeys::grandTotalUid()); }
    // The source record of an import's preview row; empty when the key holds none.
    const Dict& sourceRecord() const { return m_record->value(ItemKeys::sourceRecord()).toDict(); }
    QString uuid() const { return m_record->text(ItemKeys::uuid()); }
    QString cashBookMark() const { return m_record->text(ItemKeys::cashBookMark()); }

private:
    const Record* m_record;
};

// An entry, read and written. The setters store the kind the class table gives
// each key (an entered amount as a single-precision number).
class ItemEdit : public ItemView {
public:
    explicit ItemEdit(Record& entry) : ItemView(entry), m_entry(&entry) {}

    void setKind(qint32 v) { set(ItemKeys::kind(), Value::int32(v)); }
    void setTitle(const QString& v) { set(ItemKeys::title(), Value::string(v)); }
    void setNumber(const QString& v) { set(ItemKeys::number(), Value::string(v)); }
    void setGroup(const QString& v) { set(ItemKeys::group(), Value::string(v)); }
    void setAccount(const QString& v) { set(ItemKeys::account(), Value::string(v)); }
    void setAccountNumber(const QString& v) { set(ItemKeys::accountNumber(), Value::string(v)); }
    void setDate(Value date) { set(ItemKeys::date(), std::move(date)); }
    void setReceipt(const QString& v) { set(ItemKeys::receipt(), Value::string(v)); }
    void setHasVat(bool v) { set(ItemKeys::taxBool(), Value::boolean(v)); }
    void setTaxTag(qint32 v) { set(ItemKeys::taxTag(), Value::int32(v)); }
    void setTaxRate(float v) { set(ItemKeys::taxRate(), Value::float32(v)); }
    void setVatAmount(float v) { set(ItemKeys::vatAmount(), Value::float32(v)); }
    void setInputVat(float v) { set(ItemKeys::inputVat(), Value::float32(v)); }
    void setOutputVat(float v) { set(ItemKeys::outputVat(), Value::float32(v)); }
    void setGrossIncome(float v) { set(ItemKeys::grossIncome(), Value::float32(v)); }
    void setNetIncome(float v) { set(ItemKeys::netIncome(), Value::float32(v)); }
    void setGrossExpense(float v) { set(ItemKeys::grossExpense(), Value::float32(v)); }
    void setNetExpense(float v) { set(ItemKeys::netExpense(), Value::float32(v)); }
    void setAmount(float v) { set(ItemKeys::amount(), Value::float32(v)); }
    void setGross(float v) { set(ItemKeys::gross(), Value::float32(v)); }
    void setNet(float v) { set(ItemKeys::net(), Value::float32(v)); }
    void setOpenGross(float v) { set(ItemKeys::openGross(), Value::float32(v)); }
    void setOpenNet(float v) { set(ItemKeys::openNet(), Value::float32(v)); }
    void setImage(const QString& name) { set(ItemKeys::image(), Value::image(name)); }
    void setEnteredAmount(float v) { set(ItemKeys::enteredAmount(), Value::float32(v)); }
    void setHasFile(bool v) { set(ItemKeys::hasFile(), Value::boolean(v)); }
    void setFileTitle(const QString& v) { set(ItemKeys::fileTitle(), Value::string(v)); }
    void setFilePath(const QString& v) { set(ItemKeys::filePath(), Value::string(v)); }
    void setSourceRecord(Value v) { set(ItemKeys::sourceRecord(), std::move(v)); }

private:
    void set(const QString& key, Value v) { m_entry->setValue(key, std::move(v)); }
    Record* m_entry;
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
    QString comment() const { return m_record->text(ThelistKeys::comment()); }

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
    QString comment() const { return m_record->text(YearKeys::comment()); }

private:
    const Record* m_record;
};

// ---- Clients and their charts ----------------------------------------------
// The client (`Client`), an account of its chart (`Account`), a category
// (`Group`) and a file attached to a tab or a year (`File`).

// The key path of a record's value under `key` ("properties.title"), for a list
// column, a sort descriptor or a sum over a list.
inline QString propertyPath(const QString& key)
{
    return QStringLiteral("properties.") + key;
}

// The keys and lists of a client.
struct ClientKeys {
    static QString company() { return QStringLiteral("company"); }
    static QString taxNumber() { return QStringLiteral("taxNumber"); }
    static QString elsterNumber() { return QStringLiteral("elsterNumber"); }
    static QString currency() { return QStringLiteral("currency"); }
    static QString taxationKind() { return QStringLiteral("taxationKind"); }
    static QString datevConsultantNumber() { return QStringLiteral("datevConsultantNumber"); }
    static QString datevClientNumber() { return QStringLiteral("datevClientNumber"); }
    static QString years() { return QStringLiteral("theYears"); }
    static QString groups() { return QStringLiteral("groups"); }
    static QString accounts() { return QStringLiteral("accounts"); }
    // The entry templates.
    static QString templates() { return QStringLiteral("arrayOne"); }
};

// The keys of an account of the chart.
struct AccountKeys {
    static QString number() { return QStringLiteral("number"); }
    static QString title() { return QStringLiteral("title"); }
};

// The keys of a category.
struct GroupKeys {
    static QString title() { return QStringLiteral("title"); }
};

// The keys of an attached file.
struct FileKeys {
    static QString title() { return QStringLiteral("fileTitle"); }
    // The absolute path of the copy in the attachments folder.
    static QString path() { return QStringLiteral("filePath"); }
};

// A client, read.
class ClientView {
public:
    explicit ClientView(const Record& client) : m_record(&client) {}
    const Record& record() const { return *m_record; }

    QString company() const { return m_record->text(ClientKeys::company()); }
    QString taxNumber() const { return m_record->text(ClientKeys::taxNumber()); }
    QString elsterNumber() const { return m_record->text(ClientKeys::elsterNumber()); }
    QString currency() const { return m_record->text(ClientKeys::currency()); }
    qint32 taxationKind() const { return m_record->intValue(ClientKeys::taxationKind()); }
    QString datevConsultantNumber() const { return m_record->text(ClientKeys::datevConsultantNumber()); }
    QString datevClientNumber() const { return m_record->text(ClientKeys::datevClientNumber()); }
    // The client's lists; empty when absent.
    const RecordList& years() const { return m_record->records(ClientKeys::years()); }
    const RecordList& groups() const { return m_record->records(ClientKeys::groups()); }
    const RecordList& accounts() const { return m_record->records(ClientKeys::accounts()); }
    const RecordList& templates() const { return m_record->records(ClientKeys::templates()); }

private:
    const Record* m_record;
};

// An account of the chart, read.
class AccountView {
public:
    explicit AccountView(const Record& account) : m_record(&account) {}
    const Record& record() const { return *m_record; }

    QString number() const { return m_record->text(AccountKeys::number()); }
    QString title() const { return m_record->text(AccountKeys::title()); }

private:
    const Record* m_record;
};

// A category, read.
class GroupView {
public:
    explicit GroupView(const Record& group) : m_record(&group) {}
    const Record& record() const { return *m_record; }

    QString title() const { return m_record->text(GroupKeys::title()); }

private:
    const Record* m_record;
};

// An attached file, read.
class FileView {
public:
    explicit FileView(const Record& file) : m_record(&file) {}
    const Record& record() const { return *m_record; }

    QString title() const { return m_record->text(FileKeys::title()); }
    QString path() const { return m_record->text(FileKeys::path()); }

private:
    const Record* m_record;
};

// An attached file, read and written.
class FileEdit : public FileView {
public:
    explicit FileEdit(Record& file) : FileView(file), m_file(&file) {}

    void setTitle(const QString& v) { m_file->setValue(FileKeys::title(), Value::string(v)); }
    void setPath(const QString& v) { m_file->setValue(FileKeys::path(), Value::string(v)); }

private:
    Record* m_file;
};

} // namespace selvano

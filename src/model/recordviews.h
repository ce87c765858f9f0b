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
    // "isInventory" once an inventory item was made from the entry; four or more characters count as set.
    static QString inventoryMark() { return QStringLiteral("misc7"); }
    // "isAllowance" once an asset was made from the entry; four or more characters count as set.
    static QString depreciationMark() { return QStringLiteral("misc8"); }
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
    QString inventoryMark() const { return m_record->text(ItemKeys::inventoryMark()); }
    QString depreciationMark() const { return m_record->text(ItemKeys::depreciationMark()); }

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

// An account of the chart, read and written.
class AccountEdit : public AccountView {
public:
    explicit AccountEdit(Record& account) : AccountView(account), m_account(&account) {}

    void setNumber(const QString& v) { m_account->setValue(AccountKeys::number(), Value::string(v)); }
    void setTitle(const QString& v) { m_account->setValue(AccountKeys::title(), Value::string(v)); }

private:
    Record* m_account;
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

// ---- The ledgers: cash books and their lines, assets, inventory items --------------------

// The keys and the line list of a cash book (`Cashbook`).
struct CashbookKeys {
    static QString title() { return QStringLiteral("title"); }
    static QString balance() { return QStringLiteral("kassenbestand"); }
    static QString lines() { return QStringLiteral("items"); }
    // The client's list of cash books.
    static QString clientList() { return QStringLiteral("cashbooks"); }
};

// A cash book, read.
class CashbookView {
public:
    explicit CashbookView(const Record& book) : m_record(&book) {}
    const Record& record() const { return *m_record; }

    // The year the book is for, as its title ("2014").
    QString title() const { return m_record->text(CashbookKeys::title()); }
    // The cash in hand after the last line.
    float balance() const { return m_record->floatValue(CashbookKeys::balance()); }
    // The lines in the order they were added; empty when the list is absent.
    const RecordList& lines() const { return m_record->records(CashbookKeys::lines()); }

private:
    const Record* m_record;
};

// A cash book, read and written.
class CashbookEdit : public CashbookView {
public:
    explicit CashbookEdit(Record& book) : CashbookView(book), m_book(&book) {}

    void setTitle(const QString& title) { m_book->setValue(CashbookKeys::title(), Value::string(title)); }
    void setBalance(float v) { m_book->setValue(CashbookKeys::balance(), Value::float32(v)); }
    RecordList& mutableLines() { return m_book->mutableRecords(CashbookKeys::lines()); }

private:
    Record* m_book;
};

// The keys of a cash-book line (`CashBookItem`).
struct CashBookItemKeys {
    static QString image() { return QStringLiteral("image"); }
    static QString receipt() { return QStringLiteral("sumEinnahme"); }
    static QString payment() { return QStringLiteral("sumAusgabe"); }
    static QString taxRate() { return QStringLiteral("taxRate"); }
    static QString taxAmount() { return QStringLiteral("taxAmount"); }
    static QString balance() { return QStringLiteral("kassenbestand"); }
    static QString number() { return QStringLiteral("nummer"); }
    static QString transaction() { return QStringLiteral("vorfall"); }
    static QString account() { return QStringLiteral("konto"); }
    static QString voucher() { return QStringLiteral("beleg"); }
    static QString date() { return QStringLiteral("date"); }
};

// A cash-book line, read. A line takes in (`receipt`) or pays out (`payment`)
// and keeps the book's balance right after it.
class CashBookItemView {
public:
    explicit CashBookItemView(const Record& line) : m_record(&line) {}
    const Record& record() const { return *m_record; }

    float receipt() const { return m_record->floatValue(CashBookItemKeys::receipt()); }
    float payment() const { return m_record->floatValue(CashBookItemKeys::payment()); }
    float taxRate() const { return m_record->floatValue(CashBookItemKeys::taxRate()); }
    float taxAmount() const { return m_record->floatValue(CashBookItemKeys::taxAmount()); }
    float balance() const { return m_record->floatValue(CashBookItemKeys::balance()); }
    // The running number, as stored (a number; read as the caller needs it).
    const Value& number() const { return m_record->value(CashBookItemKeys::number()); }
    QString transaction() const { return m_record->text(CashBookItemKeys::transaction()); }
    // The account number the line is booked on.
    QString account() const { return m_record->text(CashBookItemKeys::account()); }
    // The receipt number.
    QString voucher() const { return m_record->text(CashBookItemKeys::voucher()); }
    const Value& date() const { return m_record->value(CashBookItemKeys::date()); }

private:
    const Record* m_record;
};

// A cash-book line, read and written.
class CashBookItemEdit : public CashBookItemView {
public:
    explicit CashBookItemEdit(Record& line) : CashBookItemView(line), m_line(&line) {}

    void setImage(const QString& name) { m_line->setValue(CashBookItemKeys::image(), Value::image(name)); }
    void setReceipt(float v) { m_line->setValue(CashBookItemKeys::receipt(), Value::float32(v)); }
    void setPayment(float v) { m_line->setValue(CashBookItemKeys::payment(), Value::float32(v)); }
    // The rate and VAT as an entry holds them, copied as they are.
    void setTaxRate(Value v) { m_line->setValue(CashBookItemKeys::taxRate(), std::move(v)); }
    void setTaxAmount(Value v) { m_line->setValue(CashBookItemKeys::taxAmount(), std::move(v)); }
    void setBalance(float v) { m_line->setValue(CashBookItemKeys::balance(), Value::float32(v)); }
    void setNumber(qint32 v) { m_line->setValue(CashBookItemKeys::number(), Value::int32(v)); }
    void setTransaction(const QString& v) { m_line->setValue(CashBookItemKeys::transaction(), Value::string(v)); }
    void setAccount(const QString& v) { m_line->setValue(CashBookItemKeys::account(), Value::string(v)); }
    void setVoucher(const QString& v) { m_line->setValue(CashBookItemKeys::voucher(), Value::string(v)); }
    void setDate(Value date) { m_line->setValue(CashBookItemKeys::date(), std::move(date)); }

private:
    Record* m_line;
};

// The keys of an asset of the depreciation ledger (`Allowance`).
struct AllowanceKeys {
    static QString title() { return QStringLiteral("titel"); }
    static QString comment() { return QStringLiteral("comment"); }
    static QString acquired() { return QStringLiteral("dateCreated"); }
    static QString endDate() { return QStringLiteral("endDate"); }
    static QString netCost() { return QStringLiteral("sumComplete"); }
    static QString perYear() { return QStringLiteral("sumPerYear"); }
    static QString taxAmount() { return QStringLiteral("taxAmount"); }
    static QString lifeTitle() { return QStringLiteral("duePeriod"); }
    static QString firstYear() { return QStringLiteral("creationYear"); }
    static QString lastYear() { return QStringLiteral("dueYear"); }
    // The client's list of assets.
    static QString clientList() { return QStringLiteral("allowances"); }
};

// An asset, read.
class AllowanceView {
public:
    explicit AllowanceView(const Record& asset) : m_record(&asset) {}
    const Record& record() const { return *m_record; }

    QString title() const { return m_record->text(AllowanceKeys::title()); }
    QString comment() const { return m_record->text(AllowanceKeys::comment()); }
    // The acquisition date.
    const Value& acquired() const { return m_record->value(AllowanceKeys::acquired()); }
    // The last day of the useful life.
    const Value& endDate() const { return m_record->value(AllowanceKeys::endDate()); }
    float netCost() const { return m_record->floatValue(AllowanceKeys::netCost()); }
    float perYear() const { return m_record->floatValue(AllowanceKeys::perYear()); }
    float taxAmount() const { return m_record->floatValue(AllowanceKeys::taxAmount()); }
    // The useful life as the list names it ("5 years"), the year of acquisition
    // and the last year, as displayed (a file may hold other values than texts).
    QString lifeTitle() const { return m_record->value(AllowanceKeys::lifeTitle()).displayText(); }
    QString firstYear() const { return m_record->value(AllowanceKeys::firstYear()).displayText(); }
    QString lastYear() const { return m_record->value(AllowanceKeys::lastYear()).displayText(); }

private:
    const Record* m_record;
};

// An asset, read and written.
class AllowanceEdit : public AllowanceView {
public:
    explicit AllowanceEdit(Record& asset) : AllowanceView(asset), m_asset(&asset) {}

    void setTitle(const QString& v) { m_asset->setValue(AllowanceKeys::title(), Value::string(v)); }
    void setComment(const QString& v) { m_asset->setValue(AllowanceKeys::comment(), Value::string(v)); }
    void setAcquired(Value date) { m_asset->setValue(AllowanceKeys::acquired(), std::move(date)); }
    void setEndDate(Value date) { m_asset->setValue(AllowanceKeys::endDate(), std::move(date)); }
    void setNetCost(float v) { m_asset->setValue(AllowanceKeys::netCost(), Value::float32(v)); }
    void setPerYear(float v) { m_asset->setValue(AllowanceKeys::perYear(), Value::float32(v)); }
    void setTaxAmount(float v) { m_asset->setValue(AllowanceKeys::taxAmount(), Value::float32(v)); }
    void setLifeTitle(const QString& v) { m_asset->setValue(AllowanceKeys::lifeTitle(), Value::string(v)); }
    void setFirstYear(const QString& v) { m_asset->setValue(AllowanceKeys::firstYear(), Value::string(v)); }
    void setLastYear(const QString& v) { m_asset->setValue(AllowanceKeys::lastYear(), Value::string(v)); }

private:
    Record* m_asset;
};

// The keys of an inventory item (`InventoryItem`).
struct InventoryItemKeys {
    static QString gross() { return QStringLiteral("brutto"); }
    static QString net() { return QStringLiteral("netto"); }
    static QString title() { return QStringLiteral("title"); }
    static QString date() { return QStringLiteral("date"); }
    static QString category() { return QStringLiteral("category"); }
    static QString comment() { return QStringLiteral("comment"); }
    // The client's list of items.
    static QString clientList() { return QStringLiteral("inventorys"); }
};

// An inventory item, read.
class InventoryItemView {
public:
    explicit InventoryItemView(const Record& item) : m_record(&item) {}
    const Record& record() const { return *m_record; }

    float gross() const { return m_record->floatValue(InventoryItemKeys::gross()); }
    float net() const { return m_record->floatValue(InventoryItemKeys::net()); }
    QString title() const { return m_record->text(InventoryItemKeys::title()); }
    // The purchase date, with its time of day.
    const Value& date() const { return m_record->value(InventoryItemKeys::date()); }
    QString category() const { return m_record->text(InventoryItemKeys::category()); }
    QString comment() const { return m_record->text(InventoryItemKeys::comment()); }

private:
    const Record* m_record;
};

// An inventory item, read and written.
class InventoryItemEdit : public InventoryItemView {
public:
    explicit InventoryItemEdit(Record& item) : InventoryItemView(item), m_item(&item) {}

    void setGross(float v) { m_item->setValue(InventoryItemKeys::gross(), Value::float32(v)); }
    void setNet(float v) { m_item->setValue(InventoryItemKeys::net(), Value::float32(v)); }
    void setTitle(const QString& v) { m_item->setValue(InventoryItemKeys::title(), Value::string(v)); }
    void setDate(Value date) { m_item->setValue(InventoryItemKeys::date(), std::move(date)); }

private:
    Record* m_item;
};

} // namespace selvano

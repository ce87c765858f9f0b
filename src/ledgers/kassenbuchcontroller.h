#pragma once
// The cash books of the current client: the cash-book window and its three
// sheets (copying the entry shown in the entry window into the selected cash
// book, a cash deposit, a new cash book with a carry-over). Two features are
// classes of their own, made here and given only the lists and services they use:
//
//   ledgers/cashbooklines.h  CashBookLines   the books' lines and balance, deleting books and lines
//   ledgers/cashbookoutput.h CashBookOutput  the printout and the CSV file
//
// Callers reach a feature's operations through its accessor:
// kassenbuch->lines().deleteCashBookItem().
//
// One object for the whole run, made by the composition root. It reaches the
// data through the shared list controllers (cash books, their lines, the
// entries and years). Its three sheets (copy, deposit, new cash book) are kept
// here as state; the Qt windows (ledgers/cashbookwindow.h) draw it and hand the
// user's doings back, so every command runs headless in tests. The values the
// sheets edit live in the settings under the keys below, as the sheets of the
// program always kept them.
//
// A copied expense never takes the balance of a cash book below zero; a
// negative deposit or a deleted receipt may, and while the balance stays below
// zero every expense is refused. A command that needs a selection beeps
// without one.
#include "ledgers/cashbooklines.h"
#include "ledgers/cashbookoutput.h"
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/settingkey.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace selvano {

class KassenbuchController : public QObject {
    Q_OBJECT
public:
    KassenbuchController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~KassenbuchController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // The features.
    CashBookLines& lines() const { return *m_lines; }
    CashBookOutput& output() const { return *m_output; }

    // The fields of the entry window the copy sheet starts from: the entry's
    // title, its receipt number and the account-number text. Without them the
    // selected entry's `title`, `misc1` and `accountNumber` serve.
    struct EntryWindowFields {
        std::function<QString()> title;
        std::function<QString()> voucher;
        std::function<QString()> account;
    };
    void setEntryWindowFields(EntryWindowFields fields) { m_entryFields = std::move(fields); }
    // The locale amounts are typed in (the sheets) and written in (the balance,
    // the CSV file); the user's by default. The features take it too.
    void setLocale(const QLocale& locale);
    QLocale locale() const { return m_locale; }

    // ---- Commands ---------------------------------------------------------------------
    // The cash-book window: centred and in front (kassenbuchWindowRaised()).
    void openKassenbuch();

    // Copying the entry selected in the current tab into the selected cash book:
    // refuses without cash book, asks before a second copy, checks the balance
    // and opens the copy sheet on the entry window.
    void openAddCashBookItem();
    // The balance check and the opening of the copy sheet; false when refused.
    bool checkPossibillity();
    // Confirms the copy sheet: checks the balance again, marks the entry and
    // adds the line. False (sheet closed, nothing changed) when refused.
    bool addCashBookItem();
    void cancelItemSheet();

    // A cash deposit into the selected cash book.
    void openBareinzahlung();
    // Books the deposit as typed: an empty amount as 0, a negative one as cash
    // taken out. False (sheet stays open) only when the text is no amount.
    bool addBareinzahlung();
    void cancelBareinzahlung();

    // A new cash book, for a year chosen in the sheet, with an optional carry-over.
    void addCashBook();
    // Makes it; false (sheet stays open) without a year or with a refused carry-over.
    bool closeAddCashBook();
    void cancelAddCashBook();

    // ---- What the windows show ---------------------------------------------------------
    enum class Sheet { None, CopyItem, Deposit, NewCashBook };
    Sheet openSheet() const { return m_sheet; }
    // The years of the current client for the year pop-up of the new-cash-book sheet.
    QStringList yearTitles() const;
    QString chosenYear() const { return m_chosenYear; }
    void chooseYear(const QString& title);

    // The settings the sheets edit (settingkeys::cashBookCopyTitle and the
    // other cash-book keys), as the fields left them.
    Value sheetValue(const ValueSetting& key) const;
    void setSheetValue(const ValueSetting& key, const Value& value);

signals:
    void kassenbuchWindowRaised();
    // A sheet opened or closed (openSheet()), or the chosen year changed.
    void sheetChanged();

private:
    void showError(const char* message);
    RecordPtr selectedEntry() const;
    void setSheet(Sheet sheet);
    std::optional<float> typedAmount(const ValueSetting& key) const;
    // The deposit amount of the sheet: signed, 0 when nothing was typed.
    std::optional<float> depositAmount() const;

    Services m_s;
    SharedControllers m_ctl;
    EntryWindowFields m_entryFields;
    QLocale m_locale;
    // Children of this object, made in the constructor.
    CashBookLines* m_lines = nullptr;
    CashBookOutput* m_output = nullptr;
    Sheet m_sheet = Sheet::None;
    QString m_chosenYear;
    // The entry and cash book the open copy sheet is for.
    std::weak_ptr<Record> m_copyEntry;
    std::weak_ptr<Record> m_copyCashBook;
    QString m_copyAccount;
};

} // namespace selvano

#pragma once
// The cash books of the current client: copying the entry shown in the entry
// window into the selected cash book, cash deposits, new cash books with a
// carry-over, deleting cash books and lines, the printout and the CSV file.
//
// One object for the whole run, made by the composition root. It reaches the
// data through the shared list controllers (cash books, their lines, the
// entries and years). Its three sheets (copy, deposit, new cash book) are kept
// here as state; the Qt windows (ledgers/cashbookwindow.h) draw it and hand the
// user's doings back, so every command runs headless in tests. The values the
// sheets edit live in the settings under the keys below, as the sheets of the
// program always kept them.
//
// The balance of a cash book never goes below zero through a copied expense or
// a deleted receipt; a command that needs a selection beeps without one.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/settingkey.h"

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace selvano {

class PrintPanel;


class KassenbuchController : public QObject {
    Q_OBJECT
public:
    KassenbuchController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~KassenbuchController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // The fields of the entry window the copy sheet starts from: the entry's
    // title, its receipt number and the account-number text. Without them the
    // selected entry's `title`, `misc1` and `accountNumber` serve.
    struct EntryWindowFields {
        std::function<QString()> title;
        std::function<QString()> voucher;
        std::function<QString()> account;
    };
    void setEntryWindowFields(EntryWindowFields fields) { m_entryFields = std::move(fields); }
    // The letterhead at the top of the printout (the tab report's); its markup takes effect.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The locale amounts are typed in (the sheets) and written in (the CSV file); the user's by default.
    void setLocale(const QLocale& locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }

    // Start-up: the lines list is sorted by number.
    void awakeFromNib();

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
    // Books the deposit; false (sheet stays open) when the amount is refused.
    bool addBareinzahlung();
    void cancelBareinzahlung();

    // A new cash book, for a year chosen in the sheet, with an optional carry-over.
    void addCashBook();
    // Makes it; false (sheet stays open) without a year or with a refused carry-over.
    bool closeAddCashBook();
    void cancelAddCashBook();

    // The deletes, after their questions.
    void deleteCashBook();
    void deleteCashBookItem();

    // The printout of the selected cash book through the print panel.
    void printKassenbuch();
    // The CSV file of the selected cash book's lines.
    void exportKassenbuch();

    // ---- What the windows show ---------------------------------------------------------
    enum class Sheet { None, CopyItem, Deposit, NewCashBook };
    Sheet openSheet() const { return m_sheet; }
    // The years of the current client for the year pop-up of the new-cash-book sheet.
    QStringList yearTitles() const;
    QString chosenYear() const { return m_chosenYear; }
    void chooseYear(const QString& title);
    // The selected cash book's balance as the window shows it (empty without one).
    QString balanceText() const;

    // The settings the sheets edit (settingkeys::cashBookCopyTitle and the
    // other cash-book keys), as the fields left them.
    Value sheetValue(const ValueSetting& key) const;
    void setSheetValue(const ValueSetting& key, const Value& value);

    // The cash-line colour rule, for the lines list.
    static QColor lineColor(const Record& line);

signals:
    void kassenbuchWindowRaised();
    // A sheet opened or closed (openSheet()), or the chosen year changed.
    void sheetChanged();

private:
    QString loc(const char* key) const;
    void showError(const char* message);
    RecordPtr selectedCashBook() const;
    RecordPtr selectedEntry() const;
    bool cashBookIsPresent(const RecordPtr& cashBook) const;
    // Adds the line to the cash book (through the lines list when the book is shown there).
    void addLine(const RecordPtr& cashBook, const RecordPtr& line);
    void setBalance(const RecordPtr& cashBook, float balance);
    void setSheet(Sheet sheet);
    std::optional<float> typedAmount(const ValueSetting& key) const;

    Services m_s;
    SharedControllers m_ctl;
    EntryWindowFields m_entryFields;
    std::function<QString()> m_letterhead;
    PrintPanel* m_printPanel = nullptr;
    QLocale m_locale;
    Sheet m_sheet = Sheet::None;
    QString m_chosenYear;
    // The entry and cash book the open copy sheet is for.
    std::weak_ptr<Record> m_copyEntry;
    std::weak_ptr<Record> m_copyCashBook;
    QString m_copyAccount;
};

} // namespace selvano

#pragma once
// The MoneyMoney import: the account transactions of a MoneyMoney hand-over
// file become expenses and incomes of the selected tab, after a preview in
// which the date, account and category are chosen for all rows at once.
//
// Reached from File > Import > "Import MoneyMoney Transactions…", whose open
// panel stores the chosen file under "importFilePath" and calls
// sendMoneyMoneyNotification. Without a selected tab the command is refused
// before a file is read, and so is it while another import's sheet is open. The whole file is read and checked first: a file or
// transaction with a fault is named in one "Error!" alert and no sheet opens.
// The previews carry the booking date from the start; choosing the value date
// is refused (naming the transaction) when a transaction has none, and the
// date control goes back to the booking date. Import looks the chosen account
// up in the chart (a title the chart lacks refuses Import and the sheet stays),
// computes the amounts with the configured VAT rates and adds every row to the
// tab at once. There is no duplicate check: a file imported twice is there twice.
#include "model/listcontroller.h"

#include <QObject>
#include <QString>

namespace selvano {

class ImportController;

class MoneyMoneyImport : public QObject {
    Q_OBJECT
public:
    explicit MoneyMoneyImport(ImportController& core, QObject* parent = nullptr);
    ~MoneyMoneyImport() override;

    // The sheet's name for ImportController::openSheet().
    static const QString kSheet;

    // File menu: refused without a tab; an open panel for property lists, the
    // chosen path under "importFilePath", then sendMoneyMoneyNotification.
    void importMoneyMoneyFile();
    // A new empty preview, then showTheMoneyMoneyImport.
    void sendMoneyMoneyNotification();
    // Resets the three choices, reads the file under "importFilePath", builds
    // the previews and opens the sheet. False (no sheet) when refused.
    bool showTheMoneyMoneyImport();
    // Appends one preview entry per checked transaction.
    void generateMoneyMoneyDicsWithArray(const Array& transactions);

    // The sheet's controls, after they wrote their setting.
    void applyMMDateAll();
    void applyMMAcountAll();
    void applyMMCategoryAll();
    // Import: account step, amount step, every row into the tab, the sheet ends.
    // False when refused (the sheet stays open).
    bool doTheMoneyMoneyImport();
    void cancelTheMoneyMoneyImport();
    void didEndSheet();
    // The account step: false (nothing changed, the user told) when an account
    // text of two or more characters names no account of a non-empty chart.
    bool getAccountNumberForMMImport();
    // The amount and VAT step with the configured rates.
    void doTheMathForMMImport();
    // How to send transactions from MoneyMoney.
    void moneyMoneyHint();

    // The preview list and the controller that presents it (in file order).
    const RecordListPtr& moneyMoneyArray() const { return m_array; }
    void setMoneyMoneyArray(const RecordListPtr& array);
    ArrayController* moneyMoneyAccountController() const { return m_controller; }
    ImportController& core() const { return m_core; }
    // The date choice the rows carry: 1 the value date, 0 the booking date.
    int appliedDateTag() const { return m_appliedDateTag; }

signals:
    // A choice was set back or reset: the sheet's controls read the settings again.
    void choicesChanged();
    // The rows changed in place (date, account, category).
    void previewChanged();

private:
    QString loc(const char* key) const;
    // Another import's sheet is open: says so; true.
    bool refusedWhileAnotherSheetIsOpen();

    ImportController& m_core;
    RecordListPtr m_array;
    ArrayController* m_controller;
    int m_appliedDateTag = 0;
};

} // namespace selvano

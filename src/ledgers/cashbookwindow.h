#pragma once
// The cash-book window, its three sheets and the entry window's cash-book
// button: thin views over KassenbuchController and its features. The window lists
// the client's cash books and the selected book's lines (coloured by the cash-line rule);
// the sheets show while the controller says so and write what the user types
// into the settings the controller reads. Children carry the names the tests
// look them up by ("cashBooksTable", "linesTable", "depositAmountField", ...).
#include "ledgers/kassenbuchcontroller.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace selvano {

// A sheet of the cash book: a form over settings, Cancel and a confirming button.
// Escape and the close box cancel.
class CashBookSheet : public QDialog {
    Q_OBJECT
public:
    CashBookSheet(KassenbuchController* controller, KassenbuchController::Sheet sheet, QWidget* window);

    // Shows or hides the sheet as the controller's state says; fills the fields when it opens.
    void sync();

protected:
    void reject() override; // Escape and the close box

private:
    QString loc(const char* key) const;
    QLineEdit* textField(const char* name, const ValueSetting& settingKey);
    void confirm();

    KassenbuchController* m_c;
    KassenbuchController::Sheet m_sheet;
    QFormLayout* m_form = nullptr;
    QList<std::pair<QLineEdit*, ValueSetting>> m_fields; // field and its setting
    QComboBox* m_years = nullptr;
    QCheckBox* m_carryOver = nullptr;
};

class CashBookWindow : public QWidget {
    Q_OBJECT
public:
    // The copy sheet opens on `entryWindow` (the entry window), the other two on this window.
    CashBookWindow(KassenbuchController* controller, QWidget* entryWindow, QWidget* parent = nullptr);

    CashBookSheet* sheet(KassenbuchController::Sheet which) const;
    // Centred and in front (what the controller's kassenbuchWindowRaised does).
    void bringToFront();
    // Each sheet shown or hidden as the controller says (what its sheetChanged does).
    void syncSheets();

private:
    QString loc(const char* key) const;
    void syncBalance();

    KassenbuchController* m_c;
    QTableView* m_books = nullptr;
    QTableView* m_lines = nullptr;
    QLabel* m_balance = nullptr;
    CashBookSheet* m_copySheet = nullptr;
    CashBookSheet* m_depositSheet = nullptr;
    CashBookSheet* m_newSheet = nullptr;
};

// The entry window's button that copies the entry into the cash book; enabled
// while the setting "allowCashBook" is YES.
QPushButton* makeCashBookButton(KassenbuchController* controller, QWidget* parent);

} // namespace selvano

#pragma once
// The entry window: a thin view over AddController. The
// entry window draws the controller's entry-window state (amount field, sign,
// buttons, drawers) and the selected entry's keys, and hands everything the
// user does back to the controller; it keeps no state of its own. Children
// carry the names the code and the tests look them up by ("sumField",
// "algebraicField", "newButton", ...).
#include "editing/addcontroller.h"

#include <QColor>
#include <QWidget>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace selvano {

class DateField;

class ItemWindow : public QWidget {
    Q_OBJECT
public:
    explicit ItemWindow(AddController* controller, QWidget* parent = nullptr);

    // The colour a field's tint is drawn in.
    static QColor colorOf(AddController::Tint tint);

    // Puts a side ledger's button (cash book, depreciation, inventory) into the
    // window's button row; the window takes it over.
    void addLedgerButton(QPushButton* button);

    // ---- entry attachment ----
    // Puts the receipt's area (editing/attachmentviews.h) below the entry's fields.
    void addAttachmentView(QWidget* view);
    // ---- end entry attachment ----

    // Shows the window centred over the main window, in front, with the entry and the
    // editor's state (what it does when the editor raises it).
    void bringToFront();

signals:
    // A popover button was clicked: the tag of the view the shared popover is
    // to show (1 date, 2 calculator, 3 accounts, 4 categories, 5 templates, 6 settings)
    // and the button it opens at.
    void popoverRequested(int tag, QWidget* anchor);
    // The window went away (OK, cancel, its close box); the keyboard goes back to the main window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncWindowState();
    void syncEntry();
    void applyEditability(); // read-only for a balancing entry; rate buttons only with VAT
    void showTaxTag(int tag); // checks the entry's choice of rate, none for tag 0
    QString loc(const char* key) const;
    QLineEdit* bindText(const char* name, const QString& entryKey);
    QPushButton* button(const char* name, const char* label);
    QToolButton* popoverButton(const char* name, const char* toolTip, int tag); // templates and account lookup
    void setEntryDate(const QDate& date);
    // Tab runs through the fields and then the buttons as the window shows them, top to bottom and left to right.
    void updateTabOrder();
    // Return in the one-line field: its own action (on editingFinished) first, then OK.
    void pressOkOnReturn(QLineEdit* field);

    AddController* m_c;
    QLabel* m_sign = nullptr;
    QLineEdit* m_sum = nullptr;
    QLineEdit* m_account = nullptr;
    QComboBox* m_accountPopUp = nullptr; // templates and account lookup
    QProgressBar* m_indicator = nullptr;
    DateField* m_date = nullptr; // typed dates: platform/datefield.h
    QComboBox* m_group = nullptr;
    QPushButton* m_expense = nullptr;
    QPushButton* m_income = nullptr;
    QCheckBox* m_tax = nullptr;
    QButtonGroup* m_taxTags = nullptr;
    QCheckBox* m_unpaid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_templateButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_previousButton = nullptr;
    QLabel* m_helpDrawer = nullptr;
    QScrollArea* m_helpScroll = nullptr; // holds the help drawer's text
    QCalendarWidget* m_dateDrawer = nullptr;
    QList<std::pair<QLineEdit*, QString>> m_textFields; // field and entry key
    QHBoxLayout* m_ledgerButtons = nullptr;
    QVBoxLayout* m_attachmentArea = nullptr; // entry attachment
    QLineEdit* m_returnIn = nullptr; // the field Return was pressed in, until its editing has ended
};

} // namespace selvano

/*
 * Drives the cash-book window and its sheets through their widgets and checks what reaches the
 * records, the alerts and the panels. Each test fills the shared world first, builds the window on
 * its controller and then finds buttons, fields and tables by object name, so those names are part
 * of what is tested. A click runs through the controller into the shared lists, and the test reads
 * the result there or in the table models and labels. Answers to alerts and panels have to be
 * queued before the click that asks for them.
 */
#include "ledgers/cashbookwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QKeyEvent>
#include <QTest>

#include "cashbookfixture.h"

using namespace selvano;
using namespace cashbookfixture;

namespace {

using Sheet = KassenbuchController::Sheet;

// Types into a field as the user does: the text changes and the edit is reported.
void type(QLineEdit* field, const QString& text)
{
    ASSERT_TRUE(field);
    field->setText(text);
    // setText emits textChanged but not textEdited, so code that listens for edits by the user
    // would miss the new text. It also skips any validator, unlike real key strokes.
    emit field->textEdited(text);
}

void pressEscape(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered straight to the widget, so the test does not depend on keyboard focus or an active
    // window.
    QApplication::sendEvent(w, &press);
}

template <typename T>
T* child(const QObject* parent, const char* name)
{
    // Searches the children at any depth and returns null unless both the name and the type match.
    return parent->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

TEST(CashBookWindow, LinesAreColouredAndTheBalanceShows)
{
    CashBookWorld w(german());
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 1234.5f);
    w.addLine(1, 0.0f, 10.0f);
    w.addLine(2, 5.0f, 0.0f);
    w.addLine(3, 0.0f, 0.0f);
    QWidget entryWindow;
    CashBookWindow window(w.controller.get(), &entryWindow);

    auto* lines = child<QTableView>(&window, "linesTable");
    ASSERT_TRUE(lines);
    const QAbstractItemModel* model = lines->model();
    ASSERT_EQ(model->rowCount(), 3);
    // The colour follows the line's amounts: a payment is red, a receipt green, and a line with
    // neither stays black. It is checked in columns 0 and 3 because it applies beyond the amount
    // columns.
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), cashbook::lineColor(cashbook::LineTint::Red));
    EXPECT_EQ(model->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), cashbook::lineColor(cashbook::LineTint::Green));
    EXPECT_EQ(model->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // Zero amounts stay empty; amounts in the user's locale.
    EXPECT_EQ(model->index(0, 5).data().toString(), QString());
    EXPECT_EQ(model->index(0, 6).data().toString(), QStringLiteral("10,00"));
    EXPECT_EQ(child<QLabel>(&window, "kassenbestandField")->text(), QStringLiteral("Cash Balance: 1.234,50"));
    EXPECT_EQ(child<QTableView>(&window, "cashBooksTable")->model()->rowCount(), 1);
}

TEST(CashBookWindow, TheDepositSheetBooksWhatIsTypedAndEscapeCancels)
{
    CashBookWorld w(german());
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 10.0f);
    QWidget entryWindow;
    CashBookWindow window(w.controller.get(), &entryWindow);
    window.show();

    child<QPushButton>(&window, "depositButton")->click();
    // The window keeps one sheet per kind and shows it again later, so this pointer also serves
    // the second opening below.
    CashBookSheet* sheet = window.sheet(Sheet::Deposit);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), &window);
    type(child<QLineEdit>(sheet, "depositTextField"), QStringLiteral("Einlage"));
    type(child<QLineEdit>(sheet, "depositAmountField"), QStringLiteral("12,50"));
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    // 10 + 12.5 = 22.5.
    EXPECT_FLOAT_EQ(w.balance(book), 22.5f);
    ASSERT_EQ(w.lines().size(), 1);
    EXPECT_EQ(w.lines().first()->text(k("vorfall")), QStringLiteral("Einlage"));

    // Opened again: the amount starts empty; Escape closes and books nothing.
    child<QPushButton>(&window, "depositButton")->click();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(child<QLineEdit>(sheet, "depositAmountField")->text(), QString());
    pressEscape(sheet);
    EXPECT_FALSE(sheet->isVisible());
    // Closing by Escape must also reset the controller's state, not just hide the widget.
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_EQ(w.lines().size(), 1);
}

TEST(CashBookWindow, ADepositTypedWithAMinusTakesCashOut)
{
    CashBookWorld w(german());
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 10.0f);
    QWidget entryWindow;
    CashBookWindow window(w.controller.get(), &entryWindow);
    window.show();

    child<QPushButton>(&window, "depositButton")->click();
    CashBookSheet* sheet = window.sheet(Sheet::Deposit);
    ASSERT_TRUE(sheet->isVisible());
    QTest::keyClicks(child<QLineEdit>(sheet, "depositTextField"), QStringLiteral("Zur Bank"));
    auto* amount = child<QLineEdit>(sheet, "depositAmountField");
    // Real key strokes pass through the field's input checks, which type() would skip. This proves
    // that the minus sign can be entered at all.
    QTest::keyClicks(amount, QStringLiteral("-20,50"));
    EXPECT_EQ(amount->text(), QStringLiteral("-20,50"));
    // Return in the amount field confirms the sheet just as the button does.
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(w.alerts.count(), 0);
    // 10 - 20.5 = -10.5. A deposit may take the balance below zero, and no alert appears.
    EXPECT_FLOAT_EQ(w.balance(book), -10.5f);
    ASSERT_EQ(w.lines().size(), 1);
    // The sum is stored as a negative receipt and not as a payment, which is why column 6 stays
    // empty below.
    EXPECT_FLOAT_EQ(w.lines().first()->floatValue(k("sumEinnahme")), -20.5f);
    EXPECT_EQ(w.lines().first()->text(k("vorfall")), QStringLiteral("Zur Bank"));
    EXPECT_EQ(child<QLabel>(&window, "kassenbestandField")->text(), QStringLiteral("Cash Balance: -10,50"));
    // The list shows the amount taken out with its sign, and the balance after it.
    const QAbstractItemModel* lines = child<QTableView>(&window, "linesTable")->model();
    EXPECT_EQ(lines->index(0, 5).data().toString(), QStringLiteral("-20,50"));
    EXPECT_EQ(lines->index(0, 6).data().toString(), QString());
    // Column 9 shows the balance as it stands after that line.
    EXPECT_EQ(lines->index(0, 9).data().toString(), QStringLiteral("-10,50"));
}

TEST(CashBookWindow, TheNewCashBookSheetOffersTheClientsYears)
{
    CashBookWorld w;
    QWidget entryWindow;
    CashBookWindow window(w.controller.get(), &entryWindow);
    window.show();
    child<QPushButton>(&window, "addCashBookButton")->click();
    CashBookSheet* sheet = window.sheet(Sheet::NewCashBook);
    ASSERT_TRUE(sheet->isVisible());
    auto* years = child<QComboBox>(sheet, "cashBookYearPopup");
    ASSERT_EQ(years->count(), 2);
    EXPECT_EQ(years->currentText(), QStringLiteral("2014"));
    years->setCurrentIndex(1);
    // Changing the index in code does not emit activated, which Qt reserves for a choice made by
    // the user.
    emit years->activated(1);
    child<QCheckBox>(sheet, "carryOverCheckBox")->setChecked(true);
    type(child<QLineEdit>(sheet, "carryOverAmountField"), QStringLiteral("250"));
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    // The new book becomes the selected one. It takes its title from the chosen year and its
    // opening balance from the amount carried over.
    const RecordPtr book = w.ctl.cashBookController->selectedObject();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->text(k("title")), QStringLiteral("2015"));
    EXPECT_FLOAT_EQ(w.balance(book), 250.0f);
}

TEST(CashBookWindow, TheCopySheetOpensOnTheEntryWindowAndTheButtonFollowsAllowCashBook)
{
    CashBookWorld w;
    w.addCashBook(QStringLiteral("2014"), 0.0f);
    // Kind 2 is income. The entry is selected by adding it, and the sheet later takes its title
    // and receipt number from there.
    const RecordPtr entry = w.addEntry({2, 20.0f, QStringLiteral("Honorar"), QStringLiteral("R-9")});
    QWidget entryWindow;
    CashBookWindow window(w.controller.get(), &entryWindow);
    QPushButton* button = makeCashBookButton(w.controller.get(), &entryWindow);
    entryWindow.show();

    // The setting has not been set yet, and the button is disabled without it. It then follows
    // each change at once, without being built again.
    EXPECT_FALSE(button->isEnabled());
    w.settings.setBool(k("allowCashBook"), true);
    EXPECT_TRUE(button->isEnabled());

    button->click();
    CashBookSheet* sheet = window.sheet(Sheet::CopyItem);
    ASSERT_TRUE(sheet->isVisible());
    // This sheet belongs to the entry window, although it is fetched from the cash-book window.
    EXPECT_EQ(sheet->parentWidget(), &entryWindow);
    EXPECT_EQ(child<QLineEdit>(sheet, "copyTitleField")->text(), QStringLiteral("Honorar"));
    EXPECT_EQ(child<QLineEdit>(sheet, "copyVoucherField")->text(), QStringLiteral("R-9"));
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    // Copying leaves a mark on the entry itself, besides adding the line to the selected book.
    EXPECT_EQ(entry->text(k("misc9")), QStringLiteral("isKassenbuch"));
    ASSERT_EQ(w.lines().size(), 1);
    // The account comes from the function the world gave the controller, not from the entry.
    EXPECT_EQ(w.lines().first()->text(k("konto")), QStringLiteral("4930"));

    w.settings.setBool(k("allowCashBook"), false);
    EXPECT_FALSE(button->isEnabled());
}

TEST(CashBookWindow, TheButtonsUnderTheListsReachTheirCommands)
{
    CashBookWorld w(german());
    // The balance matches the two lines, 20 - 5 = 15, so deleting the payment has to bring it back
    // to 20.
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 15.0f);
    w.addLine(1, 20.0f, 0.0f);
    const RecordPtr payment = w.addLine(2, 0.0f, 5.0f);
    QWidget entryWindow;
    CashBookWindow window(w.controller.get(), &entryWindow);

    // Adding a line may leave another selection than the test wants, so the line to delete is
    // selected explicitly.
    w.ctl.cashBookItemsController->setSelectedObjects({payment});
    w.alerts.queueAnswer(kAlertAlternate); // Delete
    child<QPushButton>(&window, "deleteLineButton")->click();
    EXPECT_FALSE(w.lines().contains(payment));
    EXPECT_FLOAT_EQ(w.balance(book), 20.0f);

    child<QPushButton>(&window, "printButton")->click();
    EXPECT_EQ(w.printPanel.runs, 1);
    // Cancelling is enough here: the count shows that the button opened the panel, and no file is
    // written.
    w.panels.queueCancel();
    child<QPushButton>(&window, "exportButton")->click();
    EXPECT_EQ(w.panels.count(), 1);

    w.alerts.queueAnswer(kAlertAlternate); // Delete
    child<QPushButton>(&window, "deleteCashBookButton")->click();
    EXPECT_EQ(w.ctl.cashBookController->arrangedCount(), 0);
    // Both alerts are the questions before deleting. Printing and the cancelled export added none.
    EXPECT_EQ(w.alerts.count(), 2);
}

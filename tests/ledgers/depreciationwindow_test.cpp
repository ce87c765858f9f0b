/*
 * Drives the depreciation window and its add sheet through their real widgets, with the fixture's
 * controller behind them. Child widgets are found by object name, so renaming one in the window
 * breaks these tests. Input travels from the sheet's fields to the controller, which works out the
 * figures shown in the labels and, on confirmation, adds the asset that the window's table then
 * lists. Two steps need care: the helpers must emit the signals of a user's action themselves, and
 * the fixture's scheduler has to be advanced by hand after an asset is made.
 */
#include "ledgers/depreciationwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "depreciationfixture.h"

using namespace selvano;
using namespace depreciationfixture;

namespace {

// Searches the whole tree below the parent, not just direct children. The result is null when the
// name is unknown or belongs to a widget of another type, so callers that dereference it at once
// rely on the name being right.
template <typename T>
T* child(const QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Chooses the item holding that value, as the user does.
void choose(QComboBox* box, qint64 value)
{
    ASSERT_TRUE(box);
    // The item is looked up by its stored number and not by its text, which keeps the helper
    // independent of the language. findData gives -1 for an unknown value. The ASSERT then leaves
    // this helper only; the calling test goes on, already marked as failed.
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << value;
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // code listening for that signal would miss the change.
    emit box->activated(index);
}

// The same holds for text: setText emits textChanged but not textEdited, so the second signal is
// sent by hand with the same text.
void type(QLineEdit* field, const QString& text)
{
    ASSERT_TRUE(field);
    field->setText(text);
    emit field->textEdited(text);
}

// A missing label gives a text of its own, because an empty one is a valid result: endDateField is
// expected to be empty until a life is chosen.
QString labelText(const QWidget* sheet, const char* name)
{
    const auto* label = child<QLabel>(sheet, name);
    return label ? label->text() : QStringLiteral("(missing)");
}

} // namespace

TEST(DepreciationWindow, TheEntryWindowsButtonOpensTheSheetWhoseChoicesGiveTheFigures)
{
    DepreciationWorld w(german());
    w.settings.setBool(k("isFirstDepreciationSetupDone"), true);
    w.settings.setInteger(k("allowanceYearSplit"), 0);
    const RecordPtr laptop = w.addEntry();
    QWidget entryWindow;
    DepreciationWindow window(w.controller.get(), &entryWindow);
    QPushButton* button = makeDepreciationButton(w.controller.get(), &entryWindow);
    DepreciationSheet* sheet = window.addSheet();
    // The sheet belongs to the entry window although the depreciation window hands it out, since
    // the button that opens it sits there.
    ASSERT_EQ(sheet->parentWidget(), &entryWindow);

    button->click();
    ASSERT_TRUE(sheet->isVisible());
    // Before a life is chosen the amounts are 0, the end date empty.
    EXPECT_EQ(labelText(sheet, "nettoField"), QStringLiteral("1.200,00"));
    EXPECT_EQ(labelText(sheet, "taxField"), QStringLiteral("228,00"));
    EXPECT_EQ(labelText(sheet, "rateField"), QStringLiteral("0,00"));
    EXPECT_EQ(labelText(sheet, "compensationAmountField"), QStringLiteral("0,00"));
    EXPECT_EQ(labelText(sheet, "endDateField"), QString());
    auto* life = child<QComboBox>(sheet, "timeFramePopover");
    auto* month = child<QComboBox>(sheet, "allowanceYearSplitPopup");
    ASSERT_TRUE(life && month);
    // An index of -1 means nothing is chosen. The twenty items carry the number of years as data,
    // 1 to 20.
    EXPECT_EQ(life->currentIndex(), -1);
    EXPECT_EQ(life->count(), 20);
    EXPECT_EQ(life->itemData(0).toLongLong(), 1);
    EXPECT_EQ(life->itemData(19).toLongLong(), 20);
    EXPECT_EQ(life->itemText(0), QStringLiteral("1 Year"));
    // Items are found by data: 7 stands for July, named in the user's language, while 13 and 14
    // are the two choices that are not months.
    EXPECT_EQ(month->itemText(month->findData(7)), QStringLiteral("Juli"));
    EXPECT_EQ(month->itemText(month->findData(13)), QStringLiteral("Whole year"));
    EXPECT_EQ(month->itemText(month->findData(14)), QStringLiteral("Half year"));
    EXPECT_TRUE(child<QCheckBox>(sheet, "allowanceCompensationCheckBox")->isChecked());
    EXPECT_EQ(child<QLineEdit>(sheet, "allowanceTitleField")->text(), QStringLiteral("Laptop"));

    type(child<QLineEdit>(sheet, "allowanceTitleField"), QStringLiteral("Notebook"));
    choose(life, 3);
    choose(month, 7);
    type(child<QLineEdit>(sheet, "allowanceCommentField"), QStringLiteral("Büro"));
    // 1200.00 over three years is 400.00 a year. Starting in July the first year takes six of
    // twelve months, 200.00, and leaves 1000.00.
    EXPECT_EQ(labelText(sheet, "rateField"), QStringLiteral("400,00"));
    EXPECT_EQ(labelText(sheet, "compensationAmountField"), QStringLiteral("1.000,00"));
    EXPECT_EQ(labelText(sheet, "endDateField"), QStringLiteral("14.07.2016"));
    // The title was typed before the two choices, so this shows that refreshing the figures does
    // not put "Laptop" back.
    EXPECT_EQ(child<QLineEdit>(sheet, "allowanceTitleField")->text(), QStringLiteral("Notebook"));
    // December leaves one month of the first year: 400.00 / 12 is 33.33, and 1200.00 less that is
    // 1166.67.
    choose(month, 12);
    EXPECT_EQ(labelText(sheet, "compensationAmountField"), QStringLiteral("1.166,67"));

    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    // The sheet closes at once, but the records are checked only after the test clock has moved,
    // which gives scheduled work its chance to run.
    w.scheduler.advance(0.1);
    ASSERT_EQ(w.assets().size(), 1);
    EXPECT_EQ(w.assets().first()->text(k("titel")), QStringLiteral("Notebook"));
    EXPECT_EQ(w.assets().first()->text(k("comment")), QStringLiteral("Büro"));
    // The entry the asset came from is marked, and with the compensation box ticked exactly one
    // balancing entry stands in the tab.
    EXPECT_EQ(laptop->text(k("misc8")), QStringLiteral("isAllowance"));
    EXPECT_EQ(w.balancingEntries(w.tab).size(), 1);

    // The list shows the asset in the user's locale.
    auto* table = child<QTableView>(&window, "allowancesTable");
    ASSERT_TRUE(table);
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(model->columnCount(), 9);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("15.07.2014"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Notebook"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("1.200,00"));
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("228,00"));
    EXPECT_EQ(model->index(0, 4).data().toString(), QStringLiteral("%1 Years").arg(3));
    EXPECT_EQ(model->index(0, 5).data().toString(), QStringLiteral("2014"));
    EXPECT_EQ(model->index(0, 6).data().toString(), QStringLiteral("2016"));
    EXPECT_EQ(model->index(0, 7).data().toString(), QStringLiteral("400,00"));
}

TEST(DepreciationWindow, EscapeCancelsTheSheetAndARefusalKeepsItOpen)
{
    DepreciationWorld w(english());
    w.settings.setBool(k("isFirstDepreciationSetupDone"), true);
    w.addEntry();
    QWidget entryWindow;
    DepreciationWindow window(w.controller.get(), &entryWindow);
    DepreciationSheet* sheet = window.addSheet();

    w.adding().openAllowanceAddSheet();
    ASSERT_TRUE(sheet->isVisible());
    // No life yet: refused, the sheet stays.
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(w.alerts.last().message, QStringLiteral("Please select a period."));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns and does not take ownership, so the event can
    // live on the stack and the next line can already check the result. Window and controller must
    // agree that the sheet is closed.
    QApplication::sendEvent(sheet, &escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(w.adding().isAddSheetOpen());
    EXPECT_TRUE(w.assets().isEmpty());

    // Opened again it starts afresh.
    w.adding().openAllowanceAddSheet();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(child<QComboBox>(sheet, "timeFramePopover")->currentIndex(), -1);
}

TEST(DepreciationWindow, TheWindowsButtonsRunTheCommandsOnTheSelectedAsset)
{
    DepreciationWorld w;
    w.addEntry();
    ASSERT_TRUE(w.depreciate(3, 7));
    w.scheduler.advance(0.1);
    // The window is built after the asset exists, so its table has to pick up content that was
    // there before it.
    DepreciationWindow window(w.controller.get(), nullptr);

    int raised = 0;
    QObject::connect(w.controller.get(), &AllowanceController::allowanceWindowRaised, [&raised] { ++raised; });
    w.controller->openAllowanceWindow();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(window.isVisible());

    // The other tab is selected first to show that the new entry goes into the tab selected at
    // that moment. The asset itself is not selected here; the command uses the selection already
    // in place.
    w.ctl.listController->setSelectedObjects({w.otherTab});
    child<QPushButton>(&window, "newItemButton")->click();
    ASSERT_EQ(w.tabEntries(w.otherTab).size(), 1);
    EXPECT_EQ(w.tabEntries(w.otherTab).first()->text(k("title")), QStringLiteral("(Depreciation) Laptop"));

    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    w.alerts.queueAnswer(kAlertAlternate); // Delete
    child<QPushButton>(&window, "deleteButton")->click();
    EXPECT_TRUE(w.assets().isEmpty());
    EXPECT_EQ(child<QTableView>(&window, "allowancesTable")->model()->rowCount(), 0);
}

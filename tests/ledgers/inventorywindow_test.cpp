/*
 * Drives the inventory window and its two sheets as a user would, by typing, pressing Escape and
 * clicking buttons, and compares what the widgets show with the records behind them. One sheet
 * opens over the entry window and starts from the selected entry, the other opens over the
 * inventory window and starts with a new item. In both, the item exists as soon as the sheet is
 * open and edits go straight into it, so confirming keeps it and cancelling has to remove it.
 * Widgets are found by object name, which makes those names part of what the tests rely on.
 */
#include "ledgers/inventorywindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "inventoryfixture.h"
#include "platform/datefield.h"
#include "platform/datefield.h"
#include "platform/localization.h"

using namespace selvano;
using namespace inventoryfixture;

namespace {

using Sheet = InventoryController::Sheet;

// Types into a field as the user does: the text changes and the edit is reported.
void type(QLineEdit* field, const QString& text)
{
    // ASSERT_TRUE leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(field);
    field->setText(text);
    // QLineEdit::setText reports textChanged but not textEdited, which Qt keeps for input by the
    // user. Code that listens for textEdited would miss the change without this line.
    emit field->textEdited(text);
}

void pressEscape(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so the result can be checked on return without running
    // the event loop.
    QApplication::sendEvent(w, &press);
}

// Searches all levels below the parent and returns null when no child has both the name and the
// type T.
template <typename T>
T* child(const QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// Fills the list with two items and reads its cells through the table's model. The list writes
// amounts with the separators of the locale, 1190.5 as 1.190,50 in German, whereas the CSV file
// and the printout keep a fixed pattern.
TEST(InventoryWindow, TheListShowsAgeDateAndAmountsInTheLocale)
{
    InventoryWorld w(german());
    w.setLabels();
    w.addItem({QStringLiteral("Laptop"), 1190.5f, 1000.0f, QDateTime(QDate(2013, 6, 14), QTime(12, 0)),
               QStringLiteral("IT"), QStringLiteral("Büro")});
    w.addItem({QStringLiteral("Maus"), 0.0f, 0.0f, QDateTime(QDate(2015, 6, 1), QTime(12, 0)), QString(), QString()});
    // The entry window is declared before the inventory window, so it outlives it.
    QWidget entryWindow;
    InventoryWindow window(w.controller.get(), &entryWindow);

    auto* table = child<QTableView>(&window, "inventoryTable");
    ASSERT_TRUE(table);
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 7);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Age"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("2 years"));
    // The second item is two weeks old at the fixture's clock and is shown with the lowest age, 1
    // year.
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("1 year"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("14.06.2013"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("Laptop"));
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("1.190,50"));
    EXPECT_EQ(model->index(0, 4).data().toString(), QStringLiteral("1000,00")); // grouped only above 1000
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("0,00"));
    EXPECT_EQ(model->index(0, 6).data().toString(), QStringLiteral("Büro"));

    // Typed over in the list: an amount is read in the locale, anything else leaves it.
    auto* edit = const_cast<QAbstractItemModel*>(model);
    EXPECT_TRUE(edit->setData(model->index(1, 3), QStringLiteral("12,50")));
    // The edit reaches the record itself, not just the text in the cell: 12,50 in German is stored
    // as 12.5.
    EXPECT_FLOAT_EQ(w.items().at(1)->floatValue(k("brutto")), 12.5f);
    // Text that is no number must leave the 12.5 from the step before, instead of storing 0.
    edit->setData(model->index(1, 3), QStringLiteral("zwölf"));
    EXPECT_FLOAT_EQ(w.items().at(1)->floatValue(k("brutto")), 12.5f);

    // The command shows the window; its buttons print and export.
    w.controller->showInventoryWindow();
    EXPECT_TRUE(window.isVisible());
    child<QPushButton>(&window, "printInventoryButton")->click();
    EXPECT_EQ(w.printPanel.runs, 1);
    // Cancelling is enough here, as only the opening of the panel and its proposed name are
    // checked.
    w.panels.queueCancel();
    child<QPushButton>(&window, "exportInventoryButton")->click();
    ASSERT_EQ(w.panels.count(), 1);
    EXPECT_EQ(w.panels.last().save.proposedName, QStringLiteral("Inventory Muster"));
}

// Takes an entry through its sheet: open, edit, two refused confirmations and one that succeeds.
// The entry is marked as inventory only by the last one, so each refusal must leave that mark
// empty and the sheet open.
TEST(InventoryWindow, TheEntrySheetShowsTheEntrysValuesAndAddKeepsWhatIsTyped)
{
    InventoryWorld w(german());
    const RecordPtr entry = w.addEntry({});
    QWidget entryWindow;
    entryWindow.show();
    InventoryWindow window(w.controller.get(), &entryWindow);
    QPushButton* button = makeInventoryButton(w.controller.get(), &entryWindow);
    EXPECT_EQ(button->objectName(), QStringLiteral("inventoryButton"));

    button->click();
    InventorySheet* sheet = window.sheet(Sheet::FromEntry);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), &entryWindow);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(child<QLineEdit>(sheet, "titleField")->text(), QStringLiteral("Laptop"));
    // Gross and net show without a sign although addEntry stores the amounts of an expense as
    // negative. The net is 100 * 119 / 119.
    EXPECT_EQ(child<QLineEdit>(sheet, "grossField")->text(), QStringLiteral("119,00"));
    EXPECT_EQ(child<QLineEdit>(sheet, "netField")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(child<DateField>(sheet, "dateField")->date(), QDate(2014, 3, 5));
    EXPECT_EQ(sheet->focusWidget(), child<QLineEdit>(sheet, "titleField"));

    // What is typed goes straight into the item, which the list shows at once.
    const RecordPtr item = w.controller->sheetItem();
    type(child<QLineEdit>(sheet, "titleField"), QStringLiteral("Laptop T450"));
    type(child<QLineEdit>(sheet, "categoryField"), QStringLiteral("IT"));
    type(child<QLineEdit>(sheet, "commentField"), QStringLiteral("Seriennr. 4711"));
    type(child<QLineEdit>(sheet, "grossField"), QStringLiteral("120,50"));
    auto* date = child<DateField>(sheet, "dateField");
    date->setText(QStringLiteral("6.3.14"));
    // A date is taken over by commit, not while it is being typed. The short form 6.3.14 is read
    // as 6 March 2014.
    EXPECT_TRUE(date->commit());
    EXPECT_EQ(item->text(k("title")), QStringLiteral("Laptop T450"));
    EXPECT_FLOAT_EQ(item->floatValue(k("brutto")), 120.5f);
    EXPECT_EQ(child<QTableView>(&window, "inventoryTable")->model()->index(0, 2).data().toString(),
              QStringLiteral("Laptop T450"));

    // A net value that is no amount, or a date that is none, keeps the sheet open with a message.
    type(child<QLineEdit>(sheet, "netField"), QStringLiteral("hundert"));
    // Confirming checks the fields first. Each refusal adds one alert, so the count rises to 1
    // here and to 2 for the date.
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_EQ(w.alerts.count(), 1);
    type(child<QLineEdit>(sheet, "netField"), QStringLiteral("101,26"));
    // February has no 31st day. The field falls back to the last good date, 6 March, and so the
    // later confirmation succeeds without the date being typed again.
    date->setText(QStringLiteral("31.02.14"));
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_EQ(w.alerts.count(), 2);
    EXPECT_EQ(date->date(), QDate(2014, 3, 6));
    EXPECT_EQ(entry->text(k("misc7")), QString());

    type(child<QLineEdit>(sheet, "netField"), QStringLiteral("101,26"));
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(entry->text(k("misc7")), QStringLiteral("isInventory"));
    ASSERT_EQ(w.clientItems(), RecordList{item});
    EXPECT_EQ(item->text(k("category")), QStringLiteral("IT"));
    EXPECT_EQ(item->text(k("comment")), QStringLiteral("Seriennr. 4711"));
    EXPECT_FLOAT_EQ(item->floatValue(k("netto")), 101.26f);
    // Only the day was changed in the sheet; the time of 9:30 comes from the entry and has to
    // survive the edit.
    EXPECT_EQ(item->value(k("date")).toDate()->toDateTime().toLocalTime(), QDateTime(QDate(2014, 3, 6), QTime(9, 30)));
}

// Covers the sheet for items without an entry, through cancel, add and delete. The item is already
// in the client's list when the sheet opens, so Escape has to take it out again and not just hide
// the sheet.
TEST(InventoryWindow, EscapeOnTheDirectSheetRemovesTheNewItem)
{
    InventoryWorld w;
    QWidget entryWindow;
    InventoryWindow window(w.controller.get(), &entryWindow);
    window.show();
    child<QPushButton>(&window, "newInventoryItemButton")->click();
    InventorySheet* sheet = window.sheet(Sheet::Direct);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(child<QLineEdit>(sheet, "grossField")->text(), QStringLiteral("0.00"));
    // With no entry to copy from, the date starts at the fixture's clock and the amounts at zero.
    EXPECT_EQ(child<DateField>(sheet, "dateField")->date(), QDate(2015, 6, 15));
    EXPECT_EQ(w.clientItems().size(), 1);
    type(child<QLineEdit>(sheet, "titleField"), QStringLiteral("Stuhl"));
    pressEscape(sheet);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_TRUE(w.clientItems().isEmpty());

    // Opened again it starts empty; Add keeps the item.
    child<QPushButton>(&window, "newInventoryItemButton")->click();
    // The window uses the same sheet object again, so the "Stuhl" typed before must not show up in
    // the new round.
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(child<QLineEdit>(sheet, "titleField")->text(), QString());
    type(child<QLineEdit>(sheet, "titleField"), QStringLiteral("Tisch"));
    child<QPushButton>(sheet, "confirmButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_EQ(w.clientItems().size(), 1);
    EXPECT_EQ(w.clientItems().first()->text(k("title")), QStringLiteral("Tisch"));

    // The delete button asks first.
    w.alerts.queueAnswer(kAlertAlternate);
    child<QPushButton>(&window, "deleteInventoryItemButton")->click();
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Warning!"));
    EXPECT_TRUE(w.clientItems().isEmpty());
}

// With SELVANO_SCREENSHOTS set to a folder, pictures of the window and its sheet
// in German and English go there, and the printout as PDF.
TEST(InventoryWindow, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    // The skip returns from the test, so an ordinary run creates no folder and no pictures.
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    QDir().mkpath(folder);
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const bool de = language == Localizer::Language::German;
        const QString suffix = de ? QStringLiteral("_de") : QStringLiteral("_en");
        InventoryWorld w(de ? german() : english());
        w.setLabels();
        // The words for the age come from the settings, where setLabels has put the English ones,
        // so the Localizer alone would not turn them into German.
        if (de) {
            w.settings.setString(k("locYear"), QStringLiteral("Jahr"));
            w.settings.setString(k("locYears"), QStringLiteral("Jahre"));
        }
        Localizer texts(language);
        // Works on a copy, so the localizer is replaced for this controller only and the fixture
        // keeps its recording one. The texts object is declared before the controller that uses it
        // and therefore outlives it.
        Services services = w.services;
        services.localizer = &texts;
        // A second controller over the same shared controllers: what the fixture adds through
        // addItem and addEntry is what this one shows.
        InventoryController controller(services, w.ctl);
        controller.setLocale(de ? german() : english());
        controller.setPrintPanel(&w.printPanel);
        w.addItem({QStringLiteral("Laptop T450"), 1190.5f, 1000.42f, QDateTime(QDate(2013, 6, 14), QTime(12, 0)),
                   QStringLiteral("IT"), QStringLiteral("Seriennummer 4711")});
        w.addItem({QStringLiteral("Kabel 5\" Zoll, grau"), 19.99f, 16.8f, QDateTime(QDate(2015, 6, 1), QTime(12, 0)),
                   QStringLiteral("Zubehör"), QString()});
        // The sheet opened below takes its values from the selected entry, so there has to be one.
        w.addEntry({});
        QWidget entryWindow;
        entryWindow.resize(500, 300);
        entryWindow.show();
        InventoryWindow window(&controller, &entryWindow);
        controller.showInventoryWindow();
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        window.grab().save(QDir(folder).filePath(QStringLiteral("inventory_window") + suffix + QStringLiteral(".png")));
        controller.openItemAddWindow();
        QApplication::processEvents();
        InventorySheet* sheet = window.sheet(Sheet::FromEntry);
        sheet->grab().save(QDir(folder).filePath(QStringLiteral("inventory_sheet") + suffix + QStringLiteral(".png")));
        // Cancelling takes the sheet's item out again, so the printout holds just the two items
        // added above.
        controller.cancelItemAddWindow();
        controller.printInventory();
        // QFile::copy does not overwrite, so a PDF from an earlier run has to be removed first.
        QFile::remove(QDir(folder).filePath(QStringLiteral("inventory") + suffix + QStringLiteral(".pdf")));
        QFile::copy(w.printPanel.outputPath, QDir(folder).filePath(QStringLiteral("inventory") + suffix + QStringLiteral(".pdf")));
    }
}

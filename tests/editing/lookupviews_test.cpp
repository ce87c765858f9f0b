// The quick-add rows in a real table, the popover's lists with their search
// fields, the date view, the entry window's account popup and account field,
// and an entry made from a template reaching the database file.
#include "editing/itemwindow.h"
#include "editing/lookupviews.h"
#include "editing/quickaddtables.h"
#include "model/tablemodel.h"
#include "platform/popover.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <functional>

#include "entryfixture.h"
#include "support/modelfixture.h"

using namespace selvano;
using namespace selvano::testing;

namespace {

// Drives the lookup widgets with simulated mouse and key events and then reads the result from the
// entry, the client's records or the database file. The fixture puts a small chart of accounts
// into the client and tells the shared account controller, so the tables and popover lists show
// the same records. A choice in a list writes into the selected entry, so the tests select or add
// an entry before they click. Looked-up values such as the account number are read only after the
// scheduler has been advanced. The last two tests build their own services: one follows a
// template's entry into the file, the other saves pictures when asked.
class LookupViews : public EntryFixture {
protected:
    // Two accounts share the number 1200, so the number alone does not show which of them a choice
    // took. Tests that choose between them compare the title too.
    LookupViews()
    {
        // Tests read this count to see that a choice in a list, or the today button, asked for the
        // popover to close, and did so exactly once.
        notifications.addObserver(CLOSEMULTIPOPOVERNF, &owner, [this] { ++closes; });
        for (const auto& [number, title] : {std::pair{"1000", "Kasse"}, {"1200", "Bank"}, {"1200", "Bank 2"},
                                            {"ZZ 9999", "Ausgleich"}}) {
            auto a = Record::create(RecordType::Account);
            a->setValue(k("number"), Value::string(k(number)));
            a->setValue(k("title"), Value::string(k(title)));
            client->mutableRecords(k("accounts")).append(a);
        }
        // The records were appended straight to the client's list, not through the controller, so
        // it is told once here after the loop. The other tests do the same after each direct
        // append.
        ctl.accountController->contentDidChange();
    }

    // A table as the preferences show one: editable columns over a list controller.
    std::unique_ptr<QTableView> table(ArrayController* list, const QStringList& keys)
    {
        auto view = std::make_unique<QTableView>();
        QList<TableColumn> columns;
        for (const QString& key : keys) {
            TableColumn c;
            // The key "number" becomes the path "properties.number", the same form that the sort
            // descriptor in the first test uses.
            c.keyPath = k("properties.") + key;
            c.editable = true;
            columns << c;
        }
        // setModel does not take ownership of a model. The view is therefore given as its parent,
        // and the model goes when the returned pointer destroys the view.
        view->setModel(new ArrangedObjectsTableModel(list, columns, view.get()));
        bindSelection(view.get(), list);
        view->resize(400, 300);
        view->show();
        return view;
    }

    // Gives the editor open on the current cell, because indexWidget also returns a cell's open
    // editor. The result is null when there is no current cell, no editor is open, or the editor
    // is not a line edit, so asserting on it shows that editing began.
    static QLineEdit* editorOf(QTableView& view)
    {
        return qobject_cast<QLineEdit*>(view.indexWidget(view.currentIndex()));
    }

    // Finds a child widget by object name. A gtest ASSERT cannot stand in a function that returns
    // a value, so a missing child is only recorded here and null comes back; the caller has to
    // check before using it.
    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(k(name));
        EXPECT_TRUE(c) << name;
        return c;
    }

    // Clicks once and then double-clicks the same point in column 0, as a user's hand would. The
    // view is shown first because the point is taken from the cell's laid-out rectangle, and the
    // events go to the viewport, where an item view receives its mouse input.
    void doubleClickRow(QTableView* view, int row)
    {
        view->show();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Each test gets a fresh fixture object, so the count starts at 0 in every test.
    int closes = 0;
};

// The new account's number starts as the word "Number". In the list sorted by number it stands
// after 1000, 1200 and 1200 and before "ZZ 9999", because digits sort before letters and N before
// Z. That makes it row 3.
TEST_F(LookupViews, ANewAccountShowsNumberSelectedInItsEditedCellAndTypingReplacesIt)
{
    ctl.accountController->setSortDescriptors({{k("properties.number"), true}});
    auto view = table(ctl.accountController, {k("number"), k("title")});
    QuickAddTables tables(&c());
    // The table must be registered before addAccount runs, since this is the table in which the
    // new row's cell is opened.
    tables.setTable(AddController::QuickAddTable::Accounts, view.get());
    c().templates().addAccount();

    // No event loop runs between addAccount and this check, so the editor has to be open by the
    // time addAccount returns.
    ASSERT_TRUE(editorOf(*view));
    EXPECT_EQ(view->currentIndex().row(), 3); // between 1200 and ZZ 9999
    EXPECT_EQ(view->currentIndex().column(), 0);
    QLineEdit* editor = editorOf(*view);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), k("Number"));
    EXPECT_EQ(editor->selectedText(), k("Number"));
    QTest::keyClicks(editor, k("4711"));
    EXPECT_EQ(editor->text(), k("4711"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits on the next turn of the loop
    // The sort orders only what the controller shows. In the client's own list the new account is
    // the last record, although the table shows it in row 3.
    const RecordPtr added = client->records(k("accounts")).last();
    EXPECT_EQ(added->text(k("number")), k("4711"));
    // Only the number was edited, so the title still holds the text the new account was made with.
    EXPECT_EQ(added->text(k("title")), k("Account Title"));
}

// Unlike a new account, a new category starts with an empty title, so there is no placeholder to
// select and the typed text becomes the whole title.
TEST_F(LookupViews, ANewCategoryAndANewTemplateOpenTheirEmptyFirstCell)
{
    auto groups = table(ctl.groupController, {k("title")});
    auto templates = table(ctl.templateController, {k("title"), k("group")});
    QuickAddTables tables(&c());
    tables.setTable(AddController::QuickAddTable::Groups, groups.get());
    tables.setTable(AddController::QuickAddTable::Templates, templates.get());
    c().templates().addGroup();
    ASSERT_TRUE(editorOf(*groups));
    ASSERT_TRUE(editorOf(*groups));
    EXPECT_EQ(editorOf(*groups)->text(), QString());
    QTest::keyClicks(editorOf(*groups), k("Reisekosten"));
    QTest::keyClick(editorOf(*groups), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(client->records(k("groups")).last()->text(k("title")), k("Reisekosten"));

    c().templates().addTemplate();
    ASSERT_TRUE(editorOf(*templates));
    // The fixture adds no templates, so the new one is the only row.
    EXPECT_EQ(templates->currentIndex().row(), 0);
    // The new template's UUID is the clock's time in whole seconds. The clock has not been
    // advanced in this test, so it is the starting second.
    EXPECT_EQ(client->records(k("arrayOne")).last()->text(k("UUID")), k("1434362400"));
}

TEST_F(LookupViews, TheAccountListFiltersAsTypedAndADoubleClickChoosesTheAccount)
{
    const QHash<int, QWidget*> views = makeLookupPopoverViews(&c(), nullptr);
    // The views are made without a parent widget, so nothing else would delete them. The four
    // looked up here each go into a unique_ptr.
    std::unique_ptr<QWidget> date(views.value(popovertag::Date)), templates(views.value(popovertag::Templates)),
        groups(views.value(popovertag::Categories));
    std::unique_ptr<QWidget> accounts(views.value(popovertag::Accounts));
    ASSERT_TRUE(date && templates && groups && accounts);
    // The map holds plain QWidget pointers, and a static_cast is not checked at run time. It
    // relies on the accounts tag standing for a search list; the date tag stands for another
    // class.
    auto* view = static_cast<SearchListPopoverView*>(accounts.get());
    EXPECT_EQ(view->table()->objectName(), k("accountSearchTableView"));
    const RecordPtr e = existingEntry(k("Eintrag"));
    select(e);

    accounts->show();
    // The keys arrive one at a time, so the list narrows step by step. After "bank" both "Bank"
    // and "Bank 2" match, and the whole text leaves one row, found although it was typed in lower
    // case.
    QTest::keyClicks(view->searchField(), k("bank 2"));
    EXPECT_TRUE(ctl.accountController->hasFilterPredicate());
    ASSERT_EQ(ctl.accountController->arrangedCount(), 1);
    doubleClickRow(view->table(), 0);
    // The number 1200 would fit either bank account, so it is the title that proves the clicked
    // row was taken.
    EXPECT_EQ(e->text(k("account")), k("Bank 2"));
    EXPECT_EQ(e->text(k("accountNumber")), k("1200"));
    EXPECT_EQ(closes, 1);
    // The choice removed the filter; the field shows it.
    EXPECT_FALSE(ctl.accountController->hasFilterPredicate());
    EXPECT_EQ(view->searchField()->text(), QString());
    // All four accounts of the fixture are listed again.
    EXPECT_EQ(ctl.accountController->arrangedCount(), 4);

    // Blank text is no filter; a search finds numbers and titles, case ignored.
    QTest::keyClicks(view->searchField(), k("  "));
    EXPECT_FALSE(ctl.accountController->hasFilterPredicate());
    view->searchField()->clear();
    QTest::keyClicks(view->searchField(), k("zz"));
    // "zz" occurs in no title, only in the number "ZZ 9999", so this match comes from the number,
    // while "bank 2" above was found by its title.
    EXPECT_EQ(ctl.accountController->arrangedCount(), 1);
}

// The template carries an account title but no account number. The number in the entry must
// therefore come from looking "Bank" up in the chart, which gives 1200.
TEST_F(LookupViews, ATemplateDoubleClickedFillsTheEntry)
{
    auto t = Record::create(RecordType::Item);
    t->setValue(k("title"), Value::string(k("Kontoführung")));
    t->setValue(k("kind"), Value::int32(1));
    t->setValue(k("account"), Value::string(k("Bank")));
    t->setValue(k("amount"), Value::float32(12.5f));
    client->mutableRecords(k("arrayOne")).append(t);
    ctl.templateController->contentDidChange();
    // Here the views get a parent and are deleted with it, so this test needs no unique_ptr for
    // them.
    QWidget holder;
    holder.resize(500, 400);
    holder.show();
    const QHash<int, QWidget*> views = makeLookupPopoverViews(&c(), &holder);
    auto* view = static_cast<SearchListPopoverView*>(views.value(popovertag::Templates));
    EXPECT_EQ(view->table()->objectName(), k("templateSearchTableView"));
    // Column 2 shows the amount as text: 12.5 becomes "12,50", with a decimal comma and two
    // places.
    EXPECT_EQ(view->table()->model()->index(0, 2).data().toString(), k("12,50"));
    const RecordPtr e = existingEntry(k("alt"));
    select(e);
    view->show();
    doubleClickRow(view->table(), 0);
    EXPECT_EQ(e->text(k("title")), k("Kontoführung"));
    // The title is checked right after the double click, but the account number only once 0.2 s
    // have passed on the scheduler.
    scheduler.advance(0.2);
    EXPECT_EQ(e->text(k("accountNumber")), k("1200"));
    EXPECT_EQ(closes, 1);
}

// A desktop whose style opens a list's row on a single click.
class SingleClickStyle : public QProxyStyle {
public:
    // With this hint at 1, Qt's item views emit activated on a single click. A list that chose its
    // row on that signal would choose too early under such a style. Every other hint is passed on
    // unchanged.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ItemView_ActivateItemOnSingleClick)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

TEST_F(LookupViews, ThePopoversListsChooseByReturnOrDoubleClickNeverBySingleClickAndTabLeavesThem)
{
    auto t = Record::create(RecordType::Item);
    t->setValue(k("title"), Value::string(k("Kontoführung")));
    t->setValue(k("kind"), Value::int32(1));
    client->mutableRecords(k("arrayOne")).append(t);
    ctl.templateController->contentDidChange();
    for (const char* title : {"Büro", "Reise"}) {
        auto g = Record::create(RecordType::Group);
        g->setValue(k("title"), Value::string(k(title)));
        client->mutableRecords(k("groups")).append(g);
    }
    ctl.groupController->contentDidChange();
    // setStyle does not take ownership, so the style has to outlive the tables that use it. It is
    // declared before the holder and therefore destroyed after it.
    SingleClickStyle singleClick;
    QWidget holder;
    holder.resize(500, 400);
    holder.show();
    holder.activateWindow();
    // QApplication::focusWidget() gives a widget only while its window is active, so the focus
    // checks below would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&holder));
    const QHash<int, QWidget*> views = makeLookupPopoverViews(&c(), &holder);
    // For each list: its tag, the entry's key that a choice sets, and the value in the list's
    // first row. Nothing is typed into the search fields, so the first rows are those of the
    // unfiltered lists.
    const struct {
        int tag;
        const char* key;    // what the choice sets in the entry
        const char* chosen; // the first row's
    } lists[] = {
        {popovertag::Accounts, "account", "Kasse"},
        {popovertag::Categories, "group", "Büro"},
        {popovertag::Templates, "title", "Kontoführung"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.key);
        auto* view = static_cast<SearchListPopoverView*>(views.value(list.tag));
        ASSERT_NE(view, nullptr);
        QTableView* table = view->table();
        table->setStyle(&singleClick);
        // Every round gets a fresh entry, so a value chosen from one list cannot satisfy the check
        // of the next.
        const RecordPtr e = existingEntry(k("alt"));
        select(e);
        view->show();
        // The count runs on over the three lists, so each round compares with its own starting
        // value: 0, then 1, then 2.
        const int before = closes;

        // A single click selects the row and chooses nothing.
        const QRect cell = table->visualRect(table->model()->index(0, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(table->selectionModel()->isRowSelected(0, {}));
        EXPECT_EQ(closes, before);
        EXPECT_NE(e->text(k(list.key)), k(list.chosen));

        // Tab leaves the list; Shift+Tab comes back.
        table->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), table);
        QTest::keyClick(table, Qt::Key_Tab);
        // A QTableView by default keeps Tab for moving between its cells, which would hold the
        // focus in the list.
        EXPECT_NE(QApplication::focusWidget(), table);
        // The key goes to whichever widget has the focus now; the test does not depend on which
        // one Tab reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), table);

        // Return on the selected row chooses it.
        QTest::keyClick(table, Qt::Key_Return);
        EXPECT_EQ(closes, before + 1);
        EXPECT_EQ(e->text(k(list.key)), k(list.chosen));
        view->hide();
        // A null style puts the table back on the application's style before the next round.
        table->setStyle(nullptr);
    }
}

TEST_F(LookupViews, TheDateViewsTodayButtonDatesTheEntryNow)
{
    DatePopoverView view(&c(), nullptr);
    const RecordPtr e = existingEntry(k("Eintrag"));
    // 1420070400 is the start of 1 January 2015 in UTC, a day well away from the clock's 15 June,
    // so the calendar has to move when the button is pressed.
    e->setValue(k("date"), Value::date(Date::fromUnixSeconds(1420070400)));
    select(e);
    view.show();
    EXPECT_EQ(view.calendar()->selectedDate(), QDate(2015, 1, 1));
    scheduler.advance(90);
    QTest::mouseClick(view.todayButton(), Qt::LeftButton);
    // Date::now() is read a second time here and still equals what the button stored, because the
    // clock moves only when the scheduler is advanced.
    EXPECT_EQ(e->value(k("date")), Value::date(Date::now()));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(view.calendar()->selectedDate(), QDate(2015, 6, 15));
}

// A long account title does not fit the entry window's popup: the popup shows it cut at its
// end with "…" as a plain popup would show that shorter text, never cut in the middle of a
// letter; the list and the tool tip hold it whole.
TEST_F(LookupViews, TheEntryWindowsAccountPopupCutsALongTitleWithAnEllipsis)
{
    // initStyleOption is protected in QComboBox; the using line makes it callable, so the test can
    // ask for the option a popup of this size would be drawn with.
    struct PlainPopup : QComboBox {
        using QComboBox::initStyleOption;
    };
    // What a popup looks like on the screen (a window and a widget in one grab in different formats).
    const auto looks = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const QString title = k("Forderungen aus Lieferungen und Leistungen für die Geschäftsjahre 2014 und 2015");
    auto account = Record::create(RecordType::Account);
    account->setValue(k("number"), Value::string(k("1410")));
    account->setValue(k("title"), Value::string(title));
    client->mutableRecords(k("accounts")).append(account);
    ctl.accountController->contentDidChange();

    ItemWindow w(&c());
    c().entries().addItem();
    auto* popup = child<QComboBox>(&w, "accountPopUp");
    ASSERT_TRUE(popup);
    popup->setCurrentIndex(popup->findText(title));
    // Setting the index from code does not emit activated, which Qt keeps for the user's own
    // choice. The signal is emitted by hand so that the entry receives the title.
    emit popup->activated(popup->currentIndex());
    EXPECT_EQ(selected()->text(k("account")), title);
    popup->setFixedSize(180, popup->sizeHint().height());

    // What the style gives the text of a popup of that size, and the title cut to it.
    PlainPopup plain;
    // Font, palette and size are copied so that the two pictures can differ only in the text they
    // show.
    plain.setFont(popup->font());
    plain.setPalette(popup->palette());
    plain.addItem(title);
    plain.resize(popup->size());
    QStyleOptionComboBox option;
    // The option takes over the widget's rectangle, so the plain popup must have its final size
    // before this call.
    plain.initStyleOption(&option);
    // The style is asked how wide the text part of the box is, without frame and arrow. The title
    // is then cut to that width less two pixels.
    const int room = plain.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &plain).width() - 2;
    const QString cut = option.fontMetrics.elidedText(title, Qt::ElideRight, room);
    // If the title fitted, the comparison below would pass without showing any cut. This makes
    // sure that it was shortened and ends in an ellipsis.
    ASSERT_TRUE(cut.endsWith(QChar(0x2026)) && cut.size() < title.size()) << cut.toStdString();
    plain.setItemText(0, cut);

    EXPECT_EQ(looks(popup), looks(&plain)) << "the popup shows the title cut: " << cut.toStdString();
    EXPECT_EQ(popup->toolTip(), title);
    // The cut exists only in what is painted. The popup's own text stays whole, which matters
    // because findText and the entry's account work with the full title.
    EXPECT_EQ(popup->currentText(), title);
    EXPECT_EQ(popup->itemText(popup->currentIndex()), title);

    // Wide enough, the title stands whole and needs no tool tip.
    popup->setFixedWidth(popup->fontMetrics().horizontalAdvance(title) + 200);
    plain.setItemText(0, title);
    plain.resize(popup->size());
    EXPECT_EQ(looks(popup), looks(&plain));
    EXPECT_EQ(popup->toolTip(), QString());
}

TEST_F(LookupViews, TheEntryWindowsAccountPopupAndAccountFieldLookTheAccountUp)
{
    ItemWindow w(&c());
    c().entries().addItem();
    const RecordPtr e = selected();
    auto* popup = child<QComboBox>(&w, "accountPopUp");
    auto* field = child<QLineEdit>(&w, "accountField");
    ASSERT_TRUE(popup && field);
    EXPECT_EQ(popup->findText(k("Bank 2")), 3); // empty, then the chart's titles
    // "Bank" must find the account at index 2 and not "Bank 2": findText by default matches the
    // whole text.
    popup->setCurrentIndex(popup->findText(k("Bank")));
    emit popup->activated(popup->currentIndex());
    EXPECT_EQ(e->text(k("account")), k("Bank"));
    scheduler.advance(0.1);
    EXPECT_EQ(e->text(k("accountNumber")), k("1200"));
    EXPECT_EQ(field->text(), k("1200"));

    // The number typed and the field left: the popup follows the account found.
    field->setText(k("1000"));
    // setText emits neither textEdited nor editingFinished, so both signals are sent by hand to
    // stand for typing and for leaving the field.
    emit field->textEdited(field->text());
    emit field->editingFinished();
    EXPECT_EQ(e->text(k("account")), k("Kasse"));
    EXPECT_EQ(popup->currentText(), k("Kasse"));
    EXPECT_EQ(alerts.count(), 0);
    // The focus moved on to the invoice number, its text selected.
    auto* number = child<QLineEdit>(&w, "numberField");
    e->setValue(k("number"), Value::string(k("R-12")));
    // The number was set directly on the record. The controller is told so that the window's field
    // shows R-12 before its selection is checked.
    ctl.itemsController->objectDidChange(e);
    field->setFocus();
    emit field->editingFinished();
    // The window's own focusWidget is asked, not the application's, because it answers even while
    // the window is not active.
    EXPECT_EQ(w.focusWidget(), number);
    EXPECT_EQ(number->selectedText(), k("R-12"));

    // A number that is no account: the alert, the entry as it was.
    field->setText(k("1000 "));
    emit field->textEdited(field->text());
    emit field->editingFinished();
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(e->text(k("accountNumber")), k("1000"));
    EXPECT_EQ(e->text(k("account")), k("Kasse"));
    // The field's text selected for retyping.
    EXPECT_EQ(w.focusWidget(), field);
    EXPECT_EQ(field->selectedText(), k("1000 "));

    // A popover button asks for its view by tag.
    QList<int> tags;
    QObject::connect(&w, &ItemWindow::popoverRequested, &w, [&tags](int tag, QWidget*) { tags << tag; });
    for (const char* name : {"datePopoverButton", "accountPopoverButton", "groupPopoverButton"})
        QTest::mouseClick(child<QWidget>(&w, name), Qt::LeftButton);
    // One tag for each button, in the order of the clicks, so no button asks twice or for
    // another's view.
    EXPECT_EQ(tags, (QList<int>{popovertag::Date, popovertag::Accounts, popovertag::Categories}));
    c().entries().cancelItemSheet();
}

} // namespace

// The road of an entry made from a template: chosen in the popover, saved,
// found with its computed keys in the database file after the next autosave.
TEST(TemplateRoad, AnEntryMadeFromATemplateReachesTheDatabaseFile)
{
    testsupport::TestServices t;
    t.clearDataFolders();
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    // The year's "2015" and the tab's "Juni" are expected again below as the saved entry's
    // parentYear and parentTab.
    year->setValue(k("dateValue"), Value::string(k("2015")));
    auto tab = Record::create(RecordType::Thelist);
    tab->setValue(k("title"), Value::string(k("Juni")));
    year->mutableRecords(k("thelists")).append(tab);
    client->mutableRecords(k("theYears")).append(year);
    auto account = Record::create(RecordType::Account);
    account->setValue(k("number"), Value::string(k("4930")));
    account->setValue(k("title"), Value::string(k("Bürobedarf")));
    client->mutableRecords(k("accounts")).append(account);
    auto tmpl = Record::create(RecordType::Item);
    tmpl->setValue(k("kind"), Value::int32(1));
    tmpl->setValue(k("title"), Value::string(k("Druckerpapier")));
    tmpl->setValue(k("account"), Value::string(k("Bürobedarf")));
    tmpl->setValue(k("amount"), Value::float32(119.0f));
    tmpl->setValue(k("taxBool"), Value::boolean(true));
    tmpl->setValue(k("taxTag"), Value::int32(1));
    client->mutableRecords(k("arrayOne")).append(tmpl);
    // The file has to exist before awakeFromNib, since the delegate loads the client from it and
    // the views have no other source here.
    ASSERT_TRUE(testsupport::writeDatabase(t.paths, {client}));
    t.markStartedBefore();
    writeInterfaceFirstStartSettings(t.settings);
    t.settings.setInteger(k("prefs1Rate"), 19);

    QObject owner;
    const SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(t.services, ctl);
    testsupport::FakeAppWindows windows;
    delegate.setWindows(&windows);
    AddController controller(t.services, ctl);
    controller.entries().setAmountLocale(k("de_DE"));
    controller.awakeEntryEditor();
    ASSERT_TRUE(delegate.awakeFromNib());
    t.scheduler.advance(0.5);
    ItemWindow window(&controller);
    const QHash<int, QWidget*> views = makeLookupPopoverViews(&controller, &window);

    controller.entries().addItem();
    auto* templates = static_cast<SearchListPopoverView*>(views.value(popovertag::Templates));
    templates->show();
    const QRect cell = templates->table()->visualRect(templates->table()->model()->index(0, 0));
    QTest::mouseClick(templates->table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(templates->table()->viewport(), Qt::LeftButton, {}, cell.center());
    t.scheduler.advance(0.3);
    // The amount has reached the window's field from the template, written with the German comma
    // set above.
    EXPECT_EQ(window.findChild<QLineEdit*>(k("sumField"))->text(), k("119,00"));
    QTest::mouseClick(window.findChild<QPushButton*>(k("okButton")), Qt::LeftButton);
    ASSERT_EQ(t.alerts.count(), 0);
    // No alert and a closed window mean the entry was accepted; otherwise the file would be read
    // for nothing.
    ASSERT_FALSE(controller.entries().itemWindow().visible());

    t.scheduler.advance(30);
    auto saved = testsupport::readDatabase(t.paths);
    ASSERT_TRUE(saved.ok());
    const RecordList& entries =
        saved->first()->records(k("theYears")).first()->records(k("thelists")).first()->records(k("items"));
    // The list's only entry is the one made here, since the database was written with an empty
    // tab.
    ASSERT_EQ(entries.size(), 1);
    const Record& e = *entries.first();
    EXPECT_EQ(e.text(k("title")), k("Druckerpapier"));
    EXPECT_EQ(e.text(k("account")), k("Bürobedarf"));
    EXPECT_EQ(e.text(k("accountNumber")), k("4930"));
    EXPECT_EQ(e.text(k("parentTab")), k("Juni"));
    EXPECT_EQ(e.text(k("parentYear")), k("2015"));
    // The amounts are compared bit for bit, with no tolerance. At 19 percent a gross amount of 119
    // splits into 119 / 1.19 = 100 net and 19 tax. Both amounts are stored negative here, the tax
    // positive.
    EXPECT_TRUE(sameBits(-119.0f, e.floatValue(k("finalAmount"))));
    EXPECT_TRUE(sameBits(-100.0f, e.floatValue(k("finalAmountWithout"))));
    EXPECT_TRUE(sameBits(19.0f, e.floatValue(k("taxFeeGet"))));
}

// With SELVANO_SHOTS set to a folder: pictures of the entry window and the
// popover's date, accounts, categories and templates views, in German and English.
TEST(LookupViewPictures, SavedWhenAsked)
{
    const QString folder = qEnvironmentVariable("SELVANO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? k("de") : k("en");
        // A default-constructed QLocale is a copy of the current default, kept so that it can be
        // set again at the end of each round.
        const QLocale before;
        QLocale::setDefault(QLocale(language == Localizer::Language::German ? k("de_DE") : k("en_US")));
        testsupport::TestServices t;
        Localizer localizer(language);
        t.services.localizer = &localizer;
        writeInterfaceFirstStartSettings(t.settings);
        QObject owner;
        const SharedControllers ctl = makeSharedControllers(&owner);
        auto client = Record::create(RecordType::Client);
        auto year = Record::create(RecordType::Year);
        auto tab = Record::create(RecordType::Thelist);
        year->mutableRecords(k("thelists")).append(tab);
        client->mutableRecords(k("theYears")).append(year);
        for (const auto& [number, title] : {std::pair{"1000", "Kasse"}, {"1200", "Bank"}, {"4930", "Bürobedarf"},
                                            {"8400", "Erlöse 19 % USt"}}) {
            auto a = Record::create(RecordType::Account);
            a->setValue(k("number"), Value::string(k(number)));
            a->setValue(k("title"), Value::string(k(title)));
            client->mutableRecords(k("accounts")).append(a);
        }
        for (const char* title : {"Büro", "Reisekosten", "Honorare"}) {
            auto g = Record::create(RecordType::Group);
            g->setValue(k("title"), Value::string(k(title)));
            client->mutableRecords(k("groups")).append(g);
        }
        auto tmpl = Record::create(RecordType::Item);
        tmpl->setValue(k("title"), Value::string(k("Druckerpapier")));
        tmpl->setValue(k("account"), Value::string(k("Bürobedarf")));
        tmpl->setValue(k("amount"), Value::float32(59.5f));
        client->mutableRecords(k("arrayOne")).append(tmpl);
        // The client is filled completely before it is handed over, so the controllers see all its
        // lists at once and need no contentDidChange here.
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        AddController c(t.services, ctl);
        c.entries().setAmountLocale(language == Localizer::Language::German ? k("de_DE") : k("en_US"));
        c.awakeEntryEditor();
        QWidget main;
        main.setGeometry(0, 0, 1000, 700);
        main.show();
        ItemWindow w(&c, &main);
        // Made without a parent, so each view is shown and grabbed as a window of its own and must
        // be deleted in the loop below.
        const QHash<int, QWidget*> views = makeLookupPopoverViews(&c, nullptr);
        c.entries().addItem();
        c.entries().selectExpense();
        c.lookup().chooseAccountTitle(k("Bürobedarf"));
        t.scheduler.advance(0.2);
        QApplication::processEvents();
        std::printf("entry window %d x %d\n", w.width(), w.height());
        // The language ends the file name, so the second round does not overwrite the first:
        // entrywindow_de.png, then entrywindow_en.png.
        w.grab().save(folder + k("/entrywindow_") + suffix + k(".png"));
        for (auto it = views.cbegin(); it != views.cend(); ++it) {
            it.value()->show();
            QApplication::processEvents();
            // The tag in the name keeps the pictures of the views apart within one language.
            it.value()->grab().save(folder + k("/popover%1_").arg(it.key()) + suffix + k(".png"));
            delete it.value();
        }
        c.entries().cancelItemSheet();
        QLocale::setDefault(before);
    }
}

// The entry window draws the controller's state and hands the user's typing
// back; it keeps nothing of its own.
#include "editing/itemwindow.h"
#include "editing/popoverviews.h"
#include "platform/popover.h"
#include "platform/datefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "entryfixture.h"
#include "platform/localization.h"
#include "support/windowfit.h"

// Readable dates in failure messages.
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }

using namespace selvano;
using namespace selvano::testing;
using Mode = AddController::ItemWindowMode;

namespace {
class ItemWindowTest : public EntryFixture {};

template <class T>
T* child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(k(name));
    EXPECT_TRUE(c) << name;
    return c;
}
} // namespace

TEST_F(ItemWindowTest, ShowsTheAmountFieldStateAndHandsTypingBack)
{
    settings.setBool(k("prefsAlwaysRememberLastSettings"), true);
    settings.setInteger(k("itemRememberKind"), 1);
    ItemWindow w(&c());
    auto* sum = child<QLineEdit>(w, "sumField");
    auto* sign = child<QLabel>(w, "algebraicField");
    EXPECT_FALSE(w.isVisible());

    c().entries().addItem();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(sum->isEnabled()); // the remembered kind is an expense
    EXPECT_EQ(sign->text(), k("-"));
    EXPECT_EQ(sum->palette().color(QPalette::Text), colors::red());
    EXPECT_EQ(sign->palette().color(QPalette::WindowText), colors::red());
    EXPECT_FALSE(child<QPushButton>(w, "newButton")->isHidden());
    EXPECT_TRUE(child<QPushButton>(w, "itemNextButton")->isHidden());

    // The user types and leaves the field.
    sum->setText(k("12,5"));
    emit sum->textEdited(sum->text());
    emit sum->editingFinished();
    const RecordPtr e = selected();
    EXPECT_EQ(e->value(k("amount")), Value::float32(12.5f));
    EXPECT_EQ(sum->text(), k("12,50"));
    EXPECT_TRUE(sameBits(-12.5f, e->floatValue(k("finalAmount"))));

    // Bound text fields write the entry's keys; the income button switches the kind.
    auto* title = child<QLineEdit>(w, "titleField");
    title->setText(k("Kaffee"));
    emit title->textEdited(title->text());
    EXPECT_EQ(e->text(k("title")), k("Kaffee"));
    child<QPushButton>(w, "incomeButton")->click();
    scheduler.runPending();
    EXPECT_EQ(sign->text(), k("+"));
    EXPECT_EQ(sum->palette().color(QPalette::Text), colors::green());
    EXPECT_TRUE(sameBits(12.5f, e->floatValue(k("finalAmount"))));

    child<QPushButton>(w, "okButton")->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ItemWindowTest, TaxSegmentsShowTheRatesAndSetTheTag)
{
    settings.setDouble(k("prefs2Rate"), 7.0);
    ItemWindow w(&c());
    c().entries().addItem();
    c().entries().windowDidBecomeKey();
    auto* second = child<QPushButton>(w, "taxSegment1");
    EXPECT_EQ(second->text(), k("7 %"));
    // The rates count only with VAT: their buttons wait for the VAT box.
    for (const char* name : {"taxSegment0", "taxSegment1", "taxSegment2", "taxExemptButton", "notTaxableButton"})
        EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
    child<QCheckBox>(w, "taxCheckBox")->click();
    EXPECT_TRUE(selected()->flag(k("taxBool")));
    for (const char* name : {"taxSegment0", "taxSegment1", "taxSegment2", "taxExemptButton", "notTaxableButton"})
        EXPECT_TRUE(child<QPushButton>(w, name)->isEnabled()) << name;
    second->click();
    EXPECT_EQ(selected()->intValue(k("taxTag")), 2);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(child<QPushButton>(w, "taxSegment0")->isChecked());
    child<QPushButton>(w, "notTaxableButton")->click();
    EXPECT_EQ(selected()->intValue(k("taxTag")), 5);
    EXPECT_FALSE(second->isChecked());
}

namespace {
// The default locale for as long as it lives; windows made meanwhile read and show dates in it.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale& l) { QLocale::setDefault(l); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::system()); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
};

QDate localDay(const RecordPtr& e)
{
    const std::optional<Date> d = e->value(k("date")).toDate();
    return d ? d->toDateTime().toLocalTime().date() : QDate();
}
} // namespace

// A date typed whole into the entry window's date field gives that date, in
// German and in English; a text that is no date is refused and the entry
// keeps its date. Today is 2015-06-15: "95" is 1995, "26" is 2026.
TEST_F(ItemWindowTest, TypedDatesGiveTheirDateAndNoDateIsRefused)
{
    struct Typed {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* text;
        QDate expected; // invalid: refused
    };
    const QDate jan15(2026, 1, 15);
    const QDate kept(2015, 6, 10);
    const Typed cases[] = {
        {QLocale::German, QLocale::Germany, "15.01.26", jan15},
        {QLocale::German, QLocale::Germany, "15.1.26", jan15},
        {QLocale::German, QLocale::Germany, "5.1.26", QDate(2026, 1, 5)},
        {QLocale::German, QLocale::Germany, "5.1.2026", QDate(2026, 1, 5)},
        {QLocale::German, QLocale::Germany, "15.01.2026", jan15},
        {QLocale::German, QLocale::Germany, "150126", jan15},
        {QLocale::German, QLocale::Germany, "3.7.95", QDate(1995, 7, 3)},
        {QLocale::German, QLocale::Germany, "31.02.26", {}},
        {QLocale::German, QLocale::Germany, "abc", {}},
        {QLocale::English, QLocale::UnitedStates, "1/15/26", jan15},
        {QLocale::English, QLocale::UnitedStates, "01/15/2026", jan15},
        {QLocale::English, QLocale::UnitedStates, "31.02.26", {}},
        {QLocale::English, QLocale::UnitedStates, "abc", {}},
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(std::string(t.text) + " in " + QLocale::languageToString(t.language).toStdString());
        const DefaultLocale locale(QLocale(t.language, t.territory));
        ItemWindow w(&c());
        const RecordPtr e = existingEntry(k("Kaffee"));
        e->setValue(k("date"), Value::date(Date::fromDateTime(QDateTime(kept, QTime(9, 30)))));
        select(e);
        c().entries().editItem();
        ASSERT_TRUE(w.isVisible());
        const int alertsBefore = alerts.count();

        QWidget* field = child<QWidget>(w, "dateField");
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromUtf8(t.text));
        QTest::keyClick(field, Qt::Key_Return);

        const QDate expected = t.expected.isValid() ? t.expected : kept;
        EXPECT_EQ(localDay(e), expected);
        EXPECT_EQ(e->value(k("date")).toDate()->toDateTime().toLocalTime().time(), QTime(9, 30));
        auto* shown = qobject_cast<QLineEdit*>(field);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text(), QLocale().toString(expected, dateFieldFormat(QLocale())));
        EXPECT_EQ(alerts.count() - alertsBefore, t.expected.isValid() ? 0 : 1);
        c().entries().closeItemSheet();
    }
}

TEST_F(ItemWindowTest, ABalancingEntryReachedWithNextIsShownReadOnly)
{
    // Next and Previous can land on the balancing entry of a depreciation; it takes no typing.
    settings.setString(k("locBalancingItem"), k("Ausgleichsposten"));
    ItemWindow w(&c());
    auto plain = existingEntry(k("Laptop"), 1, "800");
    plain->setValue(k("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, 6, 1), QTime(12, 0)))));
    auto balancing = existingEntry(k("Ausgleichsposten Laptop"), 1, "800");
    balancing->setValue(k("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, 6, 2), QTime(12, 0)))));
    balancing->setValue(k("finalAmount"), Value::float32(800));
    ctl.itemsController->rearrangeObjects();
    select(plain);
    c().entries().editItem();
    ASSERT_EQ(window().mode, Mode::EditEntry);
    EXPECT_TRUE(child<QLineEdit>(w, "titleField")->isEnabled() && !child<QLineEdit>(w, "titleField")->isReadOnly());
    child<QPushButton>(w, "itemNextButton")->click();
    scheduler.runPending();
    ASSERT_EQ(selected(), balancing);
    const Dict before = balancing->properties();

    EXPECT_TRUE(window().readOnly);
    EXPECT_FALSE(child<QLineEdit>(w, "sumField")->isEnabled());
    for (const char* name : {"titleField", "numberField", "receiptField", "commentField", "accountField"})
        EXPECT_TRUE(child<QLineEdit>(w, name)->isReadOnly()) << name;
    for (const char* name : {"expenseButton", "incomeButton", "taxSegment0", "notTaxableButton"})
        EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QCheckBox>(w, "taxCheckBox")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w, "unpaidCheckBox")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(w, "groupPopUp")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "dateField")->isEnabled());

    // What reaches the controller anyway changes nothing.
    c().entries().setSumFieldText(k("5"));
    c().entries().sumFieldEditingEnded();
    c().entries().setEntryValue(k("title"), Value::string(k("Anders")));
    c().entries().selectIncome();
    c().entries().setEntryValue(k("taxBool"), Value::boolean(true));
    scheduler.runPending();
    EXPECT_EQ(balancing->properties(), before);

    // Back on an ordinary entry, everything is editable again.
    child<QPushButton>(w, "itemPreviousButton")->click();
    scheduler.runPending();
    EXPECT_FALSE(window().readOnly);
    EXPECT_TRUE(child<QLineEdit>(w, "sumField")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(w, "titleField")->isReadOnly());
    EXPECT_TRUE(child<QPushButton>(w, "expenseButton")->isEnabled());
}

TEST_F(ItemWindowTest, OpensCentredOnTheMainWindowAndItsHelpShowsTheWholeText)
{
    QWidget main;
    main.setGeometry(40, 60, 500, 400);
    main.show();
    ItemWindow w(&c(), &main);
    c().entries().addItem();
    ASSERT_TRUE(w.isVisible());
    QApplication::processEvents();
    EXPECT_LE((w.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 10);

    child<QPushButton>(w, "itemHelpButton")->click();
    QApplication::processEvents();
    auto* help = child<QLabel>(w, "itemHelpDrawer");
    ASSERT_TRUE(help->isVisible());
    // Tall enough for every line of the text at its width, and inside the window.
    EXPECT_GE(help->height(), help->heightForWidth(help->width()));
    EXPECT_TRUE(w.rect().contains(help->geometry())) << help->geometry().height();
}

// The entry's own DATEV data: the box turns them on and opens the two fields;
// what is typed lands in the entry's keys, and the view follows the entry shown.
TEST_F(ItemWindowTest, TheDatevPopoverSetsTheEntrysOwnDatevData)
{
    ItemWindow w(&c());
    QList<int> tags;
    QObject::connect(&w, &ItemWindow::popoverRequested, [&tags](int tag, QWidget*) { tags << tag; });
    child<QPushButton>(w, "itemDatevButton")->click();
    child<QToolButton>(w, "itemHelpPopoverButton")->click();
    EXPECT_EQ(tags, (QList<int>{popovertag::Datev, popovertag::EntryHelp}));

    const QHash<int, QWidget*> views = makeEntryPopoverViews(&c(), &w);
    auto* view = qobject_cast<DatevPopoverView*>(views.value(popovertag::Datev));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->ownDataBox()->isEnabled()); // no entry

    auto first = existingEntry(k("Miete"), 1, "500");
    auto second = existingEntry(k("Honorar"), 2, "800");
    select(first);
    EXPECT_TRUE(view->ownDataBox()->isEnabled());
    EXPECT_FALSE(view->accountField()->isEnabled());
    view->ownDataBox()->click();
    EXPECT_TRUE(first->flag(k("customDatevData")));
    ASSERT_TRUE(view->accountField()->isEnabled());
    QTest::keyClicks(view->accountField(), k("1800 "));
    QTest::keyClicks(view->keyField(), k("9"));
    EXPECT_EQ(first->text(k("customDatevAccount")), k("1800"));
    EXPECT_EQ(first->text(k("customDatevKey")), k("9"));

    select(second);
    EXPECT_FALSE(view->ownDataBox()->isChecked());
    EXPECT_EQ(view->accountField()->text(), QString());
    EXPECT_FALSE(view->keyField()->isEnabled());
    EXPECT_FALSE(second->flag(k("customDatevData")));
    select(first);
    EXPECT_TRUE(view->ownDataBox()->isChecked());
    EXPECT_EQ(view->accountField()->text(), k("1800"));
    // Off again: the export takes the defaults; the typed values stay for later.
    view->ownDataBox()->click();
    EXPECT_FALSE(first->flag(k("customDatevData")));
    EXPECT_EQ(first->text(k("customDatevKey")), k("9"));
    EXPECT_FALSE(view->keyField()->isEnabled());
}

// Tab runs through the fields as the window shows them, top to bottom, then
// through the receipt's buttons and the button row from left to right, and
// back to the date: buttons added later by the side ledgers and the receipt
// area take their places in that order too.
TEST_F(ItemWindowTest, TabFollowsTheFieldsInReadingOrderThenTheButtons)
{
    ItemWindow w(&c());
    auto* receipt = new QWidget;
    auto* receiptLayout = new QHBoxLayout(receipt);
    for (const char* name : {"chooseReceiptButton", "scanReceiptButton"}) {
        auto* b = new QPushButton(k(name), receipt);
        b->setObjectName(k(name));
        receiptLayout->addWidget(b);
    }
    w.addAttachmentView(receipt);
    auto* ledger = new QPushButton(k("Inventar"));
    ledger->setObjectName(k("inventoryButton"));
    w.addLedgerButton(ledger);
    c().entries().addItem();
    ASSERT_TRUE(w.isVisible());
    child<QPushButton>(w, "incomeButton")->click(); // the amount field takes typing from now on
    scheduler.advance(0);

    // Every stop of the chain, from the date field round to it again.
    const auto stop = [&w](QWidget* x) {
        return x->window() == &w && (x->focusPolicy() & Qt::TabFocus) && x->isVisibleTo(&w) && x->isEnabled();
    };
    QWidget* date = child<QWidget>(w, "dateField");
    QWidget* first = date;
    while (!stop(first))
        first = first->nextInFocusChain();
    QStringList names;
    QWidget* x = first;
    for (int i = 0; i < 1000; ++i) {
        if (stop(x) && !x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("qt_")))
            names << x->objectName();
        x = x->nextInFocusChain();
        if (x == first)
            break;
    }
    ASSERT_EQ(x, first) << "the chain comes back to the date";
    const QStringList order = {"titleField",   "numberField", "receiptField",        "expenseButton",       "incomeButton",
                               "sumField",     "taxCheckBox", "unpaidCheckBox",      "groupPopUp",          "accountField",
                               "accountPopUp", "commentField", "chooseReceiptButton", "scanReceiptButton",  "itemHelpButton",
                               "itemSettingsButton", "inventoryButton", "newButton", "okButton"};
    qsizetype last = -1;
    for (const QString& name : order) {
        const qsizetype at = names.indexOf(name);
        EXPECT_GT(at, last) << name.toStdString() << " in " << names.join(u' ').toStdString();
        last = std::max(last, at);
    }
    EXPECT_EQ(names.last(), k("okButton")) << names.join(u' ').toStdString();
}

namespace {
// Presses Tab on whatever has the keyboard until `target` has it; false when it never comes.
bool tabTo(QWidget* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        QTest::keyClick(focus, Qt::Key_Tab, modifiers);
    }
    return QApplication::focusWidget() == target;
}

void pressOnFocus(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, key);
}

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}
} // namespace

// A user without a mouse: Tab reaches the VAT choices, the arrow keys move among the five as in
// a radio group and choose as they go (one Tab stop for the group, at the choice made), and each
// choice by key is a click of its button, which sets the entry's tag and, computed, its rate.
TEST_F(ItemWindowTest, KeysAloneReachAndChooseEachVatChoice)
{
    settings.setDouble(k("prefs1Rate"), 19.0);
    settings.setDouble(k("prefs2Rate"), 7.0);
    settings.setDouble(k("prefs3Rate"), 0.0);
    for (const bool tagAutomatically : {false, true}) {
        SCOPED_TRACE(tagAutomatically ? "tag 1 with the VAT box" : "no tag with the VAT box");
        settings.setBool(k("setTaxAutomatically"), tagAutomatically);
        ItemWindow w(&c());
        c().entries().addItem();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const char* const names[] = {"taxSegment0", "taxSegment1", "taxSegment2", "taxExemptButton", "notTaxableButton"};
        QHash<QString, int> clicks;
        for (const char* name : names)
            QObject::connect(child<QPushButton>(w, name), &QPushButton::clicked, [&clicks, name] { ++clicks[k(name)]; });

        ASSERT_TRUE(tabTo(child<QPushButton>(w, "expenseButton"))) << focusName().toStdString();
        pressOnFocus(Qt::Key_Space);
        scheduler.runPending();
        auto* vat = child<QCheckBox>(w, "taxCheckBox");
        ASSERT_TRUE(tabTo(vat)) << focusName().toStdString();
        pressOnFocus(Qt::Key_Space);
        ASSERT_TRUE(selected()->flag(k("taxBool")));
        QTest::keyClick(vat, Qt::Key_Tab);
        // Tab lands on the choice made, or on the first while none is.
        EXPECT_EQ(focusName(), k("taxSegment0"));
        if (!tagAutomatically) {
            EXPECT_EQ(selected()->intValue(k("taxTag")), 0);
            pressOnFocus(Qt::Key_Space);
        }
        EXPECT_EQ(selected()->intValue(k("taxTag")), 1);

        // Right through every choice and back with Left: each key chooses the choice it reaches.
        const struct {
            Qt::Key key;
            const char* reached;
            int tag;
            float rate;
        } steps[] = {
            {Qt::Key_Right, "taxSegment1", 2, 7.0f},    {Qt::Key_Right, "taxSegment2", 3, 0.0f},
            {Qt::Key_Right, "taxExemptButton", 4, 0.0f}, {Qt::Key_Right, "notTaxableButton", 5, 0.0f},
            {Qt::Key_Left, "taxExemptButton", 4, 0.0f},  {Qt::Key_Left, "taxSegment2", 3, 0.0f},
            {Qt::Key_Left, "taxSegment1", 2, 7.0f},      {Qt::Key_Left, "taxSegment0", 1, 19.0f},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.reached);
            const int clicksBefore = clicks.value(k(step.reached));
            pressOnFocus(step.key);
            EXPECT_EQ(focusName(), k(step.reached));
            EXPECT_EQ(clicks.value(k(step.reached)), clicksBefore + 1) << "chosen by a click of its button";
            EXPECT_EQ(selected()->intValue(k("taxTag")), step.tag);
            EXPECT_TRUE(child<QPushButton>(w, step.reached)->isChecked());
            c().entries().calculateItem();
            EXPECT_TRUE(sameBits(step.rate, selected()->floatValue(k("taxPerecent"))));
        }

        // The group is one Tab stop: Tab leaves it, Shift+Tab comes back to the choice made.
        pressOnFocus(Qt::Key_Right); // 7 %
        pressOnFocus(Qt::Key_Tab);
        EXPECT_EQ(focusName(), k("unpaidCheckBox"));
        pressOnFocus(Qt::Key_Backtab);
        EXPECT_EQ(focusName(), k("taxSegment1"));
        EXPECT_EQ(selected()->intValue(k("taxTag")), 2);
        // Another entry without a choice: Tab from the VAT box lands on the first choice again.
        const RecordPtr chosen = selected();
        select(existingEntry(k("Ohne"), 1));
        select(chosen);
        select(existingEntry(k("Noch ohne"), 1));
        setEntry("taxBool", Value::boolean(true));
        vat->setFocus();
        pressOnFocus(Qt::Key_Tab);
        EXPECT_EQ(focusName(), k("taxSegment0"));
        c().entries().cancelItemSheet();
    }
}

// Save and next by keyboard: the new entry starts at its date, where the user types on.
TEST_F(ItemWindowTest, SaveAndNextPutsTheCaretIntoTheNewEntrysDate)
{
    settings.setBool(k("prefsAlwaysRememberLastSettings"), true);
    ItemWindow w(&c());
    c().entries().addItem();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* date = child<QWidget>(w, "dateField");
    EXPECT_EQ(QApplication::focusWidget(), date);
    for (const char* title : {"Papier", "Toner"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(tabTo(child<QLineEdit>(w, "titleField")));
        QTest::keyClicks(QApplication::focusWidget(), k(title));
        ASSERT_TRUE(tabTo(child<QPushButton>(w, "expenseButton")));
        pressOnFocus(Qt::Key_Space);
        scheduler.runPending();
        ASSERT_TRUE(tabTo(child<QLineEdit>(w, "sumField")));
        QTest::keyClicks(QApplication::focusWidget(), k("12,50"));
        auto* next = child<QPushButton>(w, "newButton");
        ASSERT_TRUE(tabTo(next));
        const RecordPtr typed = selected();
        pressOnFocus(Qt::Key_Space);
        scheduler.runPending();
        ASSERT_NE(selected(), typed) << "a new entry";
        EXPECT_EQ(typed->text(k("title")), k(title));
        EXPECT_EQ(QApplication::focusWidget(), date) << focusName().toStdString();
        auto* field = qobject_cast<QLineEdit*>(date);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->selectedText(), field->text()) << "typing replaces the date shown";
    }
    EXPECT_EQ(tabEntries().size(), 3);
}

// With its help drawer open the entry window, with the side ledgers' buttons as the program
// gives it, fits a 1024×768 desktop: its buttons and the help are on the screen, every text
// whole, in German and in English, for a new entry and for one edited.
TEST_F(ItemWindowTest, WithItsHelpOpenTheWindowFitsASmallScreenAndCutsNoText)
{
    const RecordPtr earlier = existingEntry(k("Kaffee"));
    existingEntry(k("Tee"));
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        SCOPED_TRACE(int(language));
        Localizer texts(language);
        ASSERT_TRUE(texts.hasTranslations());
        Services inLanguage = services;
        inLanguage.localizer = &texts;
        AddController controller(inLanguage, ctl);
        controller.entries().setAmountLocale(k("de_DE"));
        controller.awakeEntryEditor();
        ItemWindow w(&controller);
        for (const char* ledger : {"Cash Book\u2026", "Depreciation\u2026", "Inventory\u2026"})
            w.addLedgerButton(new QPushButton(texts.text(QString::fromUtf8(ledger))));
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(edit ? "edited" : "new");
            if (edit) {
                select(earlier);
                controller.entries().editItem();
            } else {
                controller.entries().addItem();
            }
            ASSERT_TRUE(w.isVisible());
            if (!controller.entries().itemWindow().helpDrawerOpen)
                child<QPushButton>(w, "itemHelpButton")->click();
            QApplication::processEvents();
            auto* help = child<QWidget>(w, "itemHelpDrawerScroll");
            ASSERT_TRUE(help->isVisible());
            EXPECT_TRUE(testsupport::fitsSmallScreen(&w));
            EXPECT_TRUE(testsupport::noTextCut(&w));
            EXPECT_TRUE(w.rect().contains(help->geometry()));
            EXPECT_GE(help->width(), 160) << "the help is too narrow to read";
            controller.entries().cancelItemSheet();
            QApplication::processEvents();
        }
    }
}

// Return in a one-line field is OK, drawn as the window's default: the field's own action first
// (a typed date, an amount taken and computed), then the checks, and the window closes. In the
// account number Return only looks the account up. What the field refuses keeps the window open.
TEST_F(ItemWindowTest, ReturnInAOneLineFieldPressesOkAfterTheFieldsOwnAction)
{
    auto account = Record::create(RecordType::Account);
    account->setValue(k("number"), Value::string(k("4930")));
    account->setValue(k("title"), Value::string(k("Bürobedarf")));
    ctl.accountController->addObject(account);
    const struct {
        const char* field;
        const char* typed;
        bool closes;
        const char* key;      // the entry's key the field writes
        Value stored;         // what it holds afterwards
    } cases[] = {
        {"titleField", "Toner", true, "title", Value::string(k("Toner"))},
        {"numberField", "RE-7", true, "number", Value::string(k("RE-7"))},
        {"receiptField", "B-12", true, "misc1", Value::string(k("B-12"))},
        {"commentField", "bar bezahlt", true, "comment", Value::string(k("bar bezahlt"))},
        {"sumField", "119", true, "amount", Value::float32(119.0f)},
        {"sumField", "abc", false, "amount", Value::float32(10.0f)},
        {"dateField", "15.01.15", true, "date", Value()},
        {"dateField", "31.02.15", false, "date", Value()},
        {"accountField", "4930", false, "account", Value::string(k("Bürobedarf"))},
    };
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany)); // the dates typed
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        ItemWindow w(&this->c());
        const RecordPtr e = existingEntry(k("Kaffee"));
        e->setValue(k("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, 6, 10), QTime(9, 30)))));
        select(e);
        this->c().entries().editItem();
        ASSERT_TRUE(w.isVisible());
        const int alertsBefore = alerts.count();
        int oks = 0;
        QObject::connect(child<QPushButton>(w, "okButton"), &QPushButton::clicked, [&oks] { ++oks; });

        auto* field = child<QLineEdit>(w, c.field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, k(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        scheduler.runPending();

        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(oks, c.closes ? 1 : 0);
        EXPECT_EQ(alerts.count() - alertsBefore, c.closes || k(c.field) == k("accountField") ? 0 : 1)
            << (alerts.count() ? alerts.last().message.toStdString() : std::string());
        if (k(c.key) == k("date")) {
            EXPECT_EQ(localDay(e), c.closes ? QDate(2015, 1, 15) : QDate(2015, 6, 10));
        } else {
            EXPECT_EQ(e->value(k(c.key)), c.stored);
        }
        if (k(c.field) == k("sumField") && c.closes) {
            EXPECT_TRUE(sameBits(-119.0f, e->floatValue(k("finalAmount")))) << "computed before it closed";
        }
        if (k(c.field) == k("accountField")) {
            EXPECT_EQ(e->text(k("accountNumber")), k("4930"));
        }
        this->c().entries().cancelItemSheet();
    }
}

// An entry opened for editing takes typing at its date, wherever the keyboard was in the
// window when it last closed.
TEST_F(ItemWindowTest, AnEntryOpenedForEditingStartsAtItsDate)
{
    ItemWindow w(&c());
    const RecordPtr first = existingEntry(k("Kaffee"));
    const RecordPtr second = existingEntry(k("Tee"));
    auto* date = child<QLineEdit>(w, "dateField");
    for (const RecordPtr& e : {first, second}) {
        SCOPED_TRACE(e->text(k("title")).toStdString());
        select(e);
        c().entries().editItem();
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), date) << (w.focusWidget() ? w.focusWidget()->objectName().toStdString() : "");
        EXPECT_EQ(date->selectedText(), date->text()) << "typing replaces the date shown";
        auto* ok = child<QPushButton>(w, "okButton");
        ok->setFocus(); // closed with OK by keyboard
        ok->click();
        ASSERT_FALSE(w.isVisible());
    }
}

// The calculator opens on the control the arrow keys work in: the chosen part, where Right
// chooses the next; in net mode the net amount, ready for typing.
TEST_F(ItemWindowTest, TheCalculatorOpensOnAControlTheArrowsWorkIn)
{
    ItemWindow w(&c());
    existingEntry(k("Kaffee"), 1, "119");
    c().entries().editItem();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QtPopover popover(&w);
    const QHash<int, QWidget*> views = makeEntryPopoverViews(&c(), &w);
    QWidget* calculator = views.value(popovertag::Calculator);
    ASSERT_TRUE(calculator);
    auto* anchor = child<QPushButton>(w, "calculatorButton");

    settings.setInteger(k("selectedSplitIndex"), 0);
    popover.show(calculator, anchor);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(*calculator, "quarterButton")) << focusName().toStdString();
    pressOnFocus(Qt::Key_Right);
    EXPECT_EQ(settings.integerValue(k("selectedSplitIndex")), 1);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(*calculator, "halfButton")) << focusName().toStdString();
    popover.close();

    settings.setInteger(k("calculatorHelpIndex"), 1);
    popover.show(calculator, anchor);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(*calculator, "sumFieldCalChelp")) << focusName().toStdString();
    popover.close();
    c().entries().closeItemSheet();
}

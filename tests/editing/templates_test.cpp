// Templates, quick-add rows and duplicating entries; the account lookup by
// number and by title; the popover's choices (category, account, template,
// today); the sheets' end handler.
#include "editing/chartlookup.h"

#include <QSignalSpy>

#include "entryfixture.h"

using namespace selvano;
using namespace selvano::testing;
using Table = AddController::QuickAddTable;

// Drives templates, quick-add rows, account lookups, popover choices and sheets through one
// controller object, c(), and reads the outcome from records, window fields, recorded alerts and
// signal spies. A typical test puts records into the client or the tab, selects an entry, calls
// one action and then advances the scheduler, since delayed work such as the title lookup runs
// only when the test moves the clock. The fixture counts the notifications that close the popover,
// so tests can tell a finished choice from a refused one. The metatype declaration lets a spy hand
// the table enum back through value<Table>().
Q_DECLARE_METATYPE(selvano::AddController::QuickAddTable)

namespace {

// Compared with the alert's message after passing through L(), so a change to the wording of the
// refusal has to be made here as well.
const char kNoAccount[] =
    "Account does not exist. Please check the number and, if needed, create the account in Preferences.";

// Adds chart, category and expense builders to EntryFixture. GoogleTest constructs a new fixture
// for each test, so records, alerts and the close counter never carry over from one test to the
// next.
class Templates : public EntryFixture {
protected:
    Templates()
    {
        // The popover itself is not part of these tests; the notification that closes it is
        // counted instead. A choice that works must raise the count by exactly one, a refused one
        // must leave it at 0.
        notifications.addObserver(CLOSEMULTIPOPOVERNF, &owner, [this] { ++closes; });
    }

    // Appends straight to the client's stored list, which goes past the controller.
    // contentDidChange() then makes the controller take up the new record; without it the
    // selections and arranged rows the tests rely on would lack the account.
    RecordPtr account(const char* number, const char* title)
    {
        auto a = Record::create(RecordType::Account);
        a->setValue(k("number"), Value::string(k(number)));
        a->setValue(k("title"), Value::string(k(title)));
        client->mutableRecords(k("accounts")).append(a);
        ctl.accountController->contentDidChange();
        return a;
    }

    // The chart of the lookups: two accounts share the number 1200.
    void chart()
    {
        account("1000", "Kasse");
        // This number occurs twice with different titles, so the account found for 1200 shows
        // which one the search met first: "Bank" in stored order, "Bank 2" when sorted by title
        // descending.
        account("1200", "Bank");
        account("1200", "Bank 2");
        // The space and the capitals are there for the exact-match cases: a lookup that trimmed or
        // ignored case would accept "zz 9999" for this account.
        account("ZZ 9999", "Ausgleich");
    }

    // Works like account(): the record is stored first, then the controller is told. The record is
    // returned so that a test can select it by identity.
    RecordPtr group(const char* title)
    {
        auto g = Record::create(RecordType::Group);
        g->setValue(k("title"), Value::string(k(title)));
        client->mutableRecords(k("groups")).append(g);
        ctl.groupController->contentDidChange();
        return g;
    }

    // An expense with VAT at tag 2, booked to 4930 "Bürobedarf", computed.
    RecordPtr expenseWithVat()
    {
        RecordPtr e = existingEntry(k("Druckerpapier"), 1, "59.5");
        e->setValue(k("taxBool"), Value::boolean(true));
        e->setValue(k("taxTag"), Value::int32(2));
        e->setValue(k("group"), Value::string(k("Büro")));
        e->setValue(k("account"), Value::string(k("Bürobedarf")));
        e->setValue(k("accountNumber"), Value::string(k("4930")));
        // calculateItem() takes no record and works on the selected entry, so selecting has to
        // come first. All inputs are set before that as well, because the computed amounts are
        // expected to match them.
        select(e);
        c().entries().calculateItem();
        return e;
    }

    // Text first, end of editing second: the second call takes no argument and looks up whatever
    // the first one left in the field.
    void typeAccountNumber(const QString& text)
    {
        c().entries().setAccountFieldText(text);
        c().entries().accountFieldEditingEnded(); // what the window sends when the field's editing ends
    }

    // Leaves the tab without entries: nothing is selected.
    void emptyTab()
    {
        tab->mutableRecords(k("items")).clear();
        ctl.itemsController->contentDidChange();
        // A failing ASSERT leaves only this helper, not the test that called it, so the test would
        // run on with an entry still selected.
        ASSERT_FALSE(selected());
    }

    int closes = 0;
};

// ---- quick add ------------------------------------------------------------------------

TEST_F(Templates, QuickAddEditsTheNewRowFoundByIdentityWhereTheSortPlacesIt)
{
    // QSignalSpy works out the signal's argument types when it is constructed, so the enum has to
    // be registered before the spy is made.
    qRegisterMetaType<AddController::QuickAddTable>();
    chart();
    group("Büro");
    group("Auto");
    // With this sort the stored position and the shown row differ. The first new account is
    // appended at index 4, behind the four of the chart, but "Number" sorts before "ZZ 9999" and
    // so it appears in row 3. An edit request that used the stored index would open the wrong row.
    ctl.accountController->setSortDescriptors({{k("properties.number"), true}});
    ctl.groupController->setSortDescriptors({{k("properties.title"), true}});
    QSignalSpy edits(&c().templates(), &EntryTemplates::editRowRequested);

    struct Case {
        void (EntryTemplates::*add)();
        Table table;
        ArrayController* list;
        // "Number" between "1200" and "ZZ 9999", the second after the first; an empty title first
        qsizetype row;
    };
    // The order of the cases matters, because the records stay in the lists. Row 4 for the second
    // account holds only because the first case already put a "Number" into row 3, and the second
    // untitled category lands in row 1 for the same reason.
    const Case cases[] = {{&EntryTemplates::addAccount, Table::Accounts, ctl.accountController, 3},
                          {&EntryTemplates::addAccountSetup, Table::AccountsSetup, ctl.accountController, 4},
                          {&EntryTemplates::addGroup, Table::Groups, ctl.groupController, 0},
                          {&EntryTemplates::addGroupSetup, Table::GroupsSetup, ctl.groupController, 1}};
    for (const Case& x : cases) {
        // Drops the previous case's request, so that edits[0] belongs to this one.
        edits.clear();
        const qsizetype before = x.list->content()->size();
        (c().templates().*x.add)();
        ASSERT_EQ(x.list->content()->size(), before + 1);
        // New records are appended to the stored list, so the last one is the new one. It serves
        // as the reference for the selection and for the shown row, which are both compared by
        // identity and not by text.
        const RecordPtr added = x.list->content()->last();
        EXPECT_EQ(x.list->selectedObject(), added);
        ASSERT_EQ(edits.size(), 1);
        // Two tables share one controller here, so the list alone cannot say where editing starts;
        // the enum in the signal does.
        EXPECT_EQ(edits[0][0].value<Table>(), x.table);
        EXPECT_EQ(edits[0][1].value<qsizetype>(), x.row);
        EXPECT_EQ(x.list->arrangedObjectAt(x.row), added);
    }
    // A new account carries placeholder texts instead of empty ones. Changing the "Number"
    // placeholder could also move the rows expected above, since the list is sorted by it.
    EXPECT_EQ(client->records(k("accounts")).last()->text(k("number")), k("Number"));
    EXPECT_EQ(client->records(k("accounts")).last()->text(k("title")), k("Account Title"));
}

TEST_F(Templates, ANewTemplateIsEmptyWithTheClocksWholeSecondsAsIdentifier)
{
    qRegisterMetaType<AddController::QuickAddTable>();
    scheduler.advance(0.75); // 1434362400.75
    QSignalSpy edits(&c().templates(), &EntryTemplates::editRowRequested);
    c().templates().addTemplate();
    const RecordList& templates = client->records(k("arrayOne"));
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates[0]->type(), RecordType::Item);
    // The fraction is cut off, not rounded: 1434362400.75 gives 1434362400, where rounding would
    // give 1434362401.
    EXPECT_EQ(templates[0]->text(k("UUID")), k("1434362400"));
    EXPECT_EQ(templates[0]->text(k("title")), QString());
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].value<Table>(), Table::Templates);
    EXPECT_EQ(edits[0][1].value<qsizetype>(), 0);
}

TEST_F(Templates, QuickAddWithoutAClientOnlyBeeps)
{
    // An empty client list leaves no client to add anything to. The three actions must then beep
    // once each, show no alert and request no editing.
    ctl.clientController->setContent(std::make_shared<RecordList>());
    QSignalSpy edits(&c().templates(), &EntryTemplates::editRowRequested);
    for (auto add : {&EntryTemplates::addAccount, &EntryTemplates::addGroup, &EntryTemplates::addTemplate})
        (c().templates().*add)();
    EXPECT_EQ(alerts.beeps(), 3);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(edits.isEmpty());
}

// ---- templates from entries -----------------------------------------------------------

TEST_F(Templates, ATemplateFromAnExpenseTakesTheEightKeysAndNoComputedAmounts)
{
    qRegisterMetaType<AddController::QuickAddTable>();
    const RecordPtr e = expenseWithVat();
    // Guards the zero checks further down: if the entry had no computed amounts, a template that
    // wrongly copied them would pass too.
    ASSERT_NE(e->floatValue(k("finalAmount")), 0.0f);
    // Five seconds on from 1434362400, the identifier expected below is 1434362405, which shows
    // that it comes from the moment the template is made.
    scheduler.advance(5);
    QSignalSpy prefs(&c().templates(), &EntryTemplates::selectTemplatesPrefsButtonClicked);
    QSignalSpy edits(&c().templates(), &EntryTemplates::editRowRequested);
    c().templates().makeTemplateFromItem();

    const RecordList& templates = client->records(k("arrayOne"));
    ASSERT_EQ(templates.size(), 1);
    const Record& t = *templates[0];
    EXPECT_EQ(t.intValue(k("kind")), 1);
    EXPECT_EQ(t.text(k("group")), k("Büro"));
    EXPECT_EQ(t.text(k("account")), k("Bürobedarf"));
    EXPECT_EQ(t.text(k("accountNumber")), k("4930"));
    EXPECT_EQ(t.text(k("title")), k("Druckerpapier"));
    EXPECT_EQ(t.value(k("amount")), e->value(k("amount")));
    EXPECT_TRUE(t.flag(k("taxBool")));
    EXPECT_EQ(t.intValue(k("taxTag")), 2);
    EXPECT_EQ(t.text(k("UUID")), k("1434362405"));
    for (const char* computed : {"finalAmount", "finalAmountWith", "finalAmountWithout", "taxFee", "expenseWith",
                                 "expenseWithout", "taxFeeGet"})
        EXPECT_EQ(t.floatValue(k(computed)), 0.0f) << computed;
    // A template belongs to no month and no year, so the entry's place must not be carried over.
    EXPECT_EQ(t.text(k("parentTab")), QString());
    EXPECT_EQ(t.text(k("parentYear")), QString());
    // The templates list comes forward, then the new row is edited.
    EXPECT_EQ(prefs.size(), 1);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].value<Table>(), Table::Templates);
    EXPECT_EQ(tabEntries().size(), 1); // the entry itself stays as it was
    EXPECT_EQ(e->text(k("title")), k("Druckerpapier"));
}

TEST_F(Templates, WithoutASelectedEntryMakingATemplateOnlyBeeps)
{
    // With no entry selected nothing may be stored, and the templates list must not come forward
    // either, since there is no new row to show.
    emptyTab();
    QSignalSpy prefs(&c().templates(), &EntryTemplates::selectTemplatesPrefsButtonClicked);
    c().templates().makeTemplateFromItem();
    EXPECT_EQ(alerts.beeps(), 1);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(client->records(k("arrayOne")).isEmpty());
    EXPECT_TRUE(prefs.isEmpty());
}

TEST_F(Templates, AnEntryFromAnOlderFileLackingKeysGivesATemplateWithDefaultsForThem)
{
    // Read from an archive written without kind, taxBool and taxTag.
    auto old = Record::createBare(RecordType::Item);
    // createBare() leaves out the default keys that create() fills in, which is why kind, group,
    // account, taxBool and taxTag are missing here until the template is made.
    old->setValue(k("title"), Value::string(k("Miete")));
    old->setValue(k("amount"), Value::float32(800.0f));
    old->setValue(k("accountNumber"), Value::string(k("4210")));
    ctl.itemsController->addObject(old);
    select(old);
    c().templates().makeTemplateFromItem();
    ASSERT_EQ(client->records(k("arrayOne")).size(), 1);
    const Record& t = *client->records(k("arrayOne"))[0];
    // A newly created record supplies the expected defaults, so the test need not spell them out
    // and keeps in step if they change.
    const RecordPtr fresh = Record::create(RecordType::Item);
    EXPECT_EQ(t.text(k("title")), k("Miete"));
    EXPECT_EQ(t.value(k("amount")), Value::float32(800.0f));
    EXPECT_EQ(t.text(k("accountNumber")), k("4210"));
    for (const char* kept : {"kind", "group", "account", "taxBool", "taxTag"}) {
        // Presence is checked apart from the value: the key has to be stored in the template, not
        // just read back as something equal to the default.
        EXPECT_TRUE(t.properties().contains(k(kept))) << kept;
        EXPECT_EQ(t.value(k(kept)), fresh->value(k(kept))) << kept;
    }
}

// ---- duplicating ------------------------------------------------------------------------

TEST_F(Templates, ADuplicateIsAFullCopySelectedWithoutArithmetic)
{
    const RecordPtr e = expenseWithVat();
    e->setValue(k("UUID"), Value::string(k("1400000000")));
    e->setValue(k("filePath"), Value::string(k("/tmp/beleg 1400000000.pdf")));
    e->setValue(k("misc9"), Value::string(k("isKassenbuch")));
    // Amounts that the arithmetic would change: the copy keeps them as they are.
    e->setValue(k("finalAmount"), Value::float32(-1.25f));
    const RecordPtr later = existingEntry(k("später"));
    // This date lies well after the test clock's 1434362400. In a list sorted by date, a copy
    // carrying e's own date would be placed before this entry, so finding the copy in row 2 shows
    // that no sort took place.
    later->setValue(k("date"), Value::date(Date::fromUnixSeconds(1500000000)));
    ctl.itemsController->rearrangeObjects();
    select(e);

    c().templates().duplicateItem();
    // Gives any delayed calculation time to run before the amounts are compared; an immediate
    // check would miss one that was merely scheduled.
    scheduler.advance(1);
    ASSERT_EQ(tabEntries().size(), 3);
    const RecordPtr copy = selected();
    ASSERT_TRUE(copy);
    // Another object with equal properties: later edits to the copy must not reach the entry it
    // was made from.
    EXPECT_NE(copy, e);
    EXPECT_EQ(tabEntries().last(), copy);
    EXPECT_EQ(copy->properties(), e->properties());
    // The identifier is copied along with the rest, unlike in a template made from an entry, which
    // gets a new one from the clock.
    EXPECT_EQ(copy->text(k("UUID")), k("1400000000"));
    EXPECT_EQ(copy->text(k("filePath")), k("/tmp/beleg 1400000000.pdf"));
    EXPECT_EQ(copy->text(k("misc9")), k("isKassenbuch"));
    EXPECT_EQ(copy->floatValue(k("finalAmount")), -1.25f);
    EXPECT_EQ(copy->floatValue(k("taxFeeGet")), e->floatValue(k("taxFeeGet")));
    // Not re-sorted: the copy stands last, after the later entry.
    EXPECT_EQ(ctl.itemsController->arrangedObjectAt(2), copy);
    EXPECT_EQ(alerts.count(), 0);
}

// This action answers a missing selection with an alert, where making a template in the same
// situation only beeps.
TEST_F(Templates, DuplicatingWithoutASelectedEntrySaysSo)
{
    emptyTab();
    c().templates().duplicateItem();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, L("Error!"));
    EXPECT_EQ(alerts.last().message, L("No entry selected."));
    EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});
    EXPECT_TRUE(tabEntries().isEmpty());
}

// ---- lookup by number -------------------------------------------------------------------

TEST_F(Templates, LookupByNumberTakesExactlyTheTypedNumber)
{
    chart();
    struct Case {
        const char* typed;
        const char* account; // null: refused
        const char* number;
    };
    // The refused inputs differ from a real number by a trailing space, by case or by a leading
    // space. "Number", the placeholder of a freshly added account, matches nothing in this chart.
    // "1200" fits two accounts and takes the first, "Bank".
    const Case cases[] = {{"1200", "Bank", "1200"},       {"ZZ 9999", "Ausgleich", "ZZ 9999"},
                          {"1200 ", nullptr, nullptr},    {"zz 9999", nullptr, nullptr},
                          {" 1000", nullptr, nullptr},    {"Number", nullptr, nullptr}};
    for (const Case& x : cases) {
        SCOPED_TRACE(x.typed);
        // The alert recorder lives as long as the test, so it is emptied for each input. The spies
        // below are created anew in every pass and start empty by themselves.
        alerts.clear();
        const RecordPtr e = existingEntry(k("Eintrag"));
        // Known old values make a refusal visible: afterwards both account and number must still
        // read "alt" and "0000", so neither half may be written before the lookup has succeeded.
        e->setValue(k("account"), Value::string(k("alt")));
        e->setValue(k("accountNumber"), Value::string(k("0000")));
        select(e);
        QSignalSpy accepted(&c().lookup(), &AccountLookup::accountNumberAccepted);
        QSignalSpy refused(&c().lookup(), &AccountLookup::accountNumberRefused);
        typeAccountNumber(k(x.typed));
        if (x.account) {
            EXPECT_EQ(alerts.count(), 0);
            EXPECT_EQ(e->text(k("account")), k(x.account));
            EXPECT_EQ(e->text(k("accountNumber")), k(x.number));
            EXPECT_EQ(window().accountPopUp.text, k(x.account));
            EXPECT_EQ(accepted.size(), 1);
            EXPECT_TRUE(refused.isEmpty());
        } else {
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.last().title, L("Error!"));
            EXPECT_EQ(alerts.last().message, L(kNoAccount));
            EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});
            EXPECT_EQ(e->text(k("account")), k("alt"));
            EXPECT_EQ(e->text(k("accountNumber")), k("0000"));
            EXPECT_EQ(refused.size(), 1);
            EXPECT_TRUE(accepted.isEmpty());
        }
        // The indicator must be gone once the lookup has ended, whether the number was accepted or
        // refused.
        EXPECT_FALSE(window().accountNumberIndicatorShown);
    }
}

TEST_F(Templates, AnEmptyAccountFieldDoesNothing)
{
    chart();
    const RecordPtr e = existingEntry(k("Eintrag"));
    // An entry that already has a number shows that leaving the field empty does not erase it.
    e->setValue(k("accountNumber"), Value::string(k("1000")));
    select(e);
    // Created after the selection, so that only changes caused by the field are counted.
    QSignalSpy changed(&c().entries(), &EntryEditing::itemWindowChanged);
    typeAccountNumber(QString());
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(alerts.beeps(), 0);
    EXPECT_EQ(e->text(k("accountNumber")), k("1000"));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(Templates, LookupsSearchTheWholeChartInSortOrderAndLeaveTheFilter)
{
    chart();
    // The user's search left on the list shows only "Kasse".
    ctl.accountController->setFilterPredicate(keyPathEquals(k("properties.title"), Value::string(k("Kasse"))));
    // Makes sure the filter really hides the accounts numbered 1200; otherwise finding "Bank"
    // would not prove that the search looks past it.
    ASSERT_EQ(ctl.accountController->arrangedCount(), 1);
    const RecordPtr e = existingEntry(k("Eintrag"));
    select(e);
    typeAccountNumber(k("1200"));
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(e->text(k("account")), k("Bank")); // the first 1200 in the list's order
    EXPECT_TRUE(ctl.accountController->hasFilterPredicate());
    EXPECT_EQ(ctl.accountController->arrangedCount(), 1);

    // Sorted by title descending, "Bank 2" is the first account numbered 1200.
    ctl.accountController->setSortDescriptors({{k("properties.title"), false}});
    typeAccountNumber(k("1200"));
    EXPECT_EQ(e->text(k("account")), k("Bank 2"));

    e->setValue(k("account"), Value::string(k("Ausgleich")));
    // The title was set directly on the record, so the controller has to be told before the
    // lookup, which takes no argument, can work with the new title.
    ctl.itemsController->objectDidChange(e);
    c().lookup().validateAccountTitle();
    scheduler.advance(0.1);
    EXPECT_EQ(e->text(k("accountNumber")), k("ZZ 9999"));
    EXPECT_TRUE(ctl.accountController->hasFilterPredicate());
    EXPECT_EQ(ctl.accountController->arrangedCount(), 1);
}

// ---- lookup by title --------------------------------------------------------------------

TEST_F(Templates, LookupByTitleCompletesTheNumberAfterATenthOfASecond)
{
    chart();
    const RecordPtr e = existingEntry(k("Eintrag"));
    select(e);
    c().lookup().chooseAccountTitle(k("Bank"));
    EXPECT_EQ(e->text(k("account")), k("Bank"));
    // The title is written at once, the number only after the delay. At 0.05 s it is still empty;
    // the second step brings the total to 0.1 s and the number 1200 appears. Two steps pin down
    // the delay, where a single one would show only that the number arrives at some point.
    scheduler.advance(0.05);
    EXPECT_EQ(e->text(k("accountNumber")), QString());
    scheduler.advance(0.05);
    EXPECT_EQ(e->text(k("accountNumber")), k("1200"));
    EXPECT_EQ(window().accountField.text, k("1200"));
    EXPECT_FALSE(window().accountNumberIndicatorShown);

    // A title no account has: nothing changes, nothing is said.
    e->setValue(k("account"), Value::string(k("Unbekannt")));
    ctl.itemsController->objectDidChange(e);
    EXPECT_EQ(window().accountPopUp.text, k("Unbekannt"));
    c().lookup().validateAccountTitle();
    // Twice the delay, so an unchanged number means that the lookup ended without a match and not
    // that it is still waiting.
    scheduler.advance(0.2);
    EXPECT_EQ(e->text(k("accountNumber")), k("1200"));
    EXPECT_EQ(window().accountField.text, k("1200"));
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(alerts.beeps(), 0);
}

// ---- the popover's choices ------------------------------------------------------------------

TEST_F(Templates, ACategoryChosenGoesToTheEntryAndClosesThePopover)
{
    group("Auto");
    const RecordPtr buero = group("Büro");
    // Stands for a search left in the popover. A completed choice removes the filter, whereas the
    // lookups by number and by title leave it in place.
    ctl.groupController->setFilterPredicate(keyPathEquals(k("properties.title"), Value::string(k("Büro"))));
    ctl.groupController->setSelectedObjects({buero});
    const RecordPtr e = existingEntry(k("Eintrag"));
    select(e);
    c().popoverChoices().selectGroupSearchSheet();
    EXPECT_EQ(e->text(k("group")), k("Büro"));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ctl.groupController->hasFilterPredicate());
}

TEST_F(Templates, AnAccountChosenBringsItsNumberAlong)
{
    chart();
    // Index 2 in the order chart() appends: Kasse, Bank, Bank 2. Since Bank has the same number,
    // the title shows that the selected record was used and not the first account found for 1200.
    const RecordPtr bank2 = client->records(k("accounts"))[2];
    ctl.accountController->setFilterPredicate(keyPathEquals(k("properties.title"), Value::string(k("Bank 2"))));
    ctl.accountController->setSelectedObjects({bank2});
    const RecordPtr e = existingEntry(k("Eintrag"));
    select(e);
    c().popoverChoices().selectAccountSearchSheet();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(e->text(k("account")), k("Bank 2"));
    EXPECT_EQ(e->text(k("accountNumber")), k("1200"));
    EXPECT_EQ(window().accountField.text, k("1200"));
    EXPECT_FALSE(ctl.accountController->hasFilterPredicate());
}

TEST_F(Templates, ATemplateChosenFillsTheEntryAndKeepsItsDateNumberAndComment)
{
    chart();
    auto t = Record::create(RecordType::Item);
    t->setValue(k("kind"), Value::int32(1));
    t->setValue(k("group"), Value::string(k("Büro")));
    t->setValue(k("account"), Value::string(k("Bank")));
    t->setValue(k("accountNumber"), Value::string(k("9999"))); // out of step with its title
    t->setValue(k("title"), Value::string(k("Kontoführung")));
    t->setValue(k("amount"), Value::float32(11.9f));
    t->setValue(k("taxBool"), Value::boolean(true));
    t->setValue(k("taxTag"), Value::int32(1));
    client->mutableRecords(k("arrayOne")).append(t);
    ctl.templateController->contentDidChange();
    ctl.templateController->setFilterPredicate(keyPathEquals(k("properties.title"), Value::string(k("Kontoführung"))));
    ctl.templateController->setSelectedObjects({t});

    const RecordPtr e = existingEntry(k("alt"), 2, "5");
    const Value date = Value::date(Date::fromUnixSeconds(1420070400));
    e->setValue(k("date"), date);
    e->setValue(k("number"), Value::string(k("R-7")));
    e->setValue(k("comment"), Value::string(k("bar bezahlt")));
    // Filling the entry from a template replaces this identifier. The clock then stands at
    // 1434362403.5, and again only the whole seconds are kept.
    e->setValue(k("UUID"), Value::string(k("1")));
    select(e);
    scheduler.advance(3.5);
    c().popoverChoices().selectTemplateSearchSheet();

    EXPECT_EQ(closes, 1);
    EXPECT_EQ(e->value(k("date")), date);
    EXPECT_EQ(e->text(k("number")), k("R-7"));
    EXPECT_EQ(e->text(k("comment")), k("bar bezahlt"));
    EXPECT_EQ(e->text(k("UUID")), k("1434362403"));
    EXPECT_EQ(e->text(k("parentTab")), k("Juni"));
    EXPECT_EQ(e->text(k("parentYear")), k("2015"));
    EXPECT_EQ(e->intValue(k("kind")), 1);
    EXPECT_EQ(e->text(k("title")), k("Kontoführung"));
    EXPECT_EQ(e->text(k("group")), k("Büro"));
    // The template's own number shows first, although its title belongs to 1200; the correction
    // comes later through the lookup by title.
    EXPECT_EQ(window().accountField.text, k("9999"));
    EXPECT_FALSE(ctl.templateController->hasFilterPredicate());

    scheduler.advance(0); // the arithmetic
    // Kind 1 makes the amount negative: 11.9 becomes -11.9. Comparing the bits rules out even a
    // small rounding difference from the float stored in the template.
    EXPECT_TRUE(sameBits(-11.9f, e->floatValue(k("finalAmount"))));
    EXPECT_GT(e->floatValue(k("taxFeeGet")), 0.0f);
    // Past one tenth of a second the number is still 9999, so the title lookup cannot have started
    // at the moment of the choice.
    scheduler.advance(0.15);
    EXPECT_EQ(e->text(k("accountNumber")), k("9999"));
    scheduler.advance(0.05); // 0.1 + 0.1 s: the number follows the title
    EXPECT_EQ(e->text(k("accountNumber")), k("1200"));
    EXPECT_EQ(window().accountField.text, k("1200"));
}

TEST_F(Templates, ATemplateWithoutAmountGivesZerosAndOneLackingKeysLeavesTheEntrysValues)
{
    auto t = Record::createBare(RecordType::Item); // from an older file: title and amount only
    t->setValue(k("title"), Value::string(k("Porto")));
    // The amount is present but an empty string, which is a different case from the missing keys:
    // it overwrites the entry's 20 and empties the sum field, while the missing keys leave the
    // entry's values alone.
    t->setValue(k("amount"), Value::string(QString()));
    client->mutableRecords(k("arrayOne")).append(t);
    ctl.templateController->contentDidChange();
    ctl.templateController->setSelectedObjects({t});

    const RecordPtr e = existingEntry(k("alt"), 1, "20");
    e->setValue(k("taxBool"), Value::boolean(true));
    e->setValue(k("taxTag"), Value::int32(3));
    e->setValue(k("group"), Value::string(k("Post")));
    e->setValue(k("accountNumber"), Value::string(k("4910")));
    select(e);
    c().entries().calculateItem();
    // The amounts must be nonzero before the choice, or the zeros expected at the end would prove
    // nothing.
    ASSERT_NE(e->floatValue(k("finalAmount")), 0.0f);
    c().popoverChoices().selectTemplateSearchSheet();
    scheduler.advance(0.3);
    EXPECT_EQ(e->text(k("title")), k("Porto"));
    EXPECT_EQ(e->intValue(k("kind")), 1);
    EXPECT_TRUE(e->flag(k("taxBool")));
    EXPECT_EQ(e->intValue(k("taxTag")), 3);
    EXPECT_EQ(e->text(k("group")), k("Post"));
    // The number survives the delayed title lookup too: this test sets up no accounts, so there is
    // none that could supply another.
    EXPECT_EQ(e->text(k("accountNumber")), k("4910"));
    EXPECT_EQ(window().sumField.text, QString());
    // The sign is removed before the comparison because sameBits() would tell -0.0 from 0.0, and
    // negating a zero amount gives -0.0.
    for (const char* computed : {"finalAmount", "finalAmountWith", "finalAmountWithout", "taxFee", "taxFeeGet"})
        EXPECT_TRUE(sameBits(0.0f, std::abs(e->floatValue(k(computed))))) << computed;
}

TEST_F(Templates, TodayDatesTheEntryNowThenClosesThePopover)
{
    const RecordPtr e = existingEntry(k("Eintrag"));
    e->setValue(k("date"), Value::date(Date::fromUnixSeconds(1420070400)));
    select(e);
    scheduler.advance(42.5);
    // Runs during the close notification. If the popover closed first, the entry would still carry
    // the old date at this point. Should the notification never be sent, this check would not run
    // at all, which the count of 1 below covers.
    notifications.addObserver(CLOSEMULTIPOPOVERNF, &owner, [&] {
        EXPECT_EQ(e->value(k("date")), Value::date(Date::now())); // dated before the close
    });
    c().popoverChoices().setToday();
    EXPECT_EQ(e->value(k("date")), Value::date(Date::now()));
    // The date keeps the half second, unlike the identifiers, which are cut to whole seconds.
    EXPECT_EQ(Date::now().unixSeconds(), 1434362442.5);
    EXPECT_EQ(closes, 1);
}

TEST_F(Templates, WithoutAnEntryTheChoicesAndTheLookupsChangeNothing)
{
    chart();
    const RecordPtr buero = group("Büro");
    auto t = Record::create(RecordType::Item);
    client->mutableRecords(k("arrayOne")).append(t);
    ctl.templateController->contentDidChange();
    for (ArrayController* list : {ctl.accountController, ctl.groupController, ctl.templateController}) {
        // Every list gets a selection and a filter, so the missing entry is the only thing that
        // can stop the choices. The predicate accepts all records, because only its presence is
        // checked afterwards.
        list->setSelectionIndex(0);
        list->setFilterPredicate([](const Record&) { return true; });
    }
    emptyTab();
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"category", [this] { c().popoverChoices().selectGroupSearchSheet(); }},
        {"account", [this] { c().popoverChoices().selectAccountSearchSheet(); }},
        {"template", [this] { c().popoverChoices().selectTemplateSearchSheet(); }},
        {"today", [this] { c().popoverChoices().setToday(); }},
        {"title lookup", [this] { c().lookup().validateAccountTitle(); }}};
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        const int beeps = alerts.beeps();
        action();
        scheduler.advance(0.5);
        // At most one beep per action, as the title lookup may stay silent. The exact total
        // follows below.
        EXPECT_LE(alerts.beeps(), beeps + 1);
    }
    typeAccountNumber(k("1200"));
    // Category, account, template and today make four, the typed number is the fifth.
    EXPECT_EQ(alerts.beeps(), 5); // each user action but the popup's title lookup
    EXPECT_EQ(alerts.count(), 0);
    // A filter goes away only with a completed choice; after a refused one the user's search is
    // still there.
    for (ArrayController* list : {ctl.accountController, ctl.groupController, ctl.templateController})
        EXPECT_TRUE(list->hasFilterPredicate()) << list->objectName().toStdString();
    EXPECT_TRUE(tabEntries().isEmpty());
}

TEST_F(Templates, AChoiceWithNothingSelectedInItsListChangesNothing)
{
    group("Büro");
    const RecordPtr e = existingEntry(k("Eintrag"));
    e->setValue(k("group"), Value::string(k("Alt")));
    select(e);
    // An entry is selected this time, but no row in the lists. All three choices must beep and
    // leave the popover open, so that the user can still pick something.
    ctl.groupController->setSelectionIndexes({});
    ctl.accountController->setSelectionIndexes({});
    ctl.templateController->setSelectionIndexes({});
    for (auto action : {&PopoverChoices::selectGroupSearchSheet, &PopoverChoices::selectAccountSearchSheet,
                        &PopoverChoices::selectTemplateSearchSheet})
        (c().popoverChoices().*action)();
    scheduler.advance(0.5);
    EXPECT_EQ(e->text(k("group")), k("Alt"));
    EXPECT_EQ(e->text(k("title")), k("Eintrag"));
    EXPECT_EQ(alerts.beeps(), 3);
    EXPECT_EQ(closes, 0);
}

// ---- the sheets' end handler ---------------------------------------------------------------

TEST_F(Templates, TheEndHandlerOrdersOutTheSheetItEnds)
{
    QSignalSpy changes(&c().sheets(), &MainWindowSheets::sheetChanged);
    QSignalSpy welcome(&c().sheets(), &MainWindowSheets::welcomeSheetChanged);
    c().sheets().beginSheet(k("tabPrintSheet"));
    c().sheets().showWelcome();
    ASSERT_TRUE(c().sheets().isWelcomeSheetShown());
    EXPECT_EQ(welcome.size(), 1);
    // Ends the welcome sheet although the print sheet was begun earlier and is still up: the name
    // decides, not the order. The calls below leave out the last two arguments.
    c().sheets().didEndSheet(k("welcomeWindow"), 1, this);
    EXPECT_FALSE(c().sheets().isWelcomeSheetShown());
    EXPECT_TRUE(c().sheets().isSheetShown(k("tabPrintSheet")));
    EXPECT_EQ(welcome.size(), 2);
    c().sheets().didEndSheet(k("tabPrintSheet"));
    c().sheets().didEndSheet(k("tabPrintSheet")); // ended already: nothing more
    c().sheets().didEndSheet(k("neverBegun"));
    EXPECT_FALSE(c().sheets().isSheetShown(k("tabPrintSheet")));
    // Two sheets shown and two ended make four changes. The repeated end and the name that was
    // never begun add nothing.
    EXPECT_EQ(changes.size(), 4);
}

} // namespace

namespace {

TEST_F(Templates, ATemplateChosenWhileAnAmountIsBeingTypedKeepsTheTemplatesAmount)
{
    auto t = Record::create(RecordType::Item);
    t->setValue(k("kind"), Value::int32(1));
    t->setValue(k("title"), Value::string(k("Miete")));
    t->setValue(k("amount"), Value::float32(800.0f));
    client->mutableRecords(k("arrayOne")).append(t);
    ctl.templateController->contentDidChange();
    ctl.templateController->setSelectedObjects({t});
    c().entries().addItem();
    const RecordPtr e = selected();
    c().entries().selectExpense();
    // Lets the work already due from adding the entry and choosing its kind run, so that it cannot
    // mix with the typed amount.
    scheduler.advance(0);
    c().entries().setSumFieldText(k("5")); // typed, not yet handed over
    c().popoverChoices().selectTemplateSearchSheet();
    // Long enough for delayed work to finish. The typed 5 must not be handed over late and replace
    // the template's 800, neither in the record nor in the field nor in the computed amount.
    scheduler.advance(0.3);
    EXPECT_EQ(e->value(k("amount")), Value::float32(800.0f));
    EXPECT_EQ(window().sumField.text, k("800,00"));
    EXPECT_TRUE(sameBits(-800.0f, e->floatValue(k("finalAmount"))));
}

TEST_F(Templates, AnEntryWithoutAccountTitleIsNeverGivenTheNumberOfAnUntitledAccount)
{
    // An account with an empty title would match an entry with an empty title in a plain
    // comparison, and the entry would then get 0815.
    account("0815", "");
    const RecordPtr e = existingEntry(k("Eintrag"));
    select(e);
    // Confirms the precondition: the title the lookup starts from really is empty.
    ASSERT_EQ(window().accountPopUp.text, QString());
    c().lookup().validateAccountTitle();
    scheduler.advance(0.2);
    EXPECT_EQ(e->text(k("accountNumber")), QString());
    EXPECT_EQ(window().accountField.text, QString());
}

TEST_F(Templates, ABalancingEntryOfADepreciationIsNotChangedByTheChoices)
{
    chart();
    const RecordPtr e = existingEntry(k("Ausgleichsposten"));
    e->setValue(k("accountNumber"), Value::string(k("ZZ 9999")));
    e->setValue(k("account"), Value::string(k("Ausgleich")));
    const Value date = e->value(k("date"));
    select(e);
    // Moves the clock on, so that a date set to now could not happen to equal one taken when the
    // entry was created.
    scheduler.advance(10);
    c().popoverChoices().setToday();
    c().lookup().chooseAccountTitle(k("Bank"));
    typeAccountNumber(k("1000"));
    // Waits past the lookup's delay, because choosing a title might otherwise still change the
    // number after the checks.
    scheduler.advance(0.3);
    EXPECT_EQ(e->value(k("date")), date);
    EXPECT_EQ(e->text(k("account")), k("Ausgleich"));
    EXPECT_EQ(e->text(k("accountNumber")), k("ZZ 9999"));
    // One beep each for today, the chosen title and the typed number; the refusal is never an
    // alert.
    EXPECT_EQ(alerts.beeps(), 3);
    EXPECT_EQ(alerts.count(), 0);
}

} // namespace

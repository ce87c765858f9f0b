/*
 * Tests the inventory ledger: how the age of an item is worded, how items are made from entries or
 * directly, how they are deleted, and how the ledgers' yes-or-no questions treat Escape. Opening
 * either add sheet already puts a new item into the client's list; confirming keeps it and, for an
 * item made from an entry, writes a mark into that entry's misc7, while cancelling takes the item
 * out again. That mark is what makes a later attempt ask first. Alerts are answered from a queue
 * filled beforehand, and today's date comes from the fixture's clock.
 */
#include "ledgers/inventory.h"
#include "ledgers/inventorycontroller.h"
#include "ledgers/ledgeroutput.h"
#include "platform/testing/scriptedalerts.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "inventoryfixture.h"

using namespace selvano;
using namespace inventoryfixture;

namespace {

using Sheet = InventoryController::Sheet;

const QString kTiger = QStringLiteral("Whoa, Easy Tiger!");
// Title of the question asked when an entry already carries the mark; the title above belongs to
// the refusal of an income.
const QString kWatchOut = QStringLiteral("Watch Out!");

// The zone is named outright, so the cases give the same instants on a computer in another zone,
// and summer time is applied as it was in Berlin on that date.
QDateTime berlin(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone("Europe/Berlin"));
}

} // namespace

// ---- The age of an item ---------------------------------------------------------------------

TEST(InventoryAge, WholeCalendarYearsCountedDownToTheSecond)
{
    // One purchase with the moment it is looked at; the first member is used in failure messages
    // only.
    struct Case {
        const char* what;
        QDateTime bought;
        QDateTime now;
        const char* text;
    };
    // Shared by the cases that vary only the purchase; those testing hours, leap days or summer
    // time bring a moment of their own.
    const QDateTime now = berlin(2015, 6, 15, 12);
    const Case cases[] = {
        {"2 years and 1 day ago", berlin(2013, 6, 14, 12), now, "2 years"},
        {"1 year and 11 months ago", berlin(2013, 7, 15, 12), now, "1 year"},
        {"last week", berlin(2015, 6, 8, 12), now, "1 year"},
        {"next month", berlin(2015, 7, 15, 12), now, "1 year"},
        {"next year", berlin(2016, 6, 15, 12), now, "1 year"},
        {"three years ahead", berlin(2018, 6, 15, 12), now, "1 year"},
        {"a second ago", berlin(2015, 6, 15, 11, 59, 59), now, "1 year"},
        {"ten years ago", berlin(2005, 6, 15, 12), now, "10 years"},
        // Hours, minutes and seconds count, not only days.
        {"two years less five hours", berlin(2012, 5, 10, 15), berlin(2014, 5, 10, 10), "1 year"},
        {"two years and one hour", berlin(2012, 5, 10, 15), berlin(2014, 5, 10, 16), "2 years"},
        {"two years to the second", berlin(2012, 5, 10, 15), berlin(2014, 5, 10, 15), "2 years"},
        {"two years less a second", berlin(2012, 5, 10, 15), berlin(2014, 5, 10, 14, 59, 59), "1 year"},
        // A purchase on 29 February completes its years on 28 February, as the calendar counts.
        {"leap day, 28 February before noon", berlin(2012, 2, 29, 12), berlin(2014, 2, 28, 11, 59), "1 year"},
        {"leap day, 28 February at noon", berlin(2012, 2, 29, 12), berlin(2014, 2, 28, 12, 0), "2 years"},
        // Local time: bought at noon in winter time, two years later it is 12:30 in summer
        // time (10:30 UTC, before the 11:00 UTC of the purchase).
        {"across summer time", berlin(2013, 3, 30, 12), berlin(2015, 3, 30, 12, 30), "2 years"},
    };
    for (const Case& c : cases) {
        // The text never falls below one year: an item bought last week has completed none and one
        // dated three years ahead gives a negative count, yet both read "1 year". Above that only
        // completed years count, so one year and eleven months is still "1 year".
        EXPECT_EQ(inventory::ageText(Value::date(Date::fromDateTime(c.bought)), c.now, QStringLiteral("year"),
                                     QStringLiteral("years")),
                  QString::fromLatin1(c.text))
            << c.what;
    }
    // A value that is not a date gives an empty text, whether it is null or a string. "2012" is
    // not read as a year.
    EXPECT_EQ(inventory::ageText(Value(), now, QStringLiteral("year"), QStringLiteral("years")), QString());
    EXPECT_EQ(inventory::ageText(Value::string(QStringLiteral("2012")), now, QStringLiteral("year"), QStringLiteral("years")),
              QString());
    // The plain count may be negative and is cut towards zero: from 15 June 2015 back to 14 June
    // 2012 is three years and a day, giving -3 and not -4. Raising small results to one is left to
    // ageText.
    EXPECT_EQ(inventory::wholeYearsBetween(berlin(2015, 6, 15), berlin(2012, 6, 14)), -3);
}

TEST(InventoryAge, TheListTakesItsLabelsAndNowFromTheSettingsAndTheClock)
{
    InventoryWorld w;
    w.settings.setString(k("locYear"), QStringLiteral("Jahr"));
    w.settings.setString(k("locYears"), QStringLiteral("Jahre"));
    // The clock stands at 15 June 2015, 12:00 in Berlin.
    EXPECT_EQ(w.controller->ageText(Value::date(Date::fromDateTime(berlin(2013, 6, 15, 12)))), QStringLiteral("2 Jahre"));
    EXPECT_EQ(w.controller->ageText(Value::date(Date::fromDateTime(berlin(2013, 6, 15, 12, 0, 1)))), QStringLiteral("1 Jahr"));
    // The purchase at 12:00:01 was one second short of two years. Moving the clock by that second
    // completes them, which shows that the time is read anew on each call.
    w.scheduler.advance(1.0);
    EXPECT_EQ(w.controller->ageText(Value::date(Date::fromDateTime(berlin(2013, 6, 15, 12, 0, 1)))), QStringLiteral("2 Jahre"));
}

// ---- Items from entries ---------------------------------------------------------------------

TEST(InventoryFromEntry, AnExpenseGivesItsValuesDateAndTitleAndIsMarkedOnConfirm)
{
    // In these tests kind 1 is an expense, 2 an income and 0 neither. The last two members are the
    // values expected in the item.
    struct Case {
        int kind;
        float gross;
        float rate;
        float brutto;
        float netto;
    };
    // The net is the gross divided by one plus the rate: 119 / 1.19 is 100 and 1070 / 1.07 is
    // 1000. At a rate of 0 both values are equal.
    const Case cases[] = {
        {1, 119.0f, 19.0f, 119.0f, 100.0f},
        {1, 1070.0f, 7.0f, 1070.0f, 1000.0f},
        {1, 12.34f, 0.0f, 12.34f, 12.34f},
        {0, 119.0f, 19.0f, 0.0f, 0.0f}, // no kind: accepted, values 0
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world, because the counts of items, alerts and beeps would
        // otherwise add up from case to case.
        InventoryWorld w;
        NewEntry e;
        e.kind = c.kind;
        e.gross = c.gross;
        e.rate = c.rate;
        const RecordPtr entry = w.addEntry(e);
        w.controller->openItemAddWindow();
        ASSERT_EQ(w.controller->openSheet(), Sheet::FromEntry) << c.kind;
        // The item exists as soon as the sheet is open, before anything is confirmed; it is the
        // sheet's item, the selected one and the only one in the client's list.
        ASSERT_EQ(w.items().size(), 1);
        const RecordPtr item = w.items().first();
        EXPECT_EQ(w.controller->sheetItem(), item);
        EXPECT_EQ(w.ctl.inventoryController->selectedObject(), item);
        EXPECT_EQ(w.clientItems(), RecordList{item});
        EXPECT_FLOAT_EQ(item->floatValue(k("brutto")), c.brutto);
        EXPECT_FLOAT_EQ(item->floatValue(k("netto")), c.netto);
        // The entry without a kind gives 0, and a comparison of floats treats -0 as equal to 0.
        // The sign bit is checked to rule out a negative zero, which could be printed with a
        // minus.
        EXPECT_FALSE(std::signbit(item->floatValue(k("brutto"))));
        EXPECT_TRUE(item->value(k("brutto")).isNumber());
        EXPECT_EQ(item->value(k("date")), entry->value(k("date")));
        EXPECT_EQ(item->text(k("title")), QStringLiteral("Laptop"));
        // Marked only on confirmation.
        EXPECT_EQ(entry->text(k("misc7")), QString());
        // Confirming adds nothing further: it closes the sheet and marks the entry, and the item
        // made on opening stays the single one.
        EXPECT_TRUE(w.controller->itemAddAction());
        EXPECT_EQ(w.controller->openSheet(), Sheet::None);
        EXPECT_EQ(entry->text(k("misc7")), QStringLiteral("isInventory"));
        EXPECT_EQ(w.items().size(), 1);
        EXPECT_EQ(w.alerts.count(), 0);
        EXPECT_EQ(w.alerts.beeps(), 0);
    }
}

TEST(InventoryFromEntry, AnIncomeIsRefusedWithABeepAndNoItem)
{
    InventoryWorld w;
    NewEntry e;
    // Kind 2 is refused before an item is made, so there is nothing to remove afterwards and the
    // entry stays unmarked.
    e.kind = 2;
    const RecordPtr entry = w.addEntry(e);
    w.controller->openItemAddWindow();
    EXPECT_EQ(w.alerts.beeps(), 1);
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, kTiger);
    EXPECT_EQ(w.alerts.last().message,
              QStringLiteral("I really doubt that the tax office will understand that you were able to make an inventory "
                             "item out of an income\u2026"));
    EXPECT_EQ(w.alerts.last().buttons, QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(w.localizer.keys().contains(QStringLiteral("OK")));
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_TRUE(w.clientItems().isEmpty());
    EXPECT_EQ(entry->text(k("misc7")), QString());
}

TEST(InventoryFromEntry, CancelRemovesTheItemAndASecondAttemptAsksNothing)
{
    InventoryWorld w;
    // With one item there beforehand the count goes from 1 to 2 and back to 1; a cancel that
    // emptied the list would be noticed.
    w.addItem({}); // an item already there stays
    const RecordPtr entry = w.addEntry({});
    w.controller->openItemAddWindow();
    ASSERT_EQ(w.items().size(), 2);
    w.controller->cancelItemAddWindow();
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_EQ(w.clientItems().size(), 1);
    EXPECT_EQ(entry->text(k("misc7")), QString());

    // The cancelled attempt left no mark, so the entry counts as unused and the sheet opens
    // without a question.
    w.controller->openItemAddWindow();
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_EQ(w.controller->openSheet(), Sheet::FromEntry);
    EXPECT_EQ(w.clientItems().size(), 2);
}

TEST(InventoryFromEntry, AMarkedEntryAsksAndAddAddsASecondItem)
{
    InventoryWorld w;
    const RecordPtr entry = w.addEntry({});
    // Three characters do not count as a mark; four do.
    entry->setValue(k("misc7"), Value::string(QStringLiteral("abc")));
    w.controller->openItemAddWindow();
    EXPECT_EQ(w.alerts.count(), 0);
    // Confirming replaces "abc" with "isInventory". That is longer than three characters, so from
    // here on the entry asks.
    w.controller->itemAddAction();
    ASSERT_EQ(w.clientItems().size(), 1);

    // "Cancel" is the default button; it, Escape and the close box change nothing.
    for (int answer : {kAlertDefault, ScriptedAlerts::kEscape}) {
        w.alerts.queueAnswer(answer);
        w.controller->openItemAddWindow();
        EXPECT_EQ(w.alerts.last().title, kWatchOut);
        EXPECT_EQ(w.alerts.last().message,
                  QStringLiteral("The entry was already used to create an inventory item. Do you really want to add it twice?"));
        EXPECT_EQ(w.alerts.last().buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Add\u2026")}));
        EXPECT_EQ(w.controller->openSheet(), Sheet::None);
        EXPECT_EQ(w.clientItems().size(), 1);
    }
    EXPECT_FALSE(w.alerts.shown().back().escapeIgnored);

    // The second button, "Add…", is the one that goes ahead. The count of 3 is made up of the two
    // refused questions and this one.
    w.alerts.queueAnswer(kAlertAlternate);
    w.controller->openItemAddWindow();
    EXPECT_EQ(w.alerts.count(), 3);
    ASSERT_EQ(w.controller->openSheet(), Sheet::FromEntry);
    w.controller->itemAddAction();
    ASSERT_EQ(w.clientItems().size(), 2);
    // The second item takes its values from the entry again, so it too has the gross of 119.
    EXPECT_FLOAT_EQ(w.clientItems().at(1)->floatValue(k("brutto")), 119.0f);
    EXPECT_EQ(entry->text(k("misc7")), QStringLiteral("isInventory"));
}

TEST(InventoryFromEntry, ConfirmingMarksTheEntryTheSheetWasOpenedFor)
{
    InventoryWorld w;
    const RecordPtr first = w.addEntry({});
    NewEntry other;
    other.title = QStringLiteral("Drucker");
    const RecordPtr second = w.addEntry(other);
    // The first entry is selected explicitly, so the test does not depend on what adding the
    // second one did to the selection.
    w.ctl.itemsController->setSelectedObjects({first});
    w.controller->openItemAddWindow();
    // The entry list's selection moves while the sheet is open.
    w.ctl.itemsController->setSelectedObjects({second});
    // The entry has to be remembered from the opening of the sheet. Reading the selection now
    // would mark "Drucker", while the item was made from "Laptop".
    w.controller->itemAddAction();
    EXPECT_EQ(first->text(k("misc7")), QStringLiteral("isInventory"));
    EXPECT_EQ(second->text(k("misc7")), QString());
    EXPECT_EQ(w.clientItems().first()->text(k("title")), QStringLiteral("Laptop"));
}

TEST(InventoryFromEntry, WithoutASelectedEntryOrClientTheCommandBeeps)
{
    InventoryWorld w;
    w.controller->openItemAddWindow(); // the tab has no entries
    EXPECT_EQ(w.alerts.beeps(), 1);
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_TRUE(w.clientItems().isEmpty());

    // An entry is added first, so the missing client is the reason for the next refusals. Both
    // commands beep, which takes the count from 1 to 3.
    w.addEntry({});
    w.ctl.clientController->setSelectionIndexes({});
    w.controller->openItemAddWindow();
    w.controller->openDirectAddWindow();
    EXPECT_EQ(w.alerts.beeps(), 3);
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_TRUE(w.clientItems().isEmpty());
}

TEST(InventoryFromEntry, CancelAfterTheClientChangedTakesTheItemFromItsOwnList)
{
    InventoryWorld w;
    w.addEntry({});
    auto other = Record::create(RecordType::Client);
    w.clients->append(other);
    // The second client was appended directly to the list, so the controller is told before that
    // client can be selected.
    w.ctl.clientController->contentDidChange();
    w.controller->openItemAddWindow();
    ASSERT_EQ(w.clientItems().size(), 1);
    // The selection moves to the other client while the sheet is open. Cancelling must still find
    // the item in the list it was added to; searching the selected client's list would find
    // nothing and leave the item behind.
    w.ctl.clientController->setSelectedObjects({other});
    w.controller->cancelItemAddWindow();
    EXPECT_TRUE(w.clientItems().isEmpty());
    EXPECT_TRUE(other->records(k("inventorys")).isEmpty());
}

// ---- Direct items and deletes ---------------------------------------------------------------

TEST(InventoryDirect, ANewItemStartsEmptyWithTodayAndCancelRemovesIt)
{
    InventoryWorld w;
    w.controller->openDirectAddWindow();
    ASSERT_EQ(w.controller->openSheet(), Sheet::Direct);
    ASSERT_EQ(w.clientItems().size(), 1);
    const RecordPtr item = w.clientItems().first();
    EXPECT_EQ(w.ctl.inventoryController->selectedObject(), item);
    EXPECT_EQ(item->floatValue(k("brutto")), 0.0f);
    EXPECT_EQ(item->floatValue(k("netto")), 0.0f);
    EXPECT_EQ(item->text(k("title")), QString());
    EXPECT_EQ(item->text(k("category")), QString());
    EXPECT_EQ(item->text(k("comment")), QString());
    // Today is the day of the fixture's clock, 15 June 2015, and not that of the computer running
    // the test.
    EXPECT_EQ(w.controller->itemDate(), QDate(2015, 6, 15));
    // The add-from-entry command waits while a sheet is open.
    w.addEntry({});
    w.controller->openItemAddWindow();
    EXPECT_EQ(w.controller->openSheet(), Sheet::Direct);
    EXPECT_EQ(w.clientItems().size(), 1);

    w.controller->cancelDirectAddWindow();
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_TRUE(w.clientItems().isEmpty());
}

TEST(InventoryDirect, TheSheetsFieldsWriteIntoTheItem)
{
    InventoryWorld w(german());
    w.controller->openDirectAddWindow();
    const RecordPtr item = w.controller->sheetItem();
    ASSERT_TRUE(item);
    w.controller->setItemText("title", QStringLiteral("Schreibtisch"));
    w.controller->setItemText("category", QStringLiteral("Möbel"));
    // The German grouping is understood, so "1.190,50" becomes 1190.5. The last argument tells a
    // confirmation from mere typing: with true a wrong amount raises an alert, with false it is
    // only turned down.
    EXPECT_TRUE(w.controller->setItemAmountText("brutto", QStringLiteral("1.190,50"), true));
    // A point before the decimals is accepted as well, even under the German locale.
    EXPECT_TRUE(w.controller->setItemAmountText("netto", QStringLiteral("1000.42"), true));
    // The text given back for editing has the locale's comma but no grouping.
    EXPECT_EQ(w.controller->itemAmountText("brutto"), QStringLiteral("1190,50"));
    // Not an amount: the value stays, and only a confirmation says so.
    for (const char* text : {"abc", "-5", "1e999", "nan"}) {
        EXPECT_FALSE(w.controller->setItemAmountText("brutto", QString::fromLatin1(text), false)) << text;
        EXPECT_FLOAT_EQ(item->floatValue(k("brutto")), 1190.5f) << text;
    }
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_FALSE(w.controller->setItemAmountText("brutto", QStringLiteral("zwölf"), true));
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().message, QStringLiteral("Please enter the values as amounts of zero or more."));
    // A blank field is accepted and means 0; it does not count as a wrong amount.
    EXPECT_TRUE(w.controller->setItemAmountText("netto", QStringLiteral("  "), false));
    EXPECT_EQ(item->floatValue(k("netto")), 0.0f);

    // A new date keeps the time of day.
    const QDateTime before = item->value(k("date")).toDate()->toDateTime().toLocalTime();
    w.controller->setItemDate(QDate(2013, 1, 2));
    const QDateTime after = item->value(k("date")).toDate()->toDateTime().toLocalTime();
    EXPECT_EQ(after.date(), QDate(2013, 1, 2));
    EXPECT_EQ(after.time(), before.time());

    EXPECT_TRUE(w.controller->directAddAction());
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_EQ(item->text(k("title")), QStringLiteral("Schreibtisch"));
    EXPECT_EQ(item->text(k("category")), QStringLiteral("Möbel"));
    EXPECT_EQ(w.clientItems(), RecordList{item});
    // With the sheet closed the fields write nowhere.
    w.controller->setItemText("title", QStringLiteral("x"));
    EXPECT_EQ(item->text(k("title")), QStringLiteral("Schreibtisch"));
}

TEST(InventoryDelete, DeletingAsksKeepsTheEntrysMarkAndBeepsWithoutSelection)
{
    InventoryWorld w;
    const RecordPtr entry = w.addEntry({});
    w.controller->openItemAddWindow();
    w.controller->itemAddAction();
    ASSERT_EQ(w.clientItems().size(), 1);

    // "Cancel" is the default button; it, Escape and the close box change nothing.
    for (int answer : {kAlertDefault, ScriptedAlerts::kEscape}) {
        // One answer is queued per question. Neither the default button nor Escape may delete,
        // since the deletion cannot be undone.
        w.alerts.queueAnswer(answer);
        w.controller->deleteItem();
        EXPECT_EQ(w.alerts.last().title, QStringLiteral("Warning!"));
        EXPECT_EQ(w.alerts.last().message, QStringLiteral("Deleting inventory items is permanent and cannot be undone. Do "
                                                          "you really want to delete the selected item?"));
        EXPECT_EQ(w.alerts.last().buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete")}));
        EXPECT_EQ(w.clientItems().size(), 1);
    }
    EXPECT_FALSE(w.alerts.shown().back().escapeIgnored);

    w.alerts.queueAnswer(kAlertAlternate);
    w.controller->deleteItem();
    EXPECT_TRUE(w.clientItems().isEmpty());
    // The mark outlives the item: deleting does not make the entry unused again, which is why the
    // last step of this test is asked about it once more.
    EXPECT_EQ(entry->text(k("misc7")), QStringLiteral("isInventory"));

    // Nothing selected: a beep, no question.
    w.controller->deleteItem();
    EXPECT_EQ(w.alerts.beeps(), 1);
    EXPECT_EQ(w.alerts.count(), 3);

    // The entry still asks.
    w.controller->openItemAddWindow();
    EXPECT_EQ(w.alerts.last().title, kWatchOut);
}

// ---- The questions of the ledgers -----------------------------------------------------------

TEST(LedgerQuestions, EscapeAndTheCloseBoxAnswerCancelWhicheverButtonIsTheDefault)
{
    testsupport::TestServices t;
    const QString title = QStringLiteral("Watch Out!");
    const QString message = QStringLiteral("Sure?");
    const QString confirm = QStringLiteral("Delete");
    // Which of the two question functions is called, the answer given, and whether that must count
    // as a confirmation.
    struct Case {
        bool cancelDefault;
        int answer;
        bool confirmed;
    };
    // The same button position means opposite things in the two forms: the default confirms in the
    // first row and cancels in the second. Escape cancels in both, so callers can treat false as
    // "change nothing".
    const Case cases[] = {
        {false, kAlertDefault, true},   {false, kAlertAlternate, false}, {false, ScriptedAlerts::kEscape, false},
        {true, kAlertDefault, false},   {true, kAlertAlternate, true},   {true, ScriptedAlerts::kEscape, false},
    };
    for (const Case& c : cases) {
        t.alerts.queueAnswer(c.answer);
        const bool confirmed = c.cancelDefault ? ledgerConfirmCancelDefault(t.services, title, message, confirm)
                                               : ledgerConfirm(t.services, title, message, confirm);
        EXPECT_EQ(confirmed, c.confirmed) << c.cancelDefault << " " << c.answer;
        const auto& shown = t.alerts.shown().back();
        EXPECT_FALSE(shown.escapeIgnored);
        // The index of the escape button is dereferenced, so the alert must name one. Looking its
        // label up shows that Escape is tied to "Cancel" itself and not to a fixed position.
        EXPECT_EQ(shown.alert.effectiveButtons().at(*shown.alert.escapeButtonIndex()), QStringLiteral("Cancel"));
    }
}

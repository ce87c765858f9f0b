// The entry editor: new entries and their settings, the entry checks, save,
// save and next, cancel, editing with its refusals and warnings, next and
// previous, the window state and the welcome sheet.
#include "editing/vatarithmetic.h"

#include "entryfixture.h"
#include "platform/settingkeys.h"
#include "support/settingkinds.h"

#include <QHash>

using namespace selvano;
using namespace selvano::testing;
using Mode = AddController::ItemWindowMode;

namespace {

// Adds to the shared fixture one helper that leaves the window open on a filled-in expense, ready
// to be saved, closed or followed by a next entry.
class EntryEditor : public EntryFixture {
protected:
    // A new entry typed in the window: an expense of `amount` with VAT at tag 1.
    RecordPtr typeNewExpense(const QString& title, const QString& amount)
    {
        // Call this with the window closed, since addItem() on an open window saves the current
        // entry first. The order matters: addItem() selects the new entry that selected() then
        // returns, and the kind comes before the amount because the sum field is disabled until a
        // kind is chosen.
        c().entries().addItem();
        RecordPtr e = selected();
        c().entries().selectExpense();
        setEntry("taxBool", Value::boolean(true));
        setEntry("taxTag", Value::int32(1));
        setEntry("title", Value::string(title));
        c().entries().setSumFieldText(amount);
        return e;
    }
};

} // namespace

TEST_F(EntryEditor, NewEntryOpensTheWindowInNewEntryMode)
{
    // Starts as true, so the false found further down can only come from opening the new entry.
    settings.setBool(k("allowCashBook"), true);
    c().entries().addItem();
    ASSERT_EQ(tabEntries().size(), 1);
    const RecordPtr e = selected();
    EXPECT_EQ(e, tabEntries().first());
    EXPECT_EQ(window().mode, Mode::NewEntry);
    EXPECT_FALSE(window().newButton.hidden);
    EXPECT_TRUE(window().cancelButton.hidden); // no entry was ever saved
    EXPECT_TRUE(window().itemNextButton.hidden);
    EXPECT_FALSE(window().templateButton.enabled);
    EXPECT_FALSE(window().sumField.enabled); // no kind yet
    EXPECT_EQ(window().sumField.text, QString());
    EXPECT_EQ(settings.integerValue(k("jaImage")), 5);
    EXPECT_FALSE(settings.boolValue(k("allowCashBook")));
    // The entry takes the names of the tab and year it was made in as texts of its own.
    EXPECT_EQ(e->text(k("parentTab")), k("Juni"));
    EXPECT_EQ(e->text(k("parentYear")), k("2015"));
    // The identifier is the clock's time in whole seconds, written as text; the manual clock makes
    // it predictable.
    EXPECT_EQ(e->text(k("UUID")), k("1434362400"));
    EXPECT_EQ(e->value(k("image")), Value::image(k("miniItemGrey")));
}

// What the editor keeps in the settings through a new entry, its arithmetic
// and its save is stored in the kind the key table gives each key, and in the
// kind the file has always held ("prefsVorzeichen" is cleared to a text).
TEST_F(EntryEditor, TheSettingsItWritesKeepTheirKinds)
{
    // A snapshot of every key in the table, taken before the editor runs, so that the loop below
    // can tell which values changed.
    QHash<QString, Value> before;
    for (const SettingKeyInfo& key : settingKeyTable())
        before.insert(key.name, settings.value(key.name));
    const RecordPtr e = typeNewExpense(k("Drucker"), k("100"));
    e->setValue(k("date"), Value::date(Date::fromUnixSeconds(1420070400)));
    c().entries().calculateItem();
    // Saving comes after the explicit calculation, so what both of them write is covered by the
    // one comparison that follows.
    c().entries().closeItemSheet();

    EXPECT_EQ(settings.value(k("prefsVorzeichen")), Value::string(QString()));
    EXPECT_EQ(settings.value(k("itemRememberTaxBool")).kind(), Value::Kind::Bool);
    EXPECT_TRUE(settings.value(k("itemRememberTaxTag")).isNumber());
    EXPECT_TRUE(settings.value(k("itemRememberKind")).isNumber());
    EXPECT_EQ(settings.value(k("rememberDate")).kind(), Value::Kind::Date);
    int checked = 0;
    for (const SettingKeyInfo& key : settingKeyTable()) {
        const Value v = settings.value(key.name);
        // Skips keys without a value and keys that still hold what they held before. A key
        // rewritten with an equal value is skipped too, so `checked` counts changes, not writes.
        if (v.isNull() || v == before.value(key.name))
            continue;
        ++checked;
        EXPECT_TRUE(testsupport::fitsSettingType(key.type, v)) << qPrintable(key.name) << " holds another kind";
    }
    // Keeps the loop from passing emptily: if the editor wrote almost nothing, no kind would have
    // been compared.
    EXPECT_GE(checked, 8);
}

TEST_F(EntryEditor, IdentifiersAreWholeSecondsBeyond2038)
{
    // Signed 32-bit seconds end at 2147483647, well below this value. The .75 shows that the
    // fraction is cut off and not rounded, as rounding would give 4102444801.
    ManualScheduler later(4102444800.75); // 2100-01-01, past the end of 32-bit seconds
    later.installAsClock();
    c().entries().addItem();
    EXPECT_EQ(selected()->text(k("UUID")), k("4102444800"));
    // Closes the window first; with it open, the next addItem() would try to save and go on
    // instead of starting afresh.
    c().entries().cancelItemSheet();
    c().entries().addItem();
    EXPECT_EQ(selected()->text(k("UUID")), k("4102444800")); // the same second, the same value
    // `later` is destroyed at the end of this test, so the fixture's own scheduler becomes the
    // clock again before that.
    scheduler.installAsClock();
}

TEST_F(EntryEditor, WithoutATabNoEntryIsMade)
{
    // Empties the year's record list directly, behind the controller's back. The controller has to
    // be told before it gives up its old selection, which the assertion then confirms.
    year->mutableRecords(k("thelists")).clear();
    ctl.listController->contentDidChange();
    ASSERT_FALSE(ctl.listController->selectedObject());
    c().entries().addItem();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, L("Error!"));
    EXPECT_EQ(alerts.last().message, L("You need to create a tab first."));
    EXPECT_EQ(alerts.last().buttons, QStringList{L("OK")});
    EXPECT_FALSE(window().visible());
    // The fixture still holds the tab after it left the year, so it can be checked that no entry
    // slipped into it.
    EXPECT_TRUE(tab->records(k("items")).isEmpty());
}

TEST_F(EntryEditor, ChecksRunInTheirOrderAndReportTheFirstFailure)
{
    // One row is what the user typed and the message that must come up first when saving.
    struct Case {
        const char* amount;
        bool vat;
        int tag;
        const char* title;
        const char* message; // nullptr: passes
    };
    // Several rows fail more than one check on purpose, to pin the order: amount, tax rate, VAT on
    // zero, description. For "10" with VAT, tag 0 and no title, both rate and title are missing,
    // and the rate is reported. For "0" with tag 1 and no title, the zero amount is reported
    // before the title.
    const Case cases[] = {
        {"", false, 0, "", "The entry is incomplete. Please enter an amount. You have to select expense or income first."},
        {"", true, 0, "Miete", "The entry is incomplete. Please enter an amount. You have to select expense or income first."},
        {"10", true, 0, "", "The entry is incomplete. Please select a tax rate."},
        {"0", true, 1, "", "Calculating taxes on nothing doesn't make sense."},
        {"0,00", true, 2, "Miete", "Calculating taxes on nothing doesn't make sense."},
        {"10", true, 1, "", "The entry is incomplete. Please enter a description."},
        {"0", false, 0, "Spende", nullptr}, // an amount of 0 without VAT passes
        {"10", true, 4, "Miete", nullptr},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(std::string(cs.amount) + " / " + cs.title);
        // Cleared for each row, so exactly one alert, or none, belongs to the row at hand.
        alerts.clear();
        c().entries().addItem();
        // A kind is chosen in every row, so where the message mentions expense or income it is the
        // empty amount that triggered it.
        c().entries().selectIncome();
        setEntry("taxBool", Value::boolean(cs.vat));
        setEntry("taxTag", Value::int32(cs.tag));
        setEntry("title", Value::string(k(cs.title)));
        c().entries().setSumFieldText(k(cs.amount));
        c().entries().closeItemSheet();
        if (cs.message) {
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.last().title, L("Error!"));
            EXPECT_EQ(alerts.last().message, L(cs.message));
            EXPECT_EQ(alerts.last().buttons, QStringList{L("OK")});
            EXPECT_TRUE(window().visible()); // stays open on the same entry
            // Takes the refused entry away and closes the window, so that the next row opens a new
            // entry instead of running save and next on this one.
            c().entries().cancelItemSheet();
        } else {
            EXPECT_EQ(alerts.count(), 0);
            EXPECT_FALSE(window().visible());
        }
    }
}

TEST_F(EntryEditor, SavingComputesTheEntryAtOnceWhateverTheFocusDid)
{
    // The amount is typed but its field never ended editing: saving hands it
    // over and computes before anything else can run.
    const RecordPtr e = typeNewExpense(k("Drucker"), k("100"));
    c().entries().closeItemSheet(); // nothing scheduled runs in between: the scheduler is not advanced
    EXPECT_FALSE(window().visible());
    // The typed text has become a 32-bit float in the record. It stays positive; the sign of the
    // kind appears only in the final amount below.
    EXPECT_EQ(e->value(k("amount")), Value::float32(100));
    EXPECT_TRUE(sameBits(-100, e->floatValue(k("finalAmount"))));
    // VAT is contained in the amount: 100 at 20 % is 83.333336 net, and 100 minus that is
    // 16.666664. The comparison is bit for bit, so a change in the order or precision of the
    // arithmetic shows here even when a rounded display would look the same.
    EXPECT_TRUE(sameBits(16.666664f, e->floatValue(k("taxFeeGet"))));
    EXPECT_TRUE(sameBits(-83.333336f, e->floatValue(k("expenseWithout"))));
    EXPECT_TRUE(settings.boolValue(k("firstStepsDone")));
    EXPECT_TRUE(settings.boolValue(k("firstItemSet")));

    // From now on a new entry offers to cancel.
    c().entries().addItem();
    EXPECT_FALSE(window().cancelButton.hidden);
    EXPECT_TRUE(window().cancelButton.enabled);
}

TEST_F(EntryEditor, SaveAndNextSavesTheEntryAndStartsTheNext)
{
    // Remembering is on so that the next entry arrives with a kind already chosen.
    settings.setBool(k("prefsAlwaysRememberLastSettings"), true);
    const RecordPtr first = typeNewExpense(k("Papier"), k("23,80"));
    c().entries().addItem(); // the window is open: save and next
    // "23,80" is read with a decimal comma and gets the minus sign of an expense.
    EXPECT_TRUE(sameBits(-23.8f, first->floatValue(k("finalAmount"))));
    EXPECT_TRUE(sameBits(containedVat(23.8f, 20), first->floatValue(k("taxFee"))));
    ASSERT_EQ(tabEntries().size(), 2);
    const RecordPtr next = selected();
    EXPECT_NE(next, first);
    EXPECT_EQ(window().mode, Mode::NewEntry);
    EXPECT_EQ(window().sumField.text, QString());
    // Checked before the scheduler runs: the remembered kind is set while the entry is made, not
    // by later work.
    EXPECT_EQ(next->intValue(k("kind")), 1); // remembered
    // Runs the work scheduled so far. By now the selection is the new entry, so this would show if
    // the work meant for one entry landed on the other: the image changes on `next`, while `first`
    // keeps -23.8.
    scheduler.runPending();
    EXPECT_EQ(next->value(k("image")), Value::image(k("miniItemRedTax")));
    EXPECT_EQ(window().algebraicField.text, k("-"));
    EXPECT_TRUE(window().sumField.enabled);
    EXPECT_TRUE(sameBits(-23.8f, first->floatValue(k("finalAmount")))); // the saved entry is left alone

    // A failing check keeps the window on the entry and makes no new one.
    setEntry("title", Value::string(QString()));
    // `next` has its remembered kind but neither amount nor title. The amount check comes first,
    // so its message appears and the entry stays open.
    c().entries().addItem();
    EXPECT_EQ(alerts.last().message, L("The entry is incomplete. Please enter an amount. You have to select expense or income first."));
    EXPECT_EQ(tabEntries().size(), 2);
    EXPECT_EQ(selected(), next);
}

TEST_F(EntryEditor, RememberedSettingsGiveTheNextEntryTheLastEntrysChoices)
{
    // Both settings are on at once, to show which one decides when they disagree.
    settings.setBool(k("prefsAlwaysRememberLastSettings"), true);
    settings.setBool(k("setSelvanosteuerAutomatically"), true); // remembered settings win
    const Date when = Date::fromUnixSeconds(1420156800); // 2015-01-02
    // The first entry gets values unlike the defaults, such as tag 2 where the automatic setting
    // gives 1, so a match in the second entry can only come from remembering.
    c().entries().addItem();
    c().entries().selectExpense();
    setEntry("taxBool", Value::boolean(true));
    setEntry("taxTag", Value::int32(2));
    setEntry("group", Value::string(k("Reisekosten")));
    setEntry("account", Value::string(k("Reisekosten Arbeitnehmer")));
    setEntry("accountNumber", Value::string(k("4660")));
    setEntry("date", Value::date(when));
    setEntry("number", Value::string(k("R-2015-1")));
    setEntry("title", Value::string(k("Bahnfahrt")));
    c().entries().setSumFieldText(k("49,50"));
    c().entries().closeItemSheet();
    ASSERT_FALSE(window().visible());

    // Opened after a completed save, so this entry is filled from what that save left in the
    // settings.
    c().entries().addItem();
    const RecordPtr e = selected();
    EXPECT_EQ(e->intValue(k("kind")), 1);
    EXPECT_TRUE(e->flag(k("taxBool")));
    EXPECT_EQ(e->intValue(k("taxTag")), 2);
    EXPECT_EQ(e->text(k("group")), k("Reisekosten"));
    EXPECT_EQ(e->text(k("account")), k("Reisekosten Arbeitnehmer"));
    EXPECT_EQ(e->text(k("accountNumber")), k("4660"));
    EXPECT_EQ(e->value(k("date")), Value::date(when));
    EXPECT_EQ(e->value(k("amount")), Value::string(QString()));
    EXPECT_EQ(e->text(k("number")), QString()); // not remembered
    EXPECT_EQ(window().sumField.text, QString());
    EXPECT_TRUE(window().sumField.enabled); // the remembered kind allows typing at once
    EXPECT_EQ(window().algebraicField.text, k("-"));

    // A remembered "no VAT" is not copied; the automatic VAT setting does not apply either.
    setEntry("taxBool", Value::boolean(false));
    setEntry("title", Value::string(k("Taxi")));
    // The amount is not carried over, so the second entry needs one of its own before it can be
    // saved.
    c().entries().setSumFieldText(k("5"));
    c().entries().closeItemSheet();
    c().entries().addItem();
    EXPECT_FALSE(selected()->flag(k("taxBool")));
}

TEST_F(EntryEditor, AutomaticSettingsWhenNothingIsRemembered)
{
    // These two settings together give a new entry VAT with tag 1. They choose no kind, which
    // therefore stays 0 and leaves the user to pick expense or income.
    settings.setBool(k("setSelvanosteuerAutomatically"), true);
    settings.setBool(k("setTaxAutomatically"), true);
    settings.setInteger(k("itemRememberKind"), 2); // ignored while remembering is off
    c().entries().addItem();
    const RecordPtr e = selected();
    EXPECT_TRUE(e->flag(k("taxBool")));
    EXPECT_EQ(e->intValue(k("taxTag")), 1);
    EXPECT_EQ(e->intValue(k("kind")), 0);
    // Exact equality works because the clock is manual and does not move between making the entry
    // and this line.
    EXPECT_EQ(e->value(k("date")), Value::date(Date::now()));
}

TEST_F(EntryEditor, RememberedDateOnlyWhenThereIsOne)
{
    settings.setBool(k("prefsRememberDate"), true);
    // Moves the clock off its starting time, so that a date taken at start-up would differ from
    // now by 60 seconds and fail.
    scheduler.advance(60);
    c().entries().addItem();
    EXPECT_EQ(selected()->value(k("date")), Value::date(Date::now()));
    // The log line marks the path that takes the stored date. Its absence shows that the
    // preference alone, with no date stored, does not lead there.
    EXPECT_FALSE(log.lines().contains(k("shouldSetRememberDate!")));
    c().entries().cancelItemSheet();

    const Date when = Date::fromUnixSeconds(1420156800);
    settings.setValue(k("rememberDate"), Value::date(when));
    // With a date stored, the same preference now gives that date instead of the current time.
    c().entries().addItem();
    EXPECT_EQ(selected()->value(k("date")), Value::date(when));
    EXPECT_TRUE(log.lines().contains(k("shouldSetRememberDate!")));
}

// Cancel works on the entry the window itself created and not on the selection. The three parts
// cover a changed selection, a repeated cancel and edit mode, where the window created nothing.
TEST_F(EntryEditor, CancelRemovesOnlyTheEntryThisWindowMade)
{
    const RecordPtr kept = existingEntry(k("Miete Mai"));
    c().entries().addItem();
    const RecordPtr made = selected();
    ASSERT_EQ(tabEntries().size(), 2);

    // The user selects another entry meanwhile: cancel still removes the new one, never that one.
    select(kept);
    c().entries().cancelItemSheet();
    EXPECT_EQ(tabEntries(), RecordList{kept});
    EXPECT_FALSE(window().visible());

    // A second cancel has nothing left to remove.
    c().entries().addItem();
    c().entries().cancelItemSheet();
    // The first call has removed the new entry and forgotten it. If it were still remembered, or
    // the selection used instead, `kept` would be at risk here.
    c().entries().cancelItemSheet();
    EXPECT_EQ(tabEntries(), RecordList{kept});

    // In edit mode cancel removes nothing.
    select(kept);
    c().entries().editItem();
    c().entries().cancelItemSheet();
    EXPECT_EQ(tabEntries(), RecordList{kept});
}

// The entries controller shows the tab now selected, so cancel cannot rely on it to find the new
// entry; it has to go to the tab the entry was made in.
TEST_F(EntryEditor, CancelAfterChangingTabRemovesTheNewEntryFromItsOwnTab)
{
    c().entries().addItem();
    const RecordPtr made = selected();
    // Changes the tab while the window is still open on the new entry.
    ctl.listController->setSelectedObjects({otherTab});
    // Goes into the tab selected now, giving cancel a wrong entry it could take by mistake.
    const RecordPtr elsewhere = existingEntry(k("Juli-Posten"));
    c().entries().cancelItemSheet();
    EXPECT_TRUE(tabEntries().isEmpty());
    EXPECT_EQ(otherTab->records(k("items")), RecordList{elsewhere});
}

TEST_F(EntryEditor, CancelLeavesAnEntryThatIsNoLongerInItsTab)
{
    c().entries().addItem();
    const RecordPtr made = selected();
    // Works on the selection, which is still the entry just made.
    ctl.itemsController->remove(); // the user deleted it
    // Added after the removal so that the tab is not empty: a cancel that went by selection or
    // position would take this one.
    const RecordPtr other = existingEntry(k("Später"));
    c().entries().cancelItemSheet();
    EXPECT_EQ(tabEntries(), RecordList{other});
}

TEST_F(EntryEditor, BalancingEntriesAreNotEdited)
{
    // The label comes from the settings, so the rule follows the stored text and not a fixed word
    // in the code.
    settings.setString(k("locBalancingItem"), k("Ausgleichsposten"));
    struct Case {
        const char* title;
        const char* accountNumber;
        bool refused;
    };
    // An entry is refused for either of two reasons: a title with the label at its start, or an
    // account number that is exactly "ZZ 9999". Both comparisons respect case and spaces, so "zz
    // 9999", "ZZ 9999 " with a trailing space and "ZZ9999" stay editable, as does a title starting
    // with a small "ausgleichsposten".
    const Case cases[] = {
        {"Ausgleichsposten Laptop", "", true},
        {"Ausgleichsposten", "4830", true},
        {"Laptop", "ZZ 9999", true},
        {"Laptop", "zz 9999", false},
        {"Laptop", "ZZ 9999 ", false},
        {"Laptop", "ZZ9999", false},
        {"ausgleichsposten Laptop", "", false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.title + std::string(" / ") + cs.accountNumber);
        alerts.clear();
        // Beeps are compared as a difference, so the result does not hang on whether clear()
        // resets them.
        const int beeps = alerts.beeps();
        auto e = existingEntry(k(cs.title));
        e->setValue(k("accountNumber"), Value::string(k(cs.accountNumber)));
        c().entries().editItem();
        if (cs.refused) {
            EXPECT_EQ(alerts.beeps(), beeps + 1);
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.last().title, L("Sorry!"));
            EXPECT_EQ(alerts.last().message, L("Balancing items for depreciations cannot be edited because they are "
                                               "internally calculated differently."));
            EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")}); // shown as it stands
            EXPECT_FALSE(window().visible());
        } else {
            EXPECT_EQ(alerts.count(), 0);
            EXPECT_EQ(window().mode, Mode::EditEntry);
            // Saves and closes, so that the next row starts without an open window.
            c().entries().closeItemSheet();
        }
    }
}

// Every text begins with the empty text, so a bare prefix comparison would refuse every entry once
// the label is blank. The check has to treat a blank label as matching nothing.
TEST_F(EntryEditor, AnEmptyBalancingLabelMatchesNoTitle)
{
    settings.setString(k("locBalancingItem"), QString());
    const RecordPtr e = existingEntry(k("Büromaterial"));
    // Asks the check directly first, then goes through editItem(), so a failure tells whether the
    // rule or its caller is at fault.
    EXPECT_FALSE(c().entries().checks().isBalancingEntry(*e));
    c().entries().editItem();
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(window().mode, Mode::EditEntry);
}

// With nothing selected a beep is the whole answer: no alert, and the window stays closed.
TEST_F(EntryEditor, EditingWithoutSelectionBeeps)
{
    c().entries().editItem();
    EXPECT_EQ(alerts.beeps(), 1);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_FALSE(window().visible());
}

// Opening an entry for editing also computes it, so figures missing from the record are there
// without the user typing anything.
TEST_F(EntryEditor, EditingOpensTheEntryAndComputesIt)
{
    settings.setBool(k("prefsAlwaysShowItemHelpDawer"), true);
    // Starts as false, so the true at the end shows that opening the entry set it.
    settings.setBool(k("allowCashBook"), false);
    // Kind 2 is income, which is why a plus sign is expected below and the VAT is looked up under
    // "taxFeePay", where the saved expense above used "taxFeeGet".
    const RecordPtr e = existingEntry(k("Honorar"), 2, "1190");
    e->setValue(k("taxBool"), Value::boolean(true));
    e->setValue(k("taxTag"), Value::int32(1));
    e->setValue(k("accountNumber"), Value::string(k("8400")));
    c().entries().editItem();
    EXPECT_EQ(window().mode, Mode::EditEntry);
    EXPECT_TRUE(window().newButton.hidden);
    EXPECT_TRUE(window().cancelButton.hidden);
    EXPECT_FALSE(window().itemNextButton.hidden);
    EXPECT_TRUE(window().helpDrawerOpen);
    EXPECT_EQ(window().accountField.text, k("8400"));
    // The field shows the amount with two decimals and a decimal comma, and no thousands
    // separator.
    EXPECT_EQ(window().sumField.text, k("1190,00"));
    EXPECT_EQ(window().algebraicField.text, k("+"));
    // At 20 % contained VAT, 1190 holds about 198.33.
    EXPECT_TRUE(sameBits(containedVat(1190, 20), e->floatValue(k("taxFeePay"))));
    EXPECT_TRUE(settings.boolValue(k("allowCashBook")));
}

TEST_F(EntryEditor, EditingInAFiledTabAsksFirst)
{
    // Help is asked for in the settings, so the closed drawer further down is a result of the
    // warned edit and not of the preference.
    settings.setBool(k("prefsAlwaysShowItemHelpDawer"), true);
    // This flag on the tab is what brings up the warning.
    tab->setValue(k("taxBool"), Value::boolean(true));
    const RecordPtr e = existingEntry(k("Honorar"), 2, "");
    e->setValue(k("amount"), Value::string(QString()));
    // The amount was changed directly on the record, so the controller is told before the entry is
    // opened.
    ctl.itemsController->objectDidChange(e);

    // The default answer is the first button, here "Cancel", so simply confirming the alert leaves
    // the entry alone.
    alerts.queueAnswer(kAlertDefault); // "Cancel"
    c().entries().editItem();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, L("Watch Out!"));
    EXPECT_EQ(alerts.last().message, L("This entry is part of a tab that has already been used to create a VAT "
                                       "declaration. Are you really sure you want to edit this entry now?"));
    EXPECT_EQ(alerts.last().buttons, (QStringList{L("Cancel"), L("Edit\u2026")}));
    EXPECT_FALSE(window().visible());

    struct Case {
        const char* misc9;
        bool allowCashBook;
    };
    // Only the text "isKassenbuch" turns the setting off; another text such as "abc" turns it on.
    for (const Case cs : {Case{"isKassenbuch", false}, Case{"abc", true}}) {
        SCOPED_TRACE(cs.misc9);
        e->setValue(k("misc9"), Value::string(k(cs.misc9)));
        // Set to the opposite of the expected value, so a match proves that this edit wrote it.
        settings.setBool(k("allowCashBook"), !cs.allowCashBook);
        alerts.queueAnswer(kAlertAlternate); // "Edit…"
        c().entries().editItem();
        EXPECT_EQ(window().mode, Mode::EditEntry);
        EXPECT_FALSE(window().helpDrawerOpen); // the warned edit opens no help
        EXPECT_EQ(settings.boolValue(k("allowCashBook")), cs.allowCashBook); // the empty amount leaves it
        // Leaves by the close box, because closeItemSheet() runs the entry checks and an entry
        // without an amount does not pass them.
        c().entries().itemWindowShouldClose();
    }
}

TEST_F(EntryEditor, NextAndPreviousComputeTheEntryLeftAtOnce)
{
    const RecordPtr a = existingEntry(k("A"), 1, "10");
    // The earlier date puts `a` before `b` in the date order, so that next from `a` is `b`. The
    // value is set on the record itself, hence the explicit rearrange before `a` is selected.
    a->setValue(k("date"), Value::date(Date::fromUnixSeconds(1420070400)));
    const RecordPtr b = existingEntry(k("B"), 2, "20");
    ctl.itemsController->rearrangeObjects();
    select(a);
    c().entries().editItem();
    c().entries().setSumFieldText(k("11"));
    // Moving on first hands the typed 11 to `a` and computes it, all before the scheduler runs. If
    // that were left to scheduled work, the selection would already be `b` and `a` would keep its
    // old figures.
    c().entries().selectNext();
    EXPECT_EQ(selected(), b);
    EXPECT_EQ(a->value(k("amount")), Value::float32(11));
    EXPECT_TRUE(sameBits(-11, a->floatValue(k("finalAmount"))));
    EXPECT_EQ(window().sumField.text, k("20,00"));
    // The entry moved to is computed later, in contrast to the one left, which had to be finished
    // at once.
    scheduler.runPending(); // the arithmetic scheduled for the entry now shown
    EXPECT_TRUE(sameBits(20, b->floatValue(k("finalAmount"))));
    EXPECT_EQ(window().algebraicField.text, k("+"));

    c().entries().setSumFieldText(k("21"));
    // The same holds going backwards: `b` gets its 21 before `a` is selected.
    c().entries().selectPrevious();
    EXPECT_EQ(selected(), a);
    EXPECT_TRUE(sameBits(21, b->floatValue(k("finalAmount"))));
}

TEST_F(EntryEditor, AnAmountTypedBeforeChoosingAnotherEntryStaysWithItsEntry)
{
    const RecordPtr a = existingEntry(k("A"), 1, "10");
    const RecordPtr b = existingEntry(k("B"), 1, "20");
    select(a);
    c().entries().editItem();
    c().entries().setSumFieldText(k("12"));
    // The selection changes from outside, without selectNext(). The typed 12 still has to be
    // handed over before the field is refilled, or it would be lost or end up in `b`.
    select(b); // in the main window's list
    EXPECT_EQ(a->value(k("amount")), Value::float32(12));
    EXPECT_TRUE(sameBits(-12, a->floatValue(k("finalAmount"))));
    EXPECT_EQ(window().sumField.text, k("20,00"));
    // `b` keeps its own 20, so the pending text did not follow the selection.
    EXPECT_EQ(b->value(k("amount")), Value::float32(20));
}

TEST_F(EntryEditor, TheCloseBoxKeepsTheEntryComputed)
{
    const RecordPtr e = typeNewExpense(k("Porto"), k("2,50"));
    // True lets the window close. Unlike cancel, this route keeps a new entry, and it hands over
    // and computes the typed amount on the way.
    EXPECT_TRUE(c().entries().itemWindowShouldClose());
    EXPECT_FALSE(window().visible());
    EXPECT_TRUE(sameBits(-2.5f, e->floatValue(k("finalAmount"))));
    EXPECT_EQ(tabEntries(), RecordList{e});

    // Text that is no amount keeps the window open.
    c().entries().addItem();
    // A false return has to leave the window open, so that the user can correct the text instead
    // of losing it.
    c().entries().setSumFieldText(k("zwei"));
    EXPECT_FALSE(c().entries().itemWindowShouldClose());
    EXPECT_TRUE(window().visible());
}

TEST_F(EntryEditor, WindowOptionsFromTheSettings)
{
    settings.setBool(k("prefsAlwaysShowDateDawer"), true);
    settings.setBool(k("alwaysShowProView"), true);
    auto t = Record::create(RecordType::Item);
    // A template must exist for the template button to be enabled; without one it is disabled when
    // a new entry opens.
    ctl.templateController->addObject(t);
    c().entries().addItem();
    EXPECT_TRUE(window().dateDrawerOpen);
    EXPECT_FALSE(window().helpDrawerOpen);
    EXPECT_TRUE(window().templateButton.enabled);
    EXPECT_EQ(window().trackingViewAlpha, 1.0);
    // Closing the window also closes the drawer that the setting had opened with it.
    c().entries().cancelItemSheet();
    EXPECT_FALSE(window().dateDrawerOpen);
    settings.setBool(k("alwaysShowProView"), false);
    // The view was at 1.0 from the opening, so one toggle takes it to the faint 0.3.
    c().entries().toggleTrackingViewAlpha();
    EXPECT_EQ(window().trackingViewAlpha, 0.3);
}

TEST_F(EntryEditor, RateLabelsOfTheTaxSegments)
{
    // The three rates cover a double, a float and a missing value. Widened to double, 19.6f is
    // about 19.6000004, so the label has to be formatted from the float's own precision. The
    // missing rate gives an empty label, not "0 %".
    settings.setDouble(k("prefs1Rate"), 7.5);
    settings.setFloat(k("prefs2Rate"), 19.6f);
    settings.remove(k("prefs3Rate"));
    // The labels are read again when the window becomes key, so rates changed in the meantime show
    // up without reopening the entry.
    c().entries().windowDidBecomeKey();
    EXPECT_EQ(window().taxSegmentLabels, (QStringList{k("7.5 %"), k("19.6 %"), QString()}));

    struct Case {
        Value number;
        const char* text;
    };
    // The formatter takes integers, both float widths and text, and drops a fraction of zero: 16.0
    // becomes "16 %". A null value gives an empty text without a percent sign.
    const Case cases[] = {{Value::int64(20), "20 %"}, {Value::float32(16), "16 %"}, {Value::real(0.1), "0.1 %"},
                          {Value::string(k("5")), "5 %"}, {Value(), ""}};
    for (const auto& cs : cases)
        EXPECT_EQ(AddController::percentStringFromNumber(cs.number), k(cs.text));
}

TEST_F(EntryEditor, WelcomeSheetAfterStartUp)
{
    int quits = 0;
    // Replaces the quit action with a counter, so quitApp() can be called here without ending the
    // test program.
    c().sheets().setQuitHandler([&quits] { ++quits; });
    EXPECT_FALSE(c().sheets().isWelcomeSheetShown());
    scheduler.advance(0.4);
    EXPECT_TRUE(c().sheets().isWelcomeSheetShown());
    EXPECT_TRUE(settings.boolValue(k("allowWindow")));
    c().sheets().quitApp();
    EXPECT_FALSE(c().sheets().isWelcomeSheetShown());
    EXPECT_EQ(quits, 1);

    // Either setting alone keeps the sheet away, so each is tried in a store of its own.
    for (const char* skip : {"prefsAlwaysShowWelcomeSheet", "isSelProAction"}) {
        SettingsStore other{QString()};
        other.setBool(k(skip), true);
        // A copy of the services with only the settings swapped. The scheduler is still shared, so
        // advancing it also runs the second controller's delayed step.
        Services s = services;
        s.settings = &other;
        AddController second(s, ctl);
        // Starts this controller's own 0.4 second delay.
        second.awakeEntryEditor();
        scheduler.advance(0.4);
        EXPECT_FALSE(second.sheets().isWelcomeSheetShown()) << skip;
        // The delayed step still runs and sets this flag; only the sheet is left out.
        EXPECT_TRUE(other.boolValue(k("allowWindow")));
    }
}

TEST_F(EntryEditor, TheCalculatorViewIsPreparedForTheSelectedEntry)
{
    existingEntry(k("Ausgabe"), 1);
    // The calculator is reached through the notification alone, and it reads the kind of whatever
    // entry is selected at that moment.
    notifications.post(SPLITACTIONNF);
    EXPECT_EQ(c().calculator().calculatorView().algebraicFieldCalcHelp.text, k("-"));
    EXPECT_EQ(c().calculator().calculatorView().sumFieldCalChelp.tint, AddController::Tint::Expense);
    // The new entry takes over the selection, so posting the same notification again has to
    // replace the earlier minus with a plus.
    existingEntry(k("Einnahme"), 2);
    notifications.post(SPLITACTIONNF);
    EXPECT_EQ(c().calculator().calculatorView().algebraicFieldCalcHelp.text, k("+"));
    EXPECT_EQ(c().calculator().calculatorView().sumFieldCalChelp.text, QString());
}

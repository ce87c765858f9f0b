// The entry window's features on only the lists each is given: an entry list
// with no client, year or tab behind it is enough for the editor, the amount
// calculator and the account lookup; two lists of their own for the years and
// tabs. What they do there is what they do in the main window.
#include "editing/accountlookup.h"
#include "editing/amountcalculator.h"
#include "editing/entryediting.h"
#include "editing/periods.h"
#include "editing/vatarithmetic.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/mainloop.h"

#include <gtest/gtest.h>

#include "support/servicesfixture.h"

using namespace selvano;

namespace {

QString k(const char* text) { return QString::fromUtf8(text); }

class EntryFeaturesAlone : public ::testing::Test, protected testsupport::TestServices {
protected:
    EntryFeaturesAlone()
    {
        settings.setFloat(k("prefs1Rate"), 19.0f);
        entry = Record::create(RecordType::Item);
        ItemEdit(*entry).setTitle(k("Honorar"));
        ItemEdit(*entry).setKind(entrykind::Income);
        ItemEdit(*entry).setHasVat(true);
        ItemEdit(*entry).setTaxTag(1);
        ItemEdit(*entry).setEnteredAmount(119.0f);
        entries.setContent(std::make_shared<RecordList>(RecordList{entry}));
        entries.setSelectionIndex(0);
        editor.setAmountLocale(k("de_DE"));
        editor.awakeEntryEditor();
        calculator.awake();
        notifications.addObserver(CLOSEMULTIPOPOVERNF, this, [this] { ++popoverCloses; });
    }
    ~EntryFeaturesAlone() override { notifications.removeObserver(this); }

    ArrayController entries{RecordType::Item};
    EntryEditing editor{services, {.entries = &entries}};
    AmountCalculator calculator{services, editor};
    RecordPtr entry;
    int popoverCloses = 0;
};

} // namespace

TEST_F(EntryFeaturesAlone, TheCalculatorComputesTheSelectedEntryWithNothingButItsList)
{
    struct Case {
        const char* name;
        qint64 mode;      // calculatorHelpIndex: 0 a part of the amount, else net to gross
        const char* net;  // typed into the calculator in net mode
        float amount;     // the entry's amount afterwards
        float net19;      // its net after the arithmetic's 0-s step
    };
    const Case cases[] = {
        {"half of 119", 0, "", 59.5f, 50.0f},
        {"net 100 at 19 %", 1, "100", 119.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemEdit(*entry).setEnteredAmount(119.0f);
        editor.calculateItem();
        settings.setInteger(k("calculatorHelpIndex"), c.mode);
        settings.setInteger(k("selectedSplitIndex"), 1); // 50 %
        notifications.post(SPLITACTIONNF);              // the view opens: its field is empty
        EXPECT_EQ(calculator.calculatorView().algebraicFieldCalcHelp.text, k("+"));
        calculator.setCalculatorInputText(k(c.net));
        const int closesBefore = popoverCloses;

        calculator.splitAction();
        const float stored = entry->value(ItemKeys::enteredAmount()).toFloat();
        EXPECT_NEAR(stored, c.amount, 0.0001f);
        EXPECT_EQ(editor.itemWindow().sumField.number, stored); // the field shows it at once
        EXPECT_EQ(popoverCloses, closesBefore + 1);
        scheduler.runPending();
        EXPECT_NEAR(ItemView(*entry).net(), c.net19, 0.001f);
        EXPECT_NEAR(ItemView(*entry).gross(), c.amount, 0.001f);
    }
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(alerts.beeps(), 0);
}

TEST_F(EntryFeaturesAlone, TheLookupWritesTheAccountFoundByNumberOrTitleFromItsOwnChart)
{
    ArrayController accounts{RecordType::Account};
    RecordList chart;
    for (const auto& [number, title] : {std::pair{"8400", "Erlöse 19 %"}, std::pair{"4930", "Bürobedarf"}}) {
        const RecordPtr a = Record::create(RecordType::Account);
        a->setValue(AccountKeys::number(), Value::string(k(number)));
        a->setValue(AccountKeys::title(), Value::string(k(title)));
        chart.append(a);
    }
    accounts.setContent(std::make_shared<RecordList>(chart));
    AccountLookup lookup(services, editor, &accounts);
    int accepted = 0, refused = 0;
    QObject::connect(&lookup, &AccountLookup::accountNumberAccepted, [&] { ++accepted; });
    QObject::connect(&lookup, &AccountLookup::accountNumberRefused, [&] { ++refused; });

    // By number: the field's end of editing runs the lookup at once.
    editor.setAccountFieldText(k("8400"));
    editor.accountFieldEditingEnded();
    EXPECT_EQ(ItemView(*entry).account(), k("Erlöse 19 %"));
    EXPECT_EQ(ItemView(*entry).accountNumber(), k("8400"));
    EXPECT_EQ(editor.itemWindow().accountPopUp.text, k("Erlöse 19 %"));
    EXPECT_EQ(accepted, 1);

    // By title: 0.1 s after the choice, and the number field shows the number.
    lookup.chooseAccountTitle(k("Bürobedarf"));
    EXPECT_EQ(ItemView(*entry).accountNumber(), k("8400"));
    scheduler.advance(0.1);
    EXPECT_EQ(ItemView(*entry).accountNumber(), k("4930"));
    EXPECT_EQ(editor.itemWindow().accountField.text, k("4930"));
    EXPECT_FALSE(editor.itemWindow().accountNumberIndicatorShown);

    // A number the chart lacks: the entry keeps its account, the user is told.
    alerts.setDefaultAnswer(kAlertDefault);
    editor.setAccountFieldText(k("9999"));
    editor.accountFieldEditingEnded();
    EXPECT_EQ(ItemView(*entry).accountNumber(), k("4930"));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(alerts.count(), 1);
}

TEST(PeriodsAlone, YearsAndTabsAreMadeChosenAndDeletedInTheListsGiven)
{
    testsupport::TestServices t;
    const RecordPtr client = Record::create(RecordType::Client);
    ArrayController clients{RecordType::Client};
    ArrayController years{RecordType::Year};
    ArrayController tabs{RecordType::Thelist};
    years.bindContent(&clients, ClientKeys::years());
    tabs.bindContent(&years, YearKeys::tabs());
    clients.setContent(std::make_shared<RecordList>(RecordList{client}));
    Periods periods(t.services, &years, &tabs);

    periods.addYear();
    ASSERT_EQ(ClientView(*client).years().size(), 1);
    EXPECT_TRUE(periods.yearWindowState().visible);
    periods.chooseYear(k("2016"));
    EXPECT_EQ(YearView(*ClientView(*client).years().first()).yearText(), k("2016"));
    periods.closeYear();
    EXPECT_FALSE(periods.yearWindowState().visible);

    periods.addList();
    periods.choosePeriod(k("Januar"));
    const RecordPtr year = ClientView(*client).years().first();
    ASSERT_EQ(YearView(*year).tabs().size(), 1);
    EXPECT_EQ(ThelistView(*YearView(*year).tabs().first()).title(), k("Januar"));

    // Deleting asks first; Escape's answer keeps the tab, "Delete" removes it.
    t.alerts.queueAnswers({kAlertAlternate, kAlertDefault});
    periods.deleteList();
    EXPECT_EQ(YearView(*year).tabs().size(), 1);
    periods.deleteList();
    EXPECT_TRUE(YearView(*year).tabs().isEmpty());
    EXPECT_EQ(t.alerts.count(), 2);
}

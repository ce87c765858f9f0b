// The year overview by month: the figures, the sheet's texts and bars, the alert.
#include "reports/uebersicht.h"
#include "reports/uebersichtwindow.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Checks the year overview from entries to the sheet's state and then its window. Tests build
// dated entries, put them in a tab through the fixture's open(), which also generates the
// overview, and compare the stored texts, bar levels and shown months. Dates are made from local
// time, so entries close to midnight test which month they fall in. Month arrays count from 0, so
// index 2 is March. Amounts are formatted while the overview is generated, so a test that needs
// another locale must set it before that.
Date localDate(int year, int month, int day, QTime time = QTime(12, 0))
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), time));
}

RecordPtr on(RecordPtr e, const Date& d)
{
    e->setValue(QStringLiteral("date"), Value::date(d));
    return e;
}

class UebersichtTest : public JournalTest {
protected:
    // services and ctl belong to the base fixture, which is complete before this initializer runs.
    UebersichtTest() : uebersicht(services, ctl) {}

    // Adds one tab to those already there, so a test can add others first and have them counted in
    // the same overview. The result is a reference to the controller's state, not a snapshot.
    const UebersichtSheetState& open(const RecordList& entries)
    {
        addTabs({tab(QStringLiteral("Eins"), entries)});
        uebersicht.generateUebersicht();
        return uebersicht.state();
    }
    // Turns the array positions into calendar months: position 2 comes out as 3, in ascending
    // order.
    static std::vector<int> shownBoxes(const UebersichtSheetState& s)
    {
        std::vector<int> months;
        for (int m = 0; m < 12; ++m)
            if (s.boxShown[size_t(m)])
                months.push_back(m + 1);
        return months;
    }

    // Declared before the controller, so English formatting is in force when the controller is
    // built and until it is destroyed.
    LocaleGuard locale{english()};
    UebersichtController uebersicht;
};

} // namespace

TEST_F(UebersichtTest, MarchAloneShowsOnlyItsBoxWithBothBarsFull)
{
    // The second entry lies one minute before April and must still count for March.
    const auto& s = open({on(income(119.0f, 100.0f), localDate(2015, 3, 2)),
                          on(expense(-11.9f, -10.0f), localDate(2015, 3, 31, QTime(23, 59)))});
    EXPECT_TRUE(s.visible);
    EXPECT_TRUE(s.indicatorHidden);
    EXPECT_EQ(shownBoxes(s), std::vector<int>{3});
    EXPECT_DOUBLE_EQ(s.incomeLevel[2], 100.0);
    EXPECT_DOUBLE_EQ(s.expenseLevel[2], 100.0);
    // The figures use each entry's second amount: 100 - 10 = 90.00. The first amounts would give
    // 107.10.
    EXPECT_EQ(s.resultText[2], QStringLiteral("90.00"));
}

TEST_F(UebersichtTest, MonthFiguresAndYearSums)
{
    const auto& s = open({on(income(1190.0f, 1000.0f), localDate(2015, 5, 4)),
                          on(expense(-297.5f, -250.0f), localDate(2015, 5, 20))});
    EXPECT_EQ(s.incomeText[4], QStringLiteral("1,000.00"));
    EXPECT_EQ(s.expenseText[4], QStringLiteral("-250.00"));
    EXPECT_EQ(s.resultText[4], QStringLiteral("750.00"));
    EXPECT_EQ(s.sumIncome, QStringLiteral("1,000.00"));
    EXPECT_EQ(s.sumExpenses, QStringLiteral("-250.00"));
    EXPECT_EQ(s.sumResult, QStringLiteral("750.00"));
}

TEST_F(UebersichtTest, GermanAmounts)
{
    // Overrides the fixture's English locale and has to stand before open(), since the texts are
    // formatted there.
    LocaleGuard de(german());
    const auto& s = open({on(income(1190.0f, 1000.0f), localDate(2015, 5, 4))});
    EXPECT_EQ(s.incomeText[4], QStringLiteral("1.000,00"));
}

TEST_F(UebersichtTest, MonthsByLocalDateWhateverTheYear)
{
    // Half past midnight on the first of a month is that month here, even where
    // the same moment is still the month before in UTC.
    const auto& s = open({on(income(10.0f, 10.0f), localDate(2015, 6, 1, QTime(0, 30))),
                          on(income(20.0f, 20.0f), localDate(2009, 8, 15)),
                          on(income(30.0f, 30.0f), localDate(2015, 12, 31, QTime(23, 30)))});
    EXPECT_EQ(shownBoxes(s), (std::vector<int>{6, 8, 12}));
    EXPECT_EQ(s.incomeText[7], QStringLiteral("20.00"));
    EXPECT_EQ(s.sumIncome, QStringLiteral("60.00"));
    // Each bar is the month's share of the year's sum: 20 of 60 is a third, so 33.3 percent.
    EXPECT_NEAR(s.incomeLevel[7], 100.0 / 3.0, 1e-9);
}

TEST_F(UebersichtTest, AMonthAddingUpToZeroIsShown)
{
    // July's entries cancel out, 10 - 10 = 0. Its box must still appear, so having entries
    // decides, not the sum; September shows that other months are unaffected.
    const auto& s = open({on(income(10.0f, 10.0f), localDate(2015, 7, 1)), on(income(-10.0f, -10.0f), localDate(2015, 7, 2)),
                          on(income(5.0f, 5.0f), localDate(2015, 9, 2))});
    EXPECT_EQ(shownBoxes(s), (std::vector<int>{7, 9}));
    EXPECT_EQ(s.incomeText[6], QStringLiteral("0.00"));
    EXPECT_EQ(s.expenseText[6], QStringLiteral("0.00"));
    EXPECT_EQ(s.resultText[6], QStringLiteral("0.00"));
}

TEST_F(UebersichtTest, SharesOfAZeroTotalAreZero)
{
    // Expenses only, and a tab without entries: no division by zero.
    addTabs({tab(QStringLiteral("Leer"), {})});
    const auto& s = open({on(expense(-50.0f, -50.0f), localDate(2015, 2, 1)),
                          on(expense(-150.0f, -150.0f), localDate(2015, 4, 1))});
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(s.incomeLevel[size_t(m)], 0.0) << m;
        EXPECT_TRUE(std::isfinite(s.expenseLevel[size_t(m)])) << m;
    }
    // Both numbers are negative, so the share comes out positive: -50 / -200 = 25 percent, and
    // -150 / -200 = 75 percent in April.
    EXPECT_DOUBLE_EQ(s.expenseLevel[1], 25.0);
    EXPECT_DOUBLE_EQ(s.expenseLevel[3], 75.0);
}

TEST_F(UebersichtTest, TabsWithoutEntriesGiveZeroesAndNoBox)
{
    addTabs({tab(QStringLiteral("Leer"), {})});
    uebersicht.generateUebersicht();
    const auto& s = uebersicht.state();
    // A tab without entries is enough to open the sheet; a year with no tab at all gives the alert
    // instead.
    EXPECT_TRUE(s.visible);
    EXPECT_TRUE(shownBoxes(s).empty());
    EXPECT_EQ(s.sumResult, QStringLiteral("0.00"));
    EXPECT_EQ(s.incomeLevel[0], 0.0);
}

TEST_F(UebersichtTest, EveryMonthKeepsItsCents)
{
    // In single precision 131,072.51 would become 131,072.515625 and show .52.
    for (int month : {2, 6, 9}) {
        // Drops the previous round's tab. Otherwise the second round's income sum would be
        // 262,145.02 instead of 131,072.51.
        ctl.listController->setContent(std::make_shared<RecordList>());
        // The float nearest 31,072.01 is 31,072.009765625. Added in double precision to 100,000.5
        // it gives 131,072.509765625, which rounds to .51.
        const auto& s = open({on(income(100000.5f, 100000.5f), localDate(2015, month, 3)),
                              on(income(31072.01f, 31072.01f), localDate(2015, month, 4)),
                              on(expense(-31072.01f, -31072.01f), localDate(2015, month, 5))});
        const size_t i = size_t(month - 1);
        EXPECT_EQ(s.incomeText[i], QStringLiteral("131,072.51")) << month;
        EXPECT_EQ(s.expenseText[i], QStringLiteral("-31,072.01")) << month;
        EXPECT_EQ(s.resultText[i], QStringLiteral("100,000.50")) << month;
        EXPECT_EQ(s.sumIncome, QStringLiteral("131,072.51")) << month;
    }
}

TEST_F(UebersichtTest, AYearWithoutTabsAlertsAndOpensNothing)
{
    uebersicht.generateUebersicht();
    EXPECT_FALSE(uebersicht.state().visible);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    EXPECT_EQ(alerts.last().message, QStringLiteral("Du hast keinerlei Abrechnungen angelegt."));
    EXPECT_EQ(alerts.last().effectiveButtons(), QStringList{QStringLiteral("OK")});
    // With OK as its one button, dismissing the alert gives the same answer as pressing it.
    EXPECT_EQ(alerts.last().cancelAnswer(), kAlertDefault);
}

TEST_F(UebersichtTest, SheetShowsTheStateAndClosesWithEscape)
{
    // Built before the overview is generated, so the window has to follow the controller's state
    // rather than read it once.
    UebersichtWindow window(&uebersicht, &localizer, nullptr);
    open({on(income(1190.0f, 1000.0f), localDate(2015, 5, 4)), on(expense(-297.5f, -250.0f), localDate(2015, 1, 20))});
    EXPECT_TRUE(window.isVisible());
    // January has an expense but no income; one kind of entry is enough to show the box.
    EXPECT_FALSE(window.findChild<QGroupBox*>(QStringLiteral("box1"))->isHidden());
    EXPECT_TRUE(window.findChild<QGroupBox*>(QStringLiteral("box2"))->isHidden());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("tfE5"))->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("sumG"))->text(), QStringLiteral("750.00"));
    // January holds the year's whole expense and none of its income, hence a full bar beside an
    // empty one.
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("liA1"))->value(), 100);
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("liE1"))->value(), 0);
    // QDialog routes Escape to reject(), so this call stands in for the key. The state must be
    // closed too, not just the widget.
    window.reject();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(uebersicht.state().visible);
}

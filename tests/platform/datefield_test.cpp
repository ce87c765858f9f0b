// The date field: what a typed text stands for, and the field's keys.
#include "platform/datefield.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>

#include "support/servicesfixture.h"

// Readable dates in failure messages.
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }

using namespace selvano;

namespace {

// Both locales are spelled out, so the results don't hang on the locale of the machine. They
// disagree on order: 15.1.26 is a date only in the first, 1/15/26 only in the second.
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kAmerican(QLocale::English, QLocale::UnitedStates);

struct TypedDate {
    const char* text;
    QDate expected; // invalid: refused
};

// Runs one table against one locale. The caller passes today in, so no clock is read and the rows
// with a missing or two-digit year stay stable.
void expectTable(const QLocale& locale, const QDate& today, std::initializer_list<TypedDate> cases)
{
    for (const TypedDate& c : cases) {
        const std::optional<QDate> got = parseTypedDate(QString::fromUtf8(c.text), locale, today);
        if (c.expected.isValid()) {
            // A refusal becomes an invalid QDate here, so it fails the comparison and prints the
            // text instead of reading an empty optional.
            EXPECT_EQ(got.value_or(QDate()), c.expected) << '"' << c.text << '"';
        } else {
            // The message is built only when the expectation fails, that is when got holds a date,
            // so got-> is never reached on an empty optional.
            EXPECT_FALSE(got) << '"' << c.text << "\" gave " << got->toString(Qt::ISODate).toStdString();
        }
    }
}

} // namespace

TEST(ParseTypedDate, GermanFormsAndRefusals)
{
    // Today decides two things: the year where none is typed (1501 gives 2026) and the century of
    // a two-digit year, which falls in 1976 to 2075.
    const QDate today(2026, 3, 10);
    const QDate jan15(2026, 1, 15);
    // Digits without separators are taken in lengths of four, six and eight; 12345 and 15 are
    // refused. With separators a year may have one, two or four digits, but 026 and 0026 are both
    // refused. A text that doesn't fit the locale's order is refused, not reread in another one.
    expectTable(kGerman, today,
                {
                    {"15.01.26", jan15},
                    {"15.1.26", jan15},
                    {"15.01.2026", jan15},
                    {"150126", jan15},
                    {"15012026", jan15},
                    {" 15. 1. 2026 ", jan15},
                    {"15-1-26", jan15},
                    {"15.1.", jan15}, // this year
                    {"1501", jan15},
                    {"2026-01-15", jan15},
                    {"5.1.2026", QDate(2026, 1, 5)},
                    {"5.1.26", QDate(2026, 1, 5)},
                    {"29.2.24", QDate(2024, 2, 29)},
                    {"1.1.95", QDate(1995, 1, 1)},
                    {"31.12.75", QDate(2075, 12, 31)}, // the hundred years around 2026
                    {"1.1.76", QDate(1976, 1, 1)},
                    {"1.1.0", QDate(2000, 1, 1)},
                    {"31.02.26", {}},
                    {"29.2.25", {}},
                    {"abc", {}},
                    {"", {}},
                    {"   ", {}},
                    {"15.13.26", {}},
                    {"0.1.26", {}},
                    {"15.01.026", {}},
                    {"15.01.0026", {}},
                    {"115.01.26", {}},
                    {"15.01.26x", {}},
                    {"15.01.26.1", {}},
                    {".15.01.26", {}},
                    {"1/15/26", {}}, // month 15
                    {"12345", {}},
                    {"15", {}},
                    {"1e5", {}},
                    {"15.01.2026 12:00", {}},
                    {"１５.０１.２６", {}}, // digits other than ASCII
                });
}

TEST(ParseTypedDate, AmericanFormsAndRefusals)
{
    const QDate today(2026, 3, 10);
    const QDate jan15(2026, 1, 15);
    // The ISO form is taken here as in the German table. 15/01/26 would need a month 15 and is not
    // turned round to day first. 12/31/99 gives 1999, because 2099 lies past 2075.
    expectTable(kAmerican, today,
                {
                    {"1/15/26", jan15},
                    {"01/15/2026", jan15},
                    {"011526", jan15},
                    {"01152026", jan15},
                    {"1/15", jan15},
                    {"2026-01-15", jan15},
                    {"12/31/99", QDate(1999, 12, 31)},
                    {"15/01/26", {}},
                    {"2/30/2026", {}},
                    {"Jan 15, 2026", {}},
                });
}

TEST(ParseTypedDate, LocaleOrderFormatAndCentury)
{
    EXPECT_EQ(dateOrderOf(kGerman), DateOrder::DayMonthYear);
    EXPECT_EQ(dateOrderOf(kAmerican), DateOrder::MonthDayYear);
    EXPECT_EQ(dateOrderOf(QLocale(QLocale::English, QLocale::UnitedKingdom)), DateOrder::DayMonthYear);
    EXPECT_EQ(dateOrderOf(QLocale(QLocale::Swedish, QLocale::Sweden)), DateOrder::YearMonthDay);
    EXPECT_EQ(dateFieldFormat(kGerman), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(dateFieldFormat(kAmerican), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(dateFieldFormat(QLocale::c()), QStringLiteral("dd.MM.yyyy")); // not "d MMM yyyy"
    // What the field writes must be readable again in the same locale. Day 15 makes the check
    // sharp: read month first, 15.01.2026 would have no valid month.
    EXPECT_EQ(parseTypedDate(QLocale::c().toString(QDate(2026, 1, 15), dateFieldFormat(QLocale::c())), QLocale::c(),
                             QDate(2026, 3, 10)),
              QDate(2026, 1, 15));
    // Swedish order without a year of its own: month and day, this year.
    EXPECT_EQ(parseTypedDate(QStringLiteral("1-15"), QLocale(QLocale::Swedish, QLocale::Sweden), QDate(2026, 3, 10)),
              QDate(2026, 1, 15));

    struct Century {
        int twoDigits, thisYear, expected;
    };
    // The window runs from 50 years before this year to 49 after it. For 2015 that is 1965 to
    // 2064, so 64 gives 2064 and 65 gives 1965. The 2099 row crosses a century: 1 gives 2101, not
    // 2001.
    for (const Century c : {Century{26, 2026, 2026}, Century{95, 2026, 1995}, Century{75, 2026, 2075},
                            Century{76, 2026, 1976}, Century{26, 2015, 2026}, Century{95, 2015, 1995},
                            Century{64, 2015, 2064}, Century{65, 2015, 1965}, Century{1, 2099, 2101},
                            Century{49, 2000, 2049}, Century{50, 2000, 1950}}) {
        EXPECT_EQ(expandTwoDigitYear(c.twoDigits, c.thisYear), c.expected) << c.twoDigits << " in " << c.thisYear;
    }
}

namespace {

class DateFieldTest : public ::testing::Test, protected testsupport::TestServices {
protected:
    // The clock is installed before a test body creates its field. The refusal alert quotes today,
    // and two-digit years typed into a field depend on it as well.
    DateFieldTest() { scheduler.installAsClock(); } // today is 2015-06-15
};

} // namespace

TEST_F(DateFieldTest, TypedTextIsTakenOnReturnAndNoDateIsRefusedWithAnAlert)
{
    DateField field(services, nullptr, kGerman);
    // The spies are attached before setDate, so the zero count below covers that call too.
    QSignalSpy changed(&field, &DateField::dateChanged);
    QSignalSpy refused(&field, &DateField::refused);
    QSignalSpy returned(&field, &QLineEdit::returnPressed); // a window's default button follows it
    field.setDate(QDate(2015, 6, 10));
    EXPECT_EQ(field.text(), QStringLiteral("10.06.2015"));
    EXPECT_EQ(changed.count(), 0); // setting is no choice of the user

    // With the whole text selected, the keys replace the shown date instead of being inserted into
    // it.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("150126"));
    EXPECT_EQ(changed.count(), 0); // nothing is taken while typing
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDate(), QDate(2026, 1, 15));
    EXPECT_EQ(field.date(), QDate(2026, 1, 15));
    EXPECT_EQ(field.text(), QStringLiteral("15.01.2026"));
    EXPECT_EQ(returned.count(), 1);

    // Return on the unchanged text takes nothing again.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(returned.count(), 2);

    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("31.02.26"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(field.date(), QDate(2026, 1, 15));
    EXPECT_EQ(field.text(), QStringLiteral("15.01.2026"));
    ASSERT_EQ(refused.count(), 1);
    // The signal carries the text as typed, although the field itself is already back to the last
    // accepted date.
    EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("31.02.26"));
    EXPECT_EQ(returned.count(), 2) << "a refused date ends nothing";
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    EXPECT_TRUE(alerts.last().message.contains(QStringLiteral("\"31.02.26\" is not a date")))
        << alerts.last().message.toStdString();
    EXPECT_TRUE(alerts.last().message.contains(QStringLiteral("15.06.2015"))); // today as the example

    // An empty field is no date either.
    field.clear();
    // commit() is called directly, without a key, and reports the refusal by its result. The held
    // date stays, and the alert adds to the one for 31.02.26, hence two.
    EXPECT_FALSE(field.commit());
    EXPECT_EQ(field.date(), QDate(2026, 1, 15));
    EXPECT_EQ(alerts.count(), 2);
}

TEST_F(DateFieldTest, LeavingTheFieldTakesTheTypedDate)
{
    // Focus changes reach the fields only in an active window, so this test shows a real one and
    // waits for it. The window owns both fields and deletes them.
    QWidget window;
    auto* field = new DateField(services, &window, kAmerican);
    auto* other = new QLineEdit(&window);
    field->move(0, 0);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setDate(QDate(2015, 6, 10));
    QSignalSpy changed(field, &DateField::dateChanged);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("01/15/2026"));
    // No Return is pressed: losing the focus alone must take the text.
    other->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(field->date(), QDate(2026, 1, 15));
    // The text is rewritten in the field's format, so the typed leading zero is gone.
    EXPECT_EQ(field->text(), QStringLiteral("1/15/2026"));
}

TEST_F(DateFieldTest, ArrowKeysStepThePartUnderTheCursor)
{
    DateField field(services, nullptr, kGerman);
    QSignalSpy changed(&field, &DateField::dateChanged);
    field.setDate(QDate(2016, 1, 31));

    struct Step {
        int cursor; // -1: whole text selected
        Qt::Key key;
        QDate expected;
    };
    // Each step starts from the date the one before left, so the order matters. In 31.01.2016
    // positions 0 to 2 belong to the day, 4 and 5 to the month, and 10, the end, to the year.
    // February shortens 31 to 29, and stepping back gives 29 January: the earlier 31 is not
    // remembered.
    const Step steps[] = {
        {0, Qt::Key_Up, QDate(2016, 2, 1)},     // the day, into the next month
        {-1, Qt::Key_Down, QDate(2016, 1, 31)}, // all selected: the day
        {4, Qt::Key_Up, QDate(2016, 2, 29)},    // the month, the day kept within it
        {5, Qt::Key_Down, QDate(2016, 1, 29)},
        {10, Qt::Key_Down, QDate(2015, 1, 29)}, // the year
        {2, Qt::Key_Down, QDate(2015, 1, 28)},  // right after the day's digits
    };
    for (const Step& s : steps) {
        if (s.cursor < 0)
            field.selectAll();
        else
            field.setCursorPosition(s.cursor);
        QTest::keyClick(&field, s.key);
        EXPECT_EQ(field.date(), s.expected) << "cursor " << s.cursor;
        EXPECT_EQ(field.text(), s.expected.toString(QStringLiteral("dd.MM.yyyy")));
    }
    // Unlike setDate, a step counts as the user's choice and is signalled once.
    EXPECT_EQ(changed.count(), int(std::size(steps)));

    // The cursor stays in the part stepped: Up twice steps the month twice.
    field.setCursorPosition(4);
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.date(), QDate(2015, 3, 28));

    // Stepping starts from a date being typed.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("1.5.15"));
    // Typing leaves the cursor at the end, in the year. Moved to the day, Up gives 2 May; starting
    // from the held 28 March it would give 29 March.
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.date(), QDate(2015, 5, 2));
    EXPECT_EQ(alerts.count(), 0);
}

// A field's calendar is made when it is first asked for or opened; the fields share their
// button's icon, so its pictures are read once.
TEST_F(DateFieldTest, TheCalendarIsMadeWhenFirstOpenedAndTheButtonIconIsShared)
{
    DateField first(services, nullptr, kGerman);
    DateField second(services, nullptr, kGerman);
    EXPECT_TRUE(first.findChildren<QCalendarWidget*>().isEmpty());
    const auto icon = [](const DateField& f) { return f.findChild<QAction*>(QStringLiteral("calendarAction"))->icon(); };
    EXPECT_FALSE(icon(first).isNull());
    // Equal keys mean shared icon data; the same pictures loaded twice would have different keys.
    EXPECT_EQ(icon(first).cacheKey(), icon(second).cacheKey());

    first.setDate(QDate(2015, 6, 10));
    QTest::keyClick(&first, Qt::Key_F4);
    // Counted before calendar() is called, since that call would make the calendar itself and hide
    // a failure of F4.
    ASSERT_EQ(first.findChildren<QCalendarWidget*>().size(), 1);
    EXPECT_EQ(first.calendar(), first.findChild<QCalendarWidget*>());
    EXPECT_TRUE(first.calendar()->isVisible());
    EXPECT_EQ(first.calendar()->selectedDate(), QDate(2015, 6, 10));
    EXPECT_EQ(first.calendar()->locale(), kGerman);
    EXPECT_TRUE(second.findChildren<QCalendarWidget*>().isEmpty());
}

TEST_F(DateFieldTest, TheCalendarPopupPicksADay)
{
    DateField field(services, nullptr, kGerman);
    field.setDate(QDate(2015, 6, 10));
    QSignalSpy changed(&field, &DateField::dateChanged);
    // Asking for the calendar makes it without opening it.
    QCalendarWidget* calendar = field.calendar();
    ASSERT_TRUE(calendar);
    EXPECT_FALSE(calendar->isVisible());

    // Alt matters: Down alone would step the date.
    QTest::keyClick(&field, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2015, 6, 10));
    // The signal is sent without moving the calendar's selection, which still stands on 10 June,
    // so the field has to take the day from the argument.
    emit calendar->clicked(QDate(2015, 6, 20));
    EXPECT_FALSE(calendar->isVisible());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(field.date(), QDate(2015, 6, 20));
    EXPECT_EQ(field.text(), QStringLiteral("20.06.2015"));

    // F4 and the field's calendar button open it too; Escape closes it and changes nothing.
    QTest::keyClick(&field, Qt::Key_F4);
    EXPECT_TRUE(calendar->isVisible());
    QTest::keyClick(calendar, Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    auto* button = field.findChild<QAction*>(QStringLiteral("calendarAction"));
    ASSERT_TRUE(button);
    button->trigger();
    EXPECT_TRUE(calendar->isVisible());
    calendar->hide();
    // Still the one change from the picked day: opening by F4 or button and closing without a pick
    // signal nothing.
    EXPECT_EQ(changed.count(), 1);
}

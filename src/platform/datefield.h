#pragma once
// The field every window uses for a typed date.
//
// The user types a date whole, in the forms people write by hand, and the
// field takes it when the user presses Return or leaves the field: with the
// German order "15.01.26", "15.1.26", "5.1.2026", "15.01.2026", "150126",
// "15.1." (this year); with the American order "1/15/26", "01/15/2026",
// "011526"; everywhere "2026-01-15". The order of day, month and year is the
// locale's. A two-digit year is taken within the hundred years around today
// (in 2026: 26 -> 2026, 75 -> 2075, 76 -> 1976, 95 -> 1995). A text that is
// no date ("31.02.26", "abc") is refused with an alert and changes nothing:
// the field shows its date again and no signal is sent.
//
// Up and Down step the day, month or year under the cursor (the day when the
// whole text is selected); the calendar button, Alt+Down and F4 open a
// calendar to pick a day from. The field shows its date in the locale's short
// format with a four-digit year.
#include <QDate>
#include <QLineEdit>
#include <QLocale>

#include <optional>

class QCalendarWidget;

namespace selvano {

struct Services;
class AlertService;
class Localizer;

// The order the locale writes day, month and year in.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };
DateOrder dateOrderOf(const QLocale& locale);

// The date a typed text stands for, or none when it is no date. `today`
// gives the year of a text without one and the century of a two-digit year.
std::optional<QDate> parseTypedDate(const QString& text, const QLocale& locale, const QDate& today);

// The year a two-digit year stands for: the one within [thisYear - 50, thisYear + 49].
int expandTwoDigitYear(int twoDigits, int thisYear);

// The locale's short date format with a four-digit year ("dd.MM.yyyy", "M/d/yyyy");
// digits only, in the locale's order, where that format names the month or day.
QString dateFieldFormat(const QLocale& locale);

class DateField : public QLineEdit {
    Q_OBJECT
public:
    // Refusals are shown through the services' alerts, with texts from its
    // localizer; without alerts the field only restores its text.
    explicit DateField(const Services& services, QWidget* parent = nullptr, const QLocale& locale = QLocale());

    QDate date() const { return m_date; }
    // Shows the date (an invalid date shows an empty field); sends no signal.
    void setDate(const QDate& date);

    // The calendar the popup shows: made the first time it is asked for or opened, hidden until opened.
    QCalendarWidget* calendar() const;
    void openCalendar();

    // Takes the text now, as Return does: true when it was taken or unchanged.
    bool commit();

signals:
    // The user chose a new date: typed, stepped or picked.
    void dateChanged(const QDate& date);
    // A typed text was refused; the field shows its date again.
    void refused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString formatted(const QDate& date) const;
    void choose(const QDate& date);
    void step(int direction);
    void refuse(const QString& text);

    AlertService* m_alerts = nullptr;
    Localizer* m_localizer = nullptr;
    QLocale m_locale;
    QString m_format;
    QDate m_date;
    mutable QCalendarWidget* m_calendar = nullptr;
    bool m_refusing = false;
};

} // namespace selvano

#include "platform/datefield.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/services.h"
#include "platform/value.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <array>

namespace selvano {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// What may stand between the parts of a typed date.
bool isDateSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(' ') ||
           c == QLatin1Char(',');
}

enum class Part { Day, Month, Year };

std::array<Part, 3> partsInOrder(DateOrder order)
{
    switch (order) {
    case DateOrder::MonthDayYear: return {Part::Month, Part::Day, Part::Year};
    case DateOrder::YearMonthDay: return {Part::Year, Part::Month, Part::Day};
    case DateOrder::DayMonthYear: break;
    }
    return {Part::Day, Part::Month, Part::Year};
}

// A year as typed: one or two digits near today, or four digits from 1000 on.
std::optional<int> yearOf(const QString& digits, int thisYear)
{
    if (digits.size() == 1 || digits.size() == 2)
        return expandTwoDigitYear(digits.toInt(), thisYear);
    if (digits.size() == 4 && digits.at(0) != QLatin1Char('0'))
        return digits.toInt();
    return std::nullopt;
}

std::optional<QDate> dateOf(const QString& dayDigits, const QString& monthDigits, std::optional<int> year)
{
    if (!year || dayDigits.isEmpty() || dayDigits.size() > 2 || monthDigits.isEmpty() || monthDigits.size() > 2)
        return std::nullopt;
    const QDate date(*year, monthDigits.toInt(), dayDigits.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Day, month and year from parts in the locale's order; `yearText` empty means this year.
std::optional<QDate> dateFromParts(const QStringList& parts, DateOrder order, int thisYear)
{
    QString day, month, year;
    int i = 0;
    for (Part p : partsInOrder(order)) {
        if (p == Part::Year && parts.size() == 2)
            continue;
        const QString& text = parts.at(i++);
        (p == Part::Day ? day : p == Part::Month ? month : year) = text;
    }
    return dateOf(day, month, year.isEmpty() ? std::optional<int>(thisYear) : yearOf(year, thisYear));
}

// "150126", "15012026" and "1501": the parts by their widths in the locale's order.
std::optional<QDate> dateFromDigits(const QString& digits, DateOrder order, int thisYear)
{
    QList<int> widths;
    if (digits.size() == 4)
        widths = {2, 2};
    else if (digits.size() == 6)
        widths = {2, 2, 2};
    else if (digits.size() == 8)
        widths = order == DateOrder::YearMonthDay ? QList<int>{4, 2, 2} : QList<int>{2, 2, 4};
    else
        return std::nullopt;
    QStringList parts;
    int at = 0;
    for (int w : widths) {
        parts.append(digits.mid(at, w));
        at += w;
    }
    return dateFromParts(parts, order, thisYear);
}

// The start and end of the n-th run of digits in the text.
std::pair<int, int> digitRun(const QString& text, int n)
{
    int run = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (!isAsciiDigit(text.at(i)) || (i > 0 && isAsciiDigit(text.at(i - 1))))
            continue;
        if (++run == n) {
            int end = i;
            while (end < text.size() && isAsciiDigit(text.at(end)))
                ++end;
            return {i, end};
        }
    }
    return {text.size(), text.size()};
}

// Which run of digits the position is in or right after: 0, 1 or 2.
int runAt(const QString& text, int position)
{
    int run = 0;
    for (int i = 1; i < position && i < text.size(); ++i) {
        if (isAsciiDigit(text.at(i)) && !isAsciiDigit(text.at(i - 1)))
            ++run;
    }
    return qMin(run, 2);
}

QDate today()
{
    return Date::now().toDateTime().toLocalTime().date();
}

} // namespace

int expandTwoDigitYear(int twoDigits, int thisYear)
{
    int year = thisYear - thisYear % 100 + twoDigits;
    if (year > thisYear + 49)
        year -= 100;
    else if (year < thisYear - 50)
        year += 100;
    return year;
}

DateOrder dateOrderOf(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) && !order.contains(c))
            order.append(c);
    }
    if (order.startsWith(QLatin1Char('M')))
        return DateOrder::MonthDayYear;
    if (order.startsWith(QLatin1Char('y')))
        return DateOrder::YearMonthDay;
    return DateOrder::DayMonthYear;
}

QString dateFieldFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Names of months or days ("d MMM yyyy" of the C locale) could not be typed
    // back: such a locale gets the digits in its order.
    if (format.contains(QLatin1String("MMM")) || format.contains(QLatin1String("ddd"))) {
        switch (dateOrderOf(locale)) {
        case DateOrder::MonthDayYear: return QStringLiteral("MM/dd/yyyy");
        case DateOrder::YearMonthDay: return QStringLiteral("yyyy-MM-dd");
        case DateOrder::DayMonthYear: return QStringLiteral("dd.MM.yyyy");
        }
    }
    // A year of exactly two letters becomes four; quoted text stays.
    QString result;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('y')) {
            int end = i;
            while (end < format.size() && format.at(end) == QLatin1Char('y'))
                ++end;
            result += QStringLiteral("yyyy");
            i = end - 1;
            continue;
        }
        result += c;
    }
    return result;
}

std::optional<QDate> parseTypedDate(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !isAsciiDigit(t.at(0)))
        return std::nullopt;
    QStringList parts;
    QString current;
    for (QChar c : t) {
        if (isAsciiDigit(c)) {
            current += c;
        } else if (isDateSeparator(c)) {
            // A run of separators ("15. 1. 2026") counts as one.
            if (!current.isEmpty())
                parts.append(current);
            current.clear();
        } else {
            return std::nullopt;
        }
    }
    if (!current.isEmpty())
        parts.append(current);

    const int thisYear = today.year();
    const DateOrder order = dateOrderOf(locale);
    if (parts.size() == 1)
        return dateFromDigits(parts.front(), order, thisYear);
    if (parts.size() == 3 && parts.front().size() == 4) // "2026-01-15" in any locale
        return dateOf(parts.at(2), parts.at(1), yearOf(parts.front(), thisYear));
    if (parts.size() == 2 || parts.size() == 3)
        return dateFromParts(parts, order, thisYear);
    return std::nullopt;
}

namespace {

// The calendar button's icon, one for every field of a style: its pictures are read once, not
// once a field. Kept by an object of the application, so it goes before the application does.
class CalendarIcons : public QObject {
public:
    using QObject::QObject;
    QHash<const QStyle*, QIcon> icons;
};

QIcon calendarButtonIcon(const QStyle* style)
{
    static QPointer<CalendarIcons> kept;
    if (!kept)
        kept = new CalendarIcons(QCoreApplication::instance());
    auto it = kept->icons.constFind(style);
    if (it == kept->icons.constEnd()) {
        // A style gone takes its icon along (another may come at its address).
        CalendarIcons* icons = kept;
        QObject::connect(style, &QObject::destroyed, icons, [icons, style] { icons->icons.remove(style); });
        it = kept->icons.insert(style, QIcon::fromTheme(QStringLiteral("x-office-calendar"),
                                                        style->standardIcon(QStyle::SP_ArrowDown)));
    }
    return *it;
}

} // namespace

// ---- the field -------------------------------------------------------------------

DateField::DateField(const Services& services, QWidget* parent, const QLocale& locale)
    : QLineEdit(parent),
      m_alerts(services.alerts),
      m_localizer(services.localizer),
      m_locale(locale),
      m_format(dateFieldFormat(locale))
{
    const auto loc = [this](const char* key) {
        const QString k = QString::fromUtf8(key);
        return m_localizer ? m_localizer->text(k) : k;
    };
    QAction* show = addAction(calendarButtonIcon(style()), QLineEdit::TrailingPosition);
    show->setObjectName(QStringLiteral("calendarAction"));
    show->setToolTip(loc("Show Calendar"));
    connect(show, &QAction::triggered, this, &DateField::openCalendar);

    const int textWidth = fontMetrics().horizontalAdvance(formatted(QDate(2000, 12, 28)) + QStringLiteral("00"));
    // As wide as its longest date, with room for the calendar button.
    setFixedWidth(textWidth + style()->pixelMetric(QStyle::PM_SmallIconSize) + 24);
}

QString DateField::formatted(const QDate& date) const
{
    return date.isValid() ? m_locale.toString(date, m_format) : QString();
}

void DateField::setDate(const QDate& date)
{
    m_date = date.isValid() ? date : QDate();
    const QString text = formatted(m_date);
    if (this->text() != text)
        setText(text);
}

void DateField::choose(const QDate& date)
{
    const bool changed = date != m_date;
    setDate(date);
    if (changed)
        emit dateChanged(m_date);
}

bool DateField::commit()
{
    const QString typed = text();
    if (typed == formatted(m_date))
        return true;
    const std::optional<QDate> date = parseTypedDate(typed, m_locale, today());
    if (!date) {
        setText(formatted(m_date));
        refuse(typed);
        return false;
    }
    choose(*date);
    return true;
}

void DateField::refuse(const QString& typed)
{
    emit refused(typed);
    if (!m_alerts || m_refusing)
        return;
    const auto loc = [this](const QString& k) { return m_localizer ? m_localizer->text(k) : k; };
    Alert alert;
    alert.style = Alert::Style::Warning;
    alert.title = loc(QStringLiteral("Error!"));
    alert.message = loc(QStringLiteral("\"%1\" is not a date. Please type a date such as %2."))
                        .arg(typed.trimmed(), formatted(today()));
    alert.buttons = {loc(QStringLiteral("OK"))};
    m_refusing = true;
    m_alerts->runModal(alert);
    m_refusing = false;
}

void DateField::step(int direction)
{
    const QString shown = text();
    const QDate typed = parseTypedDate(shown, m_locale, today()).value_or(QDate());
    const QDate base = typed.isValid() ? typed : m_date.isValid() ? m_date : today();
    // The whole text selected (as after Tab) steps the day.
    const bool whole = hasSelectedText() && selectedText() == shown;
    int run = whole ? -1 : runAt(shown, cursorPosition());
    const auto order = partsInOrder(dateOrderOf(m_locale));
    if (run < 0)
        run = int(std::find(order.begin(), order.end(), Part::Day) - order.begin());
    QDate next;
    switch (order[size_t(run)]) {
    case Part::Day: next = base.addDays(direction); break;
    case Part::Month: next = base.addMonths(direction); break;
    case Part::Year: next = base.addYears(direction); break;
    }
    if (!next.isValid())
        return;
    choose(next);
    setText(formatted(next)); // also when the date did not change but the typed text was another
    setCursorPosition(digitRun(text(), run).second);
}

QCalendarWidget* DateField::calendar() const
{
    if (!m_calendar) {
        // Most fields never open theirs: a calendar is a whole table of widgets.
        auto* self = const_cast<DateField*>(this);
        m_calendar = new QCalendarWidget(self);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setObjectName(QStringLiteral("dateFieldCalendar"));
        m_calendar->setLocale(m_locale);
        m_calendar->hide();
        connect(m_calendar, &QCalendarWidget::clicked, self, [self](const QDate& d) {
            self->m_calendar->hide();
            self->choose(d);
        });
        connect(m_calendar, &QCalendarWidget::activated, self, [self](const QDate& d) {
            self->m_calendar->hide();
            self->choose(d);
        });
    }
    return m_calendar;
}

void DateField::openCalendar()
{
    calendar();
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : today());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Down && mods == Qt::AltModifier) || (key == Qt::Key_F4 && mods == Qt::NoModifier)) {
        openCalendar();
        event->accept();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        step(key == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    // A refused date ends nothing: no signal goes out, and the window's default button waits.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !commit()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    // Opening the calendar or a context menu is no leaving.
    if (event->reason() != Qt::PopupFocusReason && !m_refusing)
        commit();
    QLineEdit::focusOutEvent(event);
}

} // namespace selvano

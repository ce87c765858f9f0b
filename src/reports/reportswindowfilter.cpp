// The custom-report window's filter (reports/reportswindowfilter.h).
#include "reports/reportswindowfilter.h"

#include "model/recordviews.h"

namespace selvano {

namespace {

// Keeps the first of equal titles and skips null records and empty titles: "Bank", "", "Cash",
// "Bank" give "Bank", "Cash". The comparison is case-sensitive, so "bank" would be a further
// choice.
QStringList titlesOf(const RecordList& records, const QString& titleKey)
{
    QStringList titles;
    for (const RecordPtr& r : records) {
        if (!r)
            continue;
        const QString title = r->text(titleKey);
        if (!title.isEmpty() && !titles.contains(title))
            titles.append(title);
    }
    return titles;
}

} // namespace

ReportsWindowFilter::ReportsWindowFilter(QObject* parent) : QObject(parent) {}

// Sets both ends before the one signal, so listeners do not see a new begin with an old end.
void ReportsWindowFilter::setBeginDate(std::optional<Date> begin, std::optional<Date> end)
{
    m_filter.beginDate = begin;
    m_filter.endDate = end;
    emit filterChanged();
}

// Both lists are in place before the signal, as listeners read them back through the title
// methods.
void ReportsWindowFilter::setChoices(const RecordList& accounts, const RecordList& categories)
{
    m_accounts = accounts;
    m_categories = categories;
    emit filterChanged();
}

QStringList ReportsWindowFilter::accountTitles() const
{
    return titlesOf(m_accounts, AccountKeys::title());
}

QStringList ReportsWindowFilter::categoryTitles() const
{
    return titlesOf(m_categories, GroupKeys::title());
}

// Like the setters below, this emits nothing: the edit comes from the window's own field, which a
// signal would make refill during typing.
void ReportsWindowFilter::setBeginDate(std::optional<Date> date)
{
    m_filter.beginDate = date;
}

void ReportsWindowFilter::setEndDate(std::optional<Date> date)
{
    m_filter.endDate = date;
}

// The switch is kept apart from the selected title, so turning it off does not lose the choice.
void ReportsWindowFilter::setFilterAccount(bool on)
{
    m_filter.filterAccount = on;
}

void ReportsWindowFilter::setFilterCategory(bool on)
{
    m_filter.filterCategory = on;
}

void ReportsWindowFilter::setFilterCustom(bool on)
{
    m_filter.filterCustom = on;
}

void ReportsWindowFilter::setSelectedAccount(const QString& title)
{
    m_filter.selectedAccount = title;
}

void ReportsWindowFilter::setSelectedCategory(const QString& title)
{
    m_filter.selectedCategory = title;
}

void ReportsWindowFilter::setSearchString(const QString& text)
{
    m_filter.searchString = text;
}

} // namespace selvano

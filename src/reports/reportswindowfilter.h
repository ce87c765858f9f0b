#pragma once
// The filter the custom-report window edits: the period, the account, the
// category and the comment, with the account and category choices it offers.
// Made by its ReportsWindowController, which runs the filter (setFilter) and
// fills it at the opening; the window's fields write each change here and
// refill themselves on filterChanged.
#include "model/record.h"
#include "reports/customreport.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace selvano {

class ReportsWindowFilter : public QObject {
    Q_OBJECT
public:
    explicit ReportsWindowFilter(QObject* parent = nullptr);

    const CustomReportFilter& filter() const { return m_filter; }

    // ---- Filled by the opening (each tells the window's fields) ----
    void setBeginDate(std::optional<Date> begin, std::optional<Date> end);
    // The chart of accounts and the categories as they were at the opening.
    void setChoices(const RecordList& accounts, const RecordList& categories);
    const RecordList& accounts() const { return m_accounts; }
    const RecordList& categories() const { return m_categories; }
    // The titles the account and category choices offer, in list order, without repeats.
    QStringList accountTitles() const;
    QStringList categoryTitles() const;

    // ---- Edited in the window ----
    void setBeginDate(std::optional<Date> date);
    void setEndDate(std::optional<Date> date);
    void setFilterAccount(bool on);
    void setFilterCategory(bool on);
    void setFilterCustom(bool on);
    void setSelectedAccount(const QString& title);
    void setSelectedCategory(const QString& title);
    void setSearchString(const QString& text);

signals:
    // The filter or its choices changed by the opening, for the window's fields.
    void filterChanged();

private:
    CustomReportFilter m_filter;
    RecordList m_accounts;
    RecordList m_categories;
};

} // namespace selvano

#pragma once
// The entry window's choices in the shared popover: the date view with its
// today button (tag 1), and the lists of accounts (3), categories (4) and
// templates (5). Each list shows its shared list controller with a search
// field that filters that controller (a choice removes the filter again, and
// the field follows); a double click or Return on a row sends the choice to
// AddController (selectAccountSearchSheet, selectGroupSearchSheet,
// selectTemplateSearchSheet). The composition root registers the views by tag
// with the interface controller.
#include "model/listcontroller.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace selvano {

class AddController;
struct TableColumn;

// A filter keeping the records whose text under one of `keys` contains `text`,
// case ignored; an empty (or blank) text gives no filter.
FilterPredicate searchFilter(const QStringList& keys, const QString& text);

class SearchListPopoverView : public QWidget {
    Q_OBJECT
public:
    // `searchKeys`: the keys the search field looks in; `choose`: what a double click or Return on the
    // selected row sends.
    SearchListPopoverView(ArrayController* controller, const QString& title, const QList<TableColumn>& columns,
                          const QStringList& searchKeys, std::function<void()> choose, QWidget* owner);

    QLineEdit* searchField() const { return m_search; }
    // A button below the list (the templates view's "Make Template from Entry").
    QPushButton* addCommandButton(const QString& objectName, const QString& label, std::function<void()> command);
    QTableView* table() const { return m_table; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFilter();

    ArrayController* m_controller;
    QStringList m_searchKeys;
    std::function<void()> m_choose;
    QLineEdit* m_search;
    QTableView* m_table;
    QHBoxLayout* m_commands = nullptr;
};

// The date of the selected entry: a calendar that sets its day (the time of
// day stays) and the today button (PopoverChoices::setToday).
class DatePopoverView : public QWidget {
    Q_OBJECT
public:
    DatePopoverView(AddController* controller, QWidget* owner);
    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* todayButton() const { return m_today; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    AddController* m_c;
    QCalendarWidget* m_calendar;
    QPushButton* m_today;
};

// The views of tags 1, 3, 4 and 5, children of `owner` (the entry window).
QHash<int, QWidget*> makeLookupPopoverViews(AddController* controller, QWidget* owner);

} // namespace selvano

#pragma once
// The content of the search popover: a search field that narrows the main
// window's entries table to the entries whose description, invoice or receipt
// number, category, account or comment contain the text. Only the table's rows
// are hidden: the tab's entries, their order, selection, sums and everything
// that reads them stay as they are. Clearing the field shows every row again.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace selvano {

class ArrayController;
class Localizer;
class Record;

class EntrySearchView : public QWidget {
    Q_OBJECT
public:
    EntrySearchView(QTableView* itemsTable, ArrayController* items, const Localizer* localizer,
                    QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_field; }
    // Whether an entry matches a search text (an empty text matches every entry).
    static bool matches(const Record& entry, const QString& text);

private:
    void apply();

    QPointer<QTableView> m_table;
    ArrayController* m_items;
    QLineEdit* m_field;
};

} // namespace selvano

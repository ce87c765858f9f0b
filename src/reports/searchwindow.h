#pragma once
// The search sheet over the main window and its detail sheet: a thin view over
// JournalController's search state and the scratch list. The result table
// sorts by its headers in the view only; the scratch list keeps its date order.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace selvano {

class ArrangedObjectsTableModel;
class ArrayController;
class JournalController;
class Localizer;

class SearchDetailSheet : public QDialog {
    Q_OBJECT
public:
    SearchDetailSheet(JournalController* controller, const Localizer* localizer, QWidget* parent);
    // Shows the fields of the scratch list's selected entry.
    void showEntry();

private:
    JournalController* m_controller;
    QList<QPair<QString, QLineEdit*>> m_fields; // key, field
};

class SearchWindow : public QDialog {
    Q_OBJECT
public:
    SearchWindow(JournalController* controller, ArrayController* scratch, const Localizer* localizer,
                 QWidget* parent);

    QTableView* table() const { return m_table; }
    QLineEdit* searchField() const { return m_field; }
    SearchDetailSheet* detailSheet() const { return m_detail; }

    void refresh();
    void reject() override; // Escape and the close box close the search
    // Widens the columns to their headings and texts (not the description's and the last).
    void fitColumns();


private:
    void selectionFromView();
    void selectionToView();

    JournalController* m_controller;
    ArrayController* m_scratch;
    const Localizer* m_localizer;
    ArrangedObjectsTableModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QLineEdit* m_field = nullptr;
    QTableView* m_table = nullptr;
    QProgressBar* m_indicator = nullptr;
    QLabel* m_count = nullptr;
    SearchDetailSheet* m_detail = nullptr;
    int m_focused = 0;
    bool m_syncing = false;
};

} // namespace selvano

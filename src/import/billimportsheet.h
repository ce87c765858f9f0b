#pragma once
// The preview sheet of the Bill import ("BillImportAlert"): the invoice lines
// waiting for the import, the entry date, account and category chosen for all
// of them, the hint, the spinner, Cancel and Import. A thin view over the
// import controller: it shows while the controller's sheet is open, and its
// three choices are the settings the controller reads.
#include <QDialog>

class QComboBox;
class QProgressBar;
class QTableView;

namespace selvano {

class ImportController;
class Localizer;

class BillImportSheet : public QDialog {
    Q_OBJECT
public:
    BillImportSheet(ImportController* controller, const Localizer* localizer, QWidget* parent);

    void refresh();
    void reject() override; // Escape and the close box cancel

    QComboBox* dateChoice() const { return m_date; }
    QComboBox* accountChoice() const { return m_account; }
    QComboBox* categoryChoice() const { return m_category; }
    QTableView* table() const { return m_table; }

private:
    void fillChoices();
    void showSettings();
    QString loc(const char* key) const;

    ImportController* m_controller;
    const Localizer* m_localizer;
    QTableView* m_table = nullptr;
    QComboBox* m_date = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_category = nullptr;
    QProgressBar* m_spinner = nullptr;
    bool m_filling = false;
};

} // namespace selvano

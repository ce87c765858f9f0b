#pragma once
// The MoneyMoney preview sheet on the main window: the transactions as they
// will be booked, the entry date (booking or value date), the account and the
// category for all rows, the hint, Cancel and Import. A thin view over
// MoneyMoneyImport: it shows while its sheet "moneyMoneyWindow" is open, and
// each control writes its setting and calls the import's step.
#include <QDialog>

class QComboBox;
class QMenu;
class QTableView;

namespace selvano {

class ArrangedObjectsTableModel;
class Localizer;
class MoneyMoneyImport;

class MoneyMoneySheet : public QDialog {
    Q_OBJECT
public:
    MoneyMoneySheet(MoneyMoneyImport* import, const Localizer* localizer, QWidget* parent);

    void refresh();
    void reject() override; // Escape and the close box cancel

private:
    void readChoices();
    void fillLists();

    MoneyMoneyImport* m_import;
    ArrangedObjectsTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QComboBox* m_date = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_category = nullptr;
    QString m_noAccount;
    QString m_noCategory;
};

// File > Import > "Import MoneyMoney Transactions…" (object name "importMoneyMoneyAction").
void installMoneyMoneyCommand(QMenu* importMenu, MoneyMoneyImport* import, const Localizer* localizer);

} // namespace selvano

#pragma once
// The sheet of the older GrandTotal import on the main window: entry kind,
// which invoice date becomes the entry date, VAT and its rate, account and
// category, once for all invoices; Cancel, Import and a help button. A thin
// view over OldGTImport: it shows while the sheet "GTImportAlert" is open.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace selvano {

class ImportController;
class Localizer;
class OldGTImport;

class OldGTImportSheet : public QDialog {
    Q_OBJECT
public:
    OldGTImportSheet(ImportController* controller, OldGTImport* import, const Localizer* localizer, QWidget* parent);

    void refresh();
    void reject() override; // Escape and the close box cancel

private:
    ImportController* m_controller;
    OldGTImport* m_import;
    const Localizer* m_localizer;
    QButtonGroup* m_kind = nullptr;
    QButtonGroup* m_date = nullptr;
    QCheckBox* m_vat = nullptr;
    QComboBox* m_taxTag = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_category = nullptr;
};

} // namespace selvano

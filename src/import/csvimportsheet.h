#pragma once
// The CSV import sheet on the main window: what the file must hold, the
// choice of layout, Cancel and "Choose File…". A thin view over the import
// controller: it shows while the controller's sheet "CSVImport" is open.
#include <QDialog>

class QRadioButton;

namespace selvano {

class ImportController;
class Localizer;

class CsvImportSheet : public QDialog {
    Q_OBJECT
public:
    CsvImportSheet(ImportController* controller, const Localizer* localizer, QWidget* parent);

    void refresh();
    void reject() override; // Escape and the close box cancel

private:
    ImportController* m_controller;
    QRadioButton* m_nine = nullptr;
    QRadioButton* m_older = nullptr;
};

} // namespace selvano

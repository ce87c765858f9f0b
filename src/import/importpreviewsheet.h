#pragma once
// The preview sheet the GrandTotal and Bill imports share: the rows waiting
// for the import, the entry date, account and category chosen for all of
// them, an optional hint button, the spinner, Cancel and Import. A thin view
// over the import controller: it shows while its sheet of the controller is
// open, and its three choices are the settings the controller reads. What
// differs between the imports (names, texts, date key, operations) comes in
// an ImportPreviewSheetConfig.
#include "platform/settingkey.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QProgressBar;
class QTableView;

namespace selvano {

class ImportController;
class Localizer;

struct ImportPreviewSheetConfig {
    QString sheetName;                 // the controller's sheet, also the dialog's object name
    const char* title = nullptr;       // window title and heading (localizer key)
    const char* explanation = nullptr; // the text under the heading (localizer key)
    QString prefix;                    // object-name prefix of table, choices and spinner ("gtImport")
    QString cancelButtonName;
    QString importButtonName;
    const char* hintText = nullptr;    // a help button left of Cancel, when set (localizer key)
    QString hintButtonName;
    void (*hint)(ImportController*) = nullptr;
    IntSetting dateSetting{QString()}; // the remembered entry-date choice
    void (*applyDate)(ImportController*) = nullptr;
    void (*import)(ImportController*) = nullptr;
    void (*cancel)(ImportController*) = nullptr;
};

class ImportPreviewSheet : public QDialog {
    Q_OBJECT
public:
    ImportPreviewSheet(ImportPreviewSheetConfig config, ImportController* controller, const Localizer* localizer,
                       QWidget* parent);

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

    ImportPreviewSheetConfig m_config;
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

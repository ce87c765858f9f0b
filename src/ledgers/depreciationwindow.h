#pragma once
// The depreciation window, its add sheet and the entry window's depreciation
// button: thin views over AllowanceController. The window lists the client's
// assets; the sheet shows while the controller's AssetAdding says so, hands the
// user's choices to it and shows the figures it computes. Children carry the names
// the tests look them up by ("allowancesTable", "timeFramePopover", ...).
#include "ledgers/depreciationcontroller.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace selvano {

// The add sheet: the asset's name, its useful life (1 to 20 years), the month
// of acquisition (or a whole or half year), a comment and whether a balancing
// entry is made, with the figures they give. Escape and the close box cancel.
class DepreciationSheet : public QDialog {
    Q_OBJECT
public:
    DepreciationSheet(AllowanceController* controller, QWidget* window);

    // Shows or hides the sheet as the controller's state says; fills the controls when it opens.
    void sync();

protected:
    void reject() override; // Escape and the close box

private:
    QString loc(const char* key) const;
    void confirm();

    AllowanceController* m_c;
    QLineEdit* m_title = nullptr;
    QComboBox* m_life = nullptr;
    QComboBox* m_split = nullptr;
    QLineEdit* m_comment = nullptr;
    QCheckBox* m_balancing = nullptr;
    QLabel* m_netto = nullptr;
    QLabel* m_tax = nullptr;
    QLabel* m_rate = nullptr;
    QLabel* m_compensation = nullptr;
    QLabel* m_endDate = nullptr;
};

class DepreciationWindow : public QWidget {
    Q_OBJECT
public:
    // The add sheet opens on `entryWindow` (the entry window).
    DepreciationWindow(AllowanceController* controller, QWidget* entryWindow, QWidget* parent = nullptr);

    DepreciationSheet* addSheet() const { return m_sheet; }
    // Centred and in front (what the controller's allowanceWindowRaised does).
    void bringToFront();

private:
    QString loc(const char* key) const;

    AllowanceController* m_c;
    QTableView* m_assets = nullptr;
    DepreciationSheet* m_sheet = nullptr;
};

// The entry window's button that starts a depreciation of the entry.
QPushButton* makeDepreciationButton(AllowanceController* controller, QWidget* parent);

} // namespace selvano

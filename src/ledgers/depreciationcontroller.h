#pragma once
// The depreciation ledger of the current client: its window's commands (a
// yearly depreciation entry from an asset, deleting assets, the printout and
// the CSV file), and the two features of making an asset, each a class of its
// own made here and given only the lists and services it uses:
//
//   ledgers/assetadding.h      AssetAdding       the add sheet: an asset from the entry window's expense entry
//   ledgers/balancingentries.h BalancingEntries  the balancing account and entry, the offered expense arithmetic
//
// Callers reach a feature's operations and signals through its accessor:
// allowances->adding().openAllowanceAddSheet().
//
// One object for the whole run, made by the composition root. It reaches the
// data through the shared list controllers (entries, assets, chart of
// accounts). The Qt windows (ledgers/depreciationwindow.h) draw the state kept
// here and hand the user's doings back, so every command runs headless in
// tests. A command that needs a selection beeps without one.
#include "ledgers/assetadding.h"
#include "ledgers/balancingentries.h"
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>

namespace selvano {

class AddController;
class PrintPanel;

class AllowanceController : public QObject {
    Q_OBJECT
public:
    AllowanceController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AllowanceController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // The features.
    AssetAdding& adding() const { return *m_adding; }
    BalancingEntries& balancing() const { return *m_balancing; }

    // The entry editor whose edit and calculate commands open a yearly entry.
    void setEntryEditor(AddController* editor) { m_editor = editor; }
    // The letterhead at the top of the printout (the tab report's); its markup takes effect.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The locale of dates in the sheet, the list, the printout and the CSV file; the user's by default.
    void setLocale(const QLocale& locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }

    // ---- Commands ---------------------------------------------------------------------
    // The depreciation window: centred and in front (allowanceWindowRaised()).
    void openAllowanceWindow();
    // The selected asset, after a question; its entries stay.
    void deleteAllowanceItem();
    // A yearly depreciation entry from the selected asset, opened in the entry editor.
    void createNewItemFromAllowance();

    // The printout of the assets through the print panel.
    void printAllowances();
    // The CSV file of the assets.
    void exportAllowances();

signals:
    void allowanceWindowRaised();

private:
    Services m_s;
    SharedControllers m_ctl;
    AddController* m_editor = nullptr;
    std::function<QString()> m_letterhead;
    PrintPanel* m_printPanel = nullptr;
    QLocale m_locale;
    // Children of this object, made in the constructor.
    BalancingEntries* m_balancing = nullptr;
    AssetAdding* m_adding = nullptr;
};

} // namespace selvano

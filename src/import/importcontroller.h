#pragma once
// The imports of entries into the selected tab: the CSV entry import and the
// hand-over files of GrandTotal and Bill. One controller holds what they
// share; each import keeps its own steps in a class and file of its own
// (csvimport.h for the CSV file) and is reached through the operations below,
// which keep the names the entries controller gives them.
//
// Every import has one shape: without a selected tab it is refused before a
// file is read ("You need to create a tab first."); the whole source is read
// and every record checked before the first entry is made, so a file with a
// fault changes nothing; then all entries go into the tab at once and the
// list is arranged once. The next save of the database writes them.
//
// The sheets of the imports are named by their window's name ("CSVImport",
// "GTImportAlert", "GTProImportAlert", "BillImportAlert"); the controller keeps
// which one is open and the windows follow sheetChanged().
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace selvano {

class CsvImport;
class OldGTImport;
class GrandTotalProImport;

class ImportController : public QObject {
    Q_OBJECT
public:
    ImportController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~ImportController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }
    // The main window: sheets are attached to it.
    void setWindow(QWidget* window) { m_window = window; }
    QWidget* window() const { return m_window; }
    // The text of a key through the localizer.
    QString loc(const QString& key) const;

    // --- The common shape of an import ----------------------------------
    // The tab the entries go into, or null.
    RecordPtr selectedTab() const;
    // True with a selected tab; otherwise shows "Error!" / "You need to create
    // a tab first." and answers false.
    bool requireTab();
    // A new entry with every default, in no tab yet.
    RecordPtr newEntry() const;
    // Adds the entries to the selected tab in their order, all at once,
    // arranges the list once and selects the last of them. False (nothing
    // added) without a selected tab or without entries.
    bool addImportedEntries(const RecordList& entries);
    // "Error!" with the message and "OK".
    void showError(const QString& message);
    // For an import this version does not have: says so; nothing changes.
    void showImportNotAvailable();

    // --- Sheets ----------------------------------------------------------
    // The name of the open import sheet, or empty.
    const QString& openSheet() const { return m_openSheet; }
    bool isSheetOpen(const QString& name) const { return m_openSheet == name; }
    void beginSheet(const QString& name);
    // The end handler of every import sheet: the sheet goes.
    void didEndSheet(const QString& name);

    // --- Ways in ---------------------------------------------------------
    // File menu "Aus externem Programm importieren": an open panel for "sel",
    // "selpro" and "plist" files, then importFileAtPath.
    void importFile();
    // Stores the path under "importFilePath" and starts the import its
    // extension names ("sel" and "plist" the older GrandTotal sheet, "selpro"
    // the newer GrandTotal import; compared exactly). Any other file is
    // refused with a message.
    void importFileAtPath(const QString& path);
    // The hidden buttons the hand-over files click ("gtImportButton",
    // "billDicsButton"): the import of the file under "importFilePath".
    void gtImportButtonaction();
    void createBillDicsAction();
    // The imports of the hand-over files (each in a file of its own):
    // the newer GrandTotal import, the Bill import, the older GrandTotal sheet.
    void openProImportSheet();
    void createBillDics();
    void openOldGTImportSheet();
    // The older GrandTotal sheet and its commands (oldgtimport.h).
    OldGTImport& oldGT();

    // --- Bill import (importcontroller_bill.cpp, billfile.h) ----------------
    // createBillDics reads the file under "importFilePath" and checks it whole
    // (a fault is named, nothing changes, no sheet), then replaces the preview
    // list with one income entry per invoice line, dated by the kept date
    // choice when every invoice can give it, and opens "BillImportAlert".
    // Appends the previews of one invoice (the index names it in messages) to
    // `into`; false, with the refusal shown, when a line's rates cannot be booked.
    bool importItemsFromDictionary(const Dict& invoice, qsizetype index, RecordList& into);
    void openBillImportSheet();
    // The sheet's date choice ("selectedBillImportDateTag": 1 due, 2 paid,
    // 3 sent); refused, naming the invoice, when one cannot give it.
    void applyBillDateAll();
    // Import: account step, amount step, every row into the tab at once, the
    // sheet ends. False when refused (the sheet stays).
    bool doTheBillImport();
    void cancelBillSheet();
    // How to send invoices from Bill.
    void openBillImportSheetAction();
    // The date choice the Bill rows carry (0 none).
    int billAppliedDateTag() const { return m_billDateTag; }
    static const QString kBillImportSheet;
    // --- end Bill import ---

    // --- CSV entry import (csvimport.h) ----------------------------------
    CsvImport& csv() { return *m_csv; }
    void openCSVImport();
    void cancelCSVImport();
    void saveCSVExample() {}
    void loadCSV();
    void doTheCSVImportAction();
    void doTheCSVImport();

    // --- Preview list of the GrandTotal and Bill imports (importpreview.cpp) ---
    // The entries waiting for the user's confirmation, shown by number.
    ArrayController* importArrayController() const { return m_importArrayController; }
    // The chosen account ("selectedBillImportAccountValue") or category
    // ("selectedBillImportCategoryValue") title into every preview entry; no
    // choice removes the key.
    void applyBillAccountAll();
    void applyBillCategoryAll();
    // Both sheets' date choices back to 0; scheduleZeroTag does it 0.3 s later.
    void delayedZeroTag();
    void scheduleZeroTag();
    // The account step over the preview list: with a non-empty chart, an
    // account title it lacks is refused with a message naming it (false,
    // nothing changed); otherwise each titled entry gets the first account of
    // that title, its number included. An empty chart changes nothing.
    bool getAccountNumberForBillImport();
    // The amount and VAT step over the preview list, every entry an income.
    void doTheMathForBillImport();
    // The sheets' spinner.
    bool isPreviewBusy() const { return m_previewBusy; }
    void setPreviewBusy(bool busy);
    // --- end preview list ---

    // --- Newer GrandTotal import (grandtotalproimport.h) -------------------
    GrandTotalProImport& grandTotal() { return *m_grandTotal; }
    void createGTDictionaries();
    void applyGTDateAll();
    void doTheProImport();
    void cancelProSheet();
    static const QString kGTProImportSheet;
    // --- end newer GrandTotal import ---

    static const QString kCSVImportSheet;
    static const QString kOldGTImportSheet;

signals:
    // An import sheet opened or ended.
    void sheetChanged();
    // Preview list: values of its entries changed; the spinner turned.
    void previewChanged();
    void previewBusyChanged(bool busy);

private:
    Services m_s;
    SharedControllers m_ctl;
    QPointer<QWidget> m_window;
    // Bill import: the invoice being converted, the date choice the rows carry.
    Dict m_billDictionary;
    int m_billDateTag = 0;
    QString m_openSheet;
    std::unique_ptr<CsvImport> m_csv;
    std::shared_ptr<OldGTImport> m_oldGT; // made when first used
    // Preview list of the GrandTotal and Bill imports.
    ArrayController* m_importArrayController = nullptr;
    bool m_previewBusy = false;
    std::unique_ptr<GrandTotalProImport> m_grandTotal;
};

} // namespace selvano

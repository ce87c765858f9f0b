#pragma once
// The imports of entries into the selected tab: the CSV entry import and the
// hand-over files of GrandTotal and Bill. One controller holds what they
// share (the common shape, the sheets, the ways in); each import keeps its own
// steps in a class and file of its own, made here and reached through its
// accessor, where its operations keep the names the entries controller gives
// them:
//
//   csvimport.h            CsvImport            csv()        the CSV entry import
//   grandtotalproimport.h  GrandTotalProImport  grandTotal() the newer GrandTotal import
//   oldgtimport.h          OldGTImport          oldGT()      the older GrandTotal sheet
//   billimport.h           BillImport           bill()       the Bill import
//   importpreview.h        ImportPreview        preview()    the preview list the GrandTotal
//                                                            and Bill imports share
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

class BillImport;
class CsvImport;
class ImportPreview;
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

    // --- The imports, each in a class and file of its own --------------
    CsvImport& csv() { return *m_csv; }
    GrandTotalProImport& grandTotal() { return *m_grandTotal; }
    // The older GrandTotal sheet and its commands, made when first used.
    OldGTImport& oldGT();
    BillImport& bill() { return *m_bill; }
    // The preview list of the GrandTotal and Bill imports, with the spinner.
    ImportPreview& preview() { return *m_preview; }

    // The names of the import sheets.
    static const QString kCSVImportSheet;
    static const QString kOldGTImportSheet;
    static const QString kGTProImportSheet;
    static const QString kBillImportSheet;

signals:
    // An import sheet opened or ended.
    void sheetChanged();

private:
    Services m_s;
    SharedControllers m_ctl;
    QPointer<QWidget> m_window;
    QString m_openSheet;
    ImportPreview* m_preview = nullptr; // a child of this object
    std::unique_ptr<CsvImport> m_csv;
    std::shared_ptr<OldGTImport> m_oldGT; // made when first used
    std::unique_ptr<GrandTotalProImport> m_grandTotal;
    std::unique_ptr<BillImport> m_bill;
};

} // namespace selvano

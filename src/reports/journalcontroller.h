#pragma once
// The annual-report window's controller. One object for the whole run, made
// by the composition root. It holds no work of its own: each feature is a
// class of its own, made here and given only the lists and services it uses,
// and the operations below forward to it.
//
//   reports/annualreportoutput.h    AnnualReportOutput    the window, the four reports and the output chain
//   reports/taxadviserfolder.h      TaxAdviserFolder      the folder for the tax adviser on the desktop
//   reports/entrysearch.h           EntrySearch           the search over every entry, with its detail sheet
//   reports/customreportslauncher.h CustomReportsLauncher the custom-report button
//
// Callers that know the feature they need can reach it directly (output(),
// taxAdviser() …); the signals of the features are the signals of this class too.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "reports/annualreportoutput.h"
#include "reports/customreportslauncher.h"
#include "reports/entrysearch.h"
#include "reports/taxadviserfolder.h"

#include <QObject>

#include <functional>

namespace selvano {

class ExportWriters;
class PdfPresenter;
class PrintPanel;
class ReportsWindowController;

class JournalController : public QObject {
    Q_OBJECT
public:
    JournalController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~JournalController() override;

    const Services& services() const { return m_s; }

    // The features.
    AnnualReportOutput& output() const { return *m_output; }
    TaxAdviserFolder& taxAdviser() const { return *m_taxAdviser; }
    EntrySearch& search() const { return *m_search; }
    CustomReportsLauncher& customReports() const { return *m_customReports; }

    // ---- Annual reports and the output chain (AnnualReportOutput) ------------------------
    void setPreview(PdfPresenter* preview, std::function<void()> clear = {}) { m_output->setPreview(preview, std::move(clear)); }
    void setPrintPanel(PrintPanel* panel) { m_output->setPrintPanel(panel); }
    void setLetterhead(std::function<QString()> letterhead) { m_output->setLetterhead(std::move(letterhead)); }
    void setExportWriters(const ExportWriters* writers) { m_output->setExportWriters(writers); }
    const JournalWindowState& windowState() const { return m_output->windowState(); }
    void awakeFromNib() { m_output->awakeFromNib(); }
    void openJournalWindow() { m_output->openJournalWindow(); }
    void journalButtonTagAction(int tag) { m_output->journalButtonTagAction(tag); }
    void previewJournal() { m_output->previewJournal(); }
    void printJournal() { m_output->printJournal(); }
    void exportJournal() { m_output->exportJournal(); }
    void journalTagKindAction() { m_output->journalTagKindAction(); }
    void generateSelvano() { m_output->generateSelvano(); }
    void generateGewinne() { m_output->generateGewinne(); }
    void generateReport(int tag) { m_output->generateReport(tag); }
    void deleteFiles() { m_output->deleteFiles(); }
    void generateRTF() { m_output->generateRTF(); }
    void generateRTFDelayAction() { m_output->generateRTFDelayAction(); }
    bool generateRTFExport() { return m_output->generateRTFExport(); }
    void loadAndExportDelayAction() { m_output->loadAndExportDelayAction(); }
    void loadPDF() { m_output->loadPDF(); }
    void print() { m_output->print(); }
    void endGenerating() { m_output->endGenerating(); }
    void exportYear() { m_output->exportYear(); }
    AnnualReportInput reportInput() const { return m_output->reportInput(); }
    QString supportFilePath(const char* fileName) const { return m_output->supportFilePath(fileName); }

    // ---- Custom reports (CustomReportsLauncher) ------------------------------------------
    void openReports() { m_customReports->openReports(); }
    ReportsWindowController* reportsController() const { return m_customReports->reportsController(); }
    void setReportsWindowMaker(std::function<void(ReportsWindowController&)> maker)
    {
        m_customReports->setReportsWindowMaker(std::move(maker));
    }
    bool reportsProgressShown() const { return m_customReports->reportsProgressShown(); }

    // ---- Search over all entries (EntrySearch) -------------------------------------------
    void openSearchSheet() { m_search->openSearchSheet(); }
    void closeSearchSheet() { m_search->closeSearchSheet(); }
    void openDetailSheet() { m_search->openDetailSheet(); }
    void closeDetailSheet() { m_search->closeDetailSheet(); }
    void revealFile() { m_search->revealFile(); }
    void openFile() { m_search->openFile(); }
    void setSearchText(const QString& text) { m_search->setSearchText(text); }
    const SearchSheetState& searchState() const { return m_search->searchState(); }
    RecordPtr searchScratchSelection() const { return m_search->searchScratchSelection(); }

    // ---- Tax-adviser folder (TaxAdviserFolder) -------------------------------------------
    void steuerberaterAction() { m_taxAdviser->steuerberaterAction(); }
    void steuerberaterSelvano() { m_taxAdviser->steuerberaterSelvano(); }
    void steuerberaterMonate() { m_taxAdviser->steuerberaterMonate(); }
    void steuerberaterSteuern() { m_taxAdviser->steuerberaterSteuern(); }
    void steuerberaterGewinne() { m_taxAdviser->steuerberaterGewinne(); }
    void steuerberaterCopySelvano() { m_taxAdviser->steuerberaterCopySelvano(); }
    void steuerberaterCopyMonate() { m_taxAdviser->steuerberaterCopyMonate(); }
    void steuerberaterCopySteuern() { m_taxAdviser->steuerberaterCopySteuern(); }
    void steuerberaterCopyGewinne() { m_taxAdviser->steuerberaterCopyGewinne(); }
    void finishSteuerberater() { m_taxAdviser->finishSteuerberater(); }
    QString csvString() const { return m_taxAdviser->csvString(); }
    QString xmlString() const { return m_taxAdviser->xmlString(); }
    QString taxAdviserFolder() const { return m_taxAdviser->taxAdviserFolder(); }
    bool taxAdviserRunning() const { return m_taxAdviser->taxAdviserRunning(); }
    void setProgramSite(const QString& site) { m_taxAdviser->setProgramSite(site); }

signals:
    // AnnualReportOutput
    void windowStateChanged();
    void windowRaised();
    // CustomReportsLauncher
    void reportsProgressChanged(bool shown);
    // EntrySearch
    void searchStateChanged();

private:
    Services m_s;
    SharedControllers m_ctl;
    // Children of this object, made in the constructor.
    AnnualReportOutput* m_output = nullptr;
    TaxAdviserFolder* m_taxAdviser = nullptr;
    EntrySearch* m_search = nullptr;
    CustomReportsLauncher* m_customReports = nullptr;
};

} // namespace selvano

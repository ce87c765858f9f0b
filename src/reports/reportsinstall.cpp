#include "reports/reportsinstall.h"

#include "export/exportinstall.h"
#include "platform/windowhost.h"
#include "reports/customreportoutputs.h"
#include "reports/journalcontroller.h"
#include "reports/journalwindow.h"
#include "reports/reportswindow.h"
#include "reports/reportswindowcontroller.h"
#include "reports/searchwindow.h"
#include "reports/taxadviserbutton.h"
#include "reports/uebersicht.h"
#include "reports/uebersichtwindow.h"
#include "vat/previewwindow.h"
#include "vat/vatcontroller.h"
#include "vat/vatinstall.h"

#include <QPushButton>

namespace selvano {

ReportsFeatures installReports(const Services& services, const SharedControllers& controllers, WindowHost& host,
                               const VatFeatures& vat, const ExportFeatures& exports, const ReportsLinks& links,
                               QObject* owner)
{
    ReportsFeatures f;
    QWidget* const window = host.mainWindow();
    const VatController* const vatController = vat.vatController;
    const auto letterhead = [vatController] { return vatController->tabLetterhead(); };

    // ---- Annual reports: the report window, its preview window and the "Berichte" command ----
    auto* const journal = f.journalController = new JournalController(services, controllers, owner);
    f.journalPreview = new PreviewWindow(window);
    f.journalPreview->setObjectName(QStringLiteral("journalPreviewWindow"));
    AnnualReportChain& chain = journal->output().chain();
    chain.setPreview(f.journalPreview, [preview = f.journalPreview] { preview->closeDocument(); });
    chain.setLetterhead(letterhead);
    chain.setExportWriters(exports.exportWriters); // the year export
    f.journalWindow = new JournalWindow(journal, services.localizer, services.settings, window);
    if (QPushButton* button = host.hiddenButton(QStringLiteral("journalButton")))
        QObject::connect(button, &QPushButton::clicked, &journal->output(), &AnnualReportOutput::openJournalWindow);
    // ---- end Annual reports ----

    // ---- Custom reports: the annual-report window's custom-report button, the gathering sheet, a window per opening ----
    f.customReportsButton = addCustomReportsButton(f.journalWindow, journal, services.localizer);
    installReportsProgressSheet(journal, services.localizer, window);
    journal->customReports().setReportsWindowMaker(
        [localizer = services.localizer, settings = services.settings, window, manual = links.manual,
         letterhead](ReportsWindowController& reports) {
            auto* reportsWindow = new ReportsWindow(&reports, localizer, settings, window);
            reports.setWindow(reportsWindow);
            reports.help().setManualUrl(manual);
            // ---- Custom report outputs: preview, print and workbook buttons, the window's preview panel ----
            installCustomReportOutputs(reportsWindow, &reports, localizer);
            reports.output().setLetterhead(letterhead);
            // ---- end Custom report outputs ----
        });
    // ---- end Custom reports ----

    // ---- Tax-adviser folder: the annual-report window's folder command and its indicator ----
    f.taxAdviserBox = addTaxAdviserButton(f.journalWindow, journal, services.localizer);
    journal->taxAdviser().setProgramSite(links.programSite);
    // ---- end Tax-adviser folder ----

    // ---- Search and year overview: "Suche" over every entry, "Übersicht" of the selected year by month ----
    // Each window is made the first time its controller opens it; it shows the state it is made in.
    f.searchWindow = LazyWindow<SearchWindow>([journal, scratch = controllers.tempItemsController, localizer = services.localizer, window] {
        return new SearchWindow(journal, scratch, localizer, window);
    });
    f.searchWindow.buildWhen(&journal->search(), &EntrySearch::searchStateChanged,
                             [journal] { return journal->search().searchState().visible; });
    if (QPushButton* button = host.hiddenButton(QStringLiteral("searchButton")))
        QObject::connect(button, &QPushButton::clicked, &journal->search(), &EntrySearch::openSearchSheet);
    auto* const uebersicht = f.uebersichtController = new UebersichtController(services, controllers, owner);
    f.uebersichtWindow = LazyWindow<UebersichtWindow>([uebersicht, localizer = services.localizer, window] {
        return new UebersichtWindow(uebersicht, localizer, window);
    });
    f.uebersichtWindow.buildWhen(uebersicht, &UebersichtController::stateChanged,
                                 [uebersicht] { return uebersicht->state().visible; });
    if (QPushButton* button = host.hiddenButton(QStringLiteral("uebersichtBuchButton")))
        QObject::connect(button, &QPushButton::clicked, f.uebersichtController, &UebersichtController::generateUebersicht);
    // ---- end Search and year overview ----
    return f;
}

} // namespace selvano

/*
 * Runs the tab export from the command to the written file. The constructor fills the kind table
 * with writers for the current tab; opening checks that there is something to export, disables the
 * button, begins the sheet and starts the overview rendering. Export ends the sheet and passes the
 * stored kind to runExportKind, which calls the matching writer. The PDF and RTF writers depend on
 * the page files of the rendering, while the others read the records when they run.
 */
#include "export/tabexport.h"

#include "export/datevbatch.h"
#include "export/entrylists.h"
#include "export/exportwriters.h"
#include "export/rtfwriter.h"
#include "export/workbook.h"
#include "model/archivefiles.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "vat/printpipeline.h"
#include "vat/taboverviewcontroller.h"
#include "vat/voranmeldung.h"

#include <QFileInfo>
#include <QTextDocument>

namespace selvano {

namespace {

const QString kErrorTitle = QStringLiteral("Error!");
const QString kNoFirstEntry = QStringLiteral("You need to create at least one entry first.");
const QString kNoEntries = QStringLiteral("You need to create a tab and at least one entry first.");
const QString kReplaceTitle = QStringLiteral("\"%1\" already exists. Do you want to replace it?");
const QString kReplaceMessage = QStringLiteral("A file with the same name already exists in this folder. "
                                               "Replacing it will overwrite its current contents.");
const QString kProposedName = QStringLiteral("Tab");

} // namespace

TabExportController::TabExportController(const Services& services, const SharedControllers& controllers,
                                         ExportWriters* writers, TabOverviewController* overview, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_writers(writers), m_overview(overview),
      m_kinds(QStringLiteral("kxdbt"))
{
    // The lambdas capture this, so a kind copied from the table must not be run after the
    // controller is gone. The text kinds are given a function and not a finished text, so the
    // entries are read when the file is written.
    m_kinds.setWriter(ExportContent::PdfCopy, [this](const QString& p) { return writePdf(p); });
    m_kinds.setWriter(ExportContent::Rtf, [this](const QString& p) { return writeRtf(p); });
    m_kinds.setWriter(ExportContent::Csv, ExportKindTable::textWriter(
                                              [this] { return m_writers ? m_writers->csvString() : QString(); },
                                              TextEncoding::WindowsCp1252));
    m_kinds.setWriter(ExportContent::MacCsv, ExportKindTable::textWriter(
                                                 [this] { return m_writers ? m_writers->csvStringMac() : QString(); },
                                                 TextEncoding::WindowsCp1252));
    m_kinds.setWriter(ExportContent::Xml, ExportKindTable::textWriter(
                                              [this] { return m_writers ? m_writers->xmlString() : QString(); },
                                              TextEncoding::Utf8));
    m_kinds.setWriter(ExportContent::Archive, [this](const QString& p) { return writeArchive(p); });
    m_kinds.setWriter(ExportContent::Workbook, [this](const QString& p) { return writeWorkbook(p); });
    m_kinds.setWriter(ExportContent::Datev, [this](const QString& p) { return writeDatev(p); });
    // Without a writers object the check is false, which stops the export before the save panel.
    m_kinds.setCheck(ExportContent::Datev, [this] { return m_writers && m_writers->checkDatevNumbers(); });

    // Changes of the overview and of the sheet leave as one signal, so a view can refresh from a
    // single slot.
    if (m_overview)
        connect(m_overview, &TabOverviewController::sheetChanged, this, &TabExportController::sheetChanged);
    connect(&m_sheet, &SheetState::changed, this, &TabExportController::sheetChanged);
}

const QList<TabExportController::ChooserItem>& TabExportController::chooserItems()
{
    static const QList<ChooserItem> items{
        {0, "PDF (Tab Overview)"}, {1, "RTF (Tab Overview)"}, {2, "CSV"},      {9, "CSV (Mac)"},
        {3, "XML"},                {5, "Excel Workbook"},     {4, "Tab Archive"}, {99, "DATEV"},
    };
    return items;
}

QString TabExportController::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

int TabExportController::selectedKind() const
{
    return m_s.settings ? int(m_s.settings->get(settingkeys::selectedTabExport)) : 2;
}

void TabExportController::setSelectedKind(int code)
{
    if (m_s.settings)
        m_s.settings->set(settingkeys::selectedTabExport, code);
}

bool TabExportController::isRendering() const
{
    return m_overview && m_overview->isRendering();
}

QString TabExportController::pdfPath() const
{
    return m_overview ? m_overview->pdfPath() : QString();
}

int TabExportController::renderCount() const
{
    return m_overview ? m_overview->renderCount() : 0;
}

void TabExportController::setExportButtonEnabled(bool enabled)
{
    if (m_exportButtonEnabled == enabled)
        return;
    m_exportButtonEnabled = enabled;
    emit exportButtonEnabledChanged(enabled);
}

RecordPtr TabExportController::currentTab() const
{
    return m_ctl.listController ? m_ctl.listController->selectedObject() : nullptr;
}

// The tab record's own entries, not the list the entries table presents, which the CSV and XML
// texts use. They are not sorted here: writeWorkbook sorts them itself, and the DATEV writer sorts
// what it is given.
RecordList TabExportController::tabItems() const
{
    const RecordPtr tab = currentTab();
    return tab ? ThelistView(*tab).entries() : RecordList();
}

void TabExportController::openTabJournalExport()
{
    // Both refusals return before the button is disabled, as no sheet would follow to enable it
    // again.
    if (!m_s.settings || !m_s.settings->get(settingkeys::firstStepsDone)) {
        runWarning(m_s.alerts, loc(kErrorTitle), loc(kNoFirstEntry), {loc(QStringLiteral("OK"))});
        return;
    }
    if (!m_ctl.itemsController || m_ctl.itemsController->arrangedObjects().isEmpty()) {
        runWarning(m_s.alerts, loc(kErrorTitle), loc(kNoEntries), {loc(QStringLiteral("OK"))});
        return;
    }
    setExportButtonEnabled(false);
    // However the sheet ends, the Export command works again.
    m_sheet.beginSheet([this](int) { setExportButtonEnabled(true); });
    if (m_overview)
        m_overview->generatePDFTab();
}

void TabExportController::cancelTabJournalExport()
{
    m_sheet.endSheet(0);
}

void TabExportController::closeTabJournalExport()
{
    // Ending the sheet comes first, so the button's return does not depend on whether the save
    // panel is cancelled or the write fails.
    m_sheet.endSheet(1);
    // The kind is read from the settings, where the chooser stores it; a code the table does not
    // know is written as CSV.
    runExportKind(m_s, m_kinds.kind(selectedKind()), kProposedName);
}

Status TabExportController::writePdf(const QString& path) const
{
    // Nothing is rendered here: the PDF left by the overview is read whole before the target is
    // touched, so an unreadable source leaves an existing target as it was.
    const QString pdf = printEnvironmentFor(m_s).filePath(QString::fromLatin1(kTabPagePdfFile));
    const Result<QByteArray> bytes = readWholeFile(pdf);
    if (!bytes)
        return Status::failure(QStringLiteral("Cannot write \"%1\": %2").arg(path, bytes.error()));
    // Written beside the target and renamed over it: a file the user agreed to replace is replaced.
    return writeFileAtomically(path, *bytes);
}

Status TabExportController::writeRtf(const QString& path) const
{
    // RTF starts from the page's HTML and not its PDF, because rtfFromDocument needs the
    // paragraphs and tables of a QTextDocument.
    const QString html = printEnvironmentFor(m_s).filePath(QString::fromLatin1(kTabPageHtmlFile));
    const std::unique_ptr<QTextDocument> document = readBackHtml(html);
    if (!document)
        return Status::failure(QStringLiteral("Cannot write \"%1\": the page \"%2\" cannot be read").arg(path, html));
    return writeFileAtomically(path, rtfFromDocument(*document));
}

Status TabExportController::writeArchive(const QString& path) const
{
    const RecordPtr tab = currentTab();
    if (!tab)
        return Status::failure(QStringLiteral("Cannot write \"%1\": no tab is selected").arg(path));
    return writeFileAtomically(path, archiveBytes(ArchiveKind::Tab, *tab));
}

Status TabExportController::writeWorkbook(const QString& path) const
{
    if (!m_s.settings)
        return Status::failure(QStringLiteral("Cannot write \"%1\"").arg(path));
    const QString title = m_s.settings->get(settingkeys::locTab);
    // The locale comes from the writers object, so the workbook follows the same setting as the
    // CSV and XML texts.
    return writeWorkbookForItems(sortedByDate(tabItems()), title, path, *m_s.settings,
                                 m_writers ? m_writers->locale() : QLocale());
}

Status TabExportController::writeDatev(const QString& path) const
{
    if (!m_writers)
        return Status::failure(QStringLiteral("Cannot write \"%1\"").arg(path));
    // The panel asked about the chosen file, not about the one beside it.
    const QString target = datevTargetPath(path);
    // With "Tab.csv" chosen, the file in question is "EXTF_Tab.csv" in the same folder. Without an
    // alert service nobody is asked and the write goes ahead.
    if (QFileInfo::exists(target) && m_s.alerts) {
        Alert a;
        a.style = Alert::Style::Warning;
        a.title = loc(kReplaceTitle).arg(QFileInfo(target).fileName());
        a.message = loc(kReplaceMessage);
        a.buttons = {loc(QStringLiteral("Replace")), loc(QStringLiteral("Cancel"))};
        a.cancelButton = 1;
        // An answer other than the default one gives up. The empty message marks this as the
        // user's decision, so runExportKind shows no alert.
        if (m_s.alerts->runModal(a) != kAlertDefault)
            return Status::failure(QString());
    }
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    // The chosen path is passed on, not the target, because the writer derives the target itself.
    // A null year is accepted and leaves the year text empty.
    return m_writers->writeDatevBatchForItems(tabItems(), year, path);
}

} // namespace selvano

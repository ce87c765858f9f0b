/*
 * Writes the selected year to a file in the kind that a code stands for. The constructor registers
 * one writer for each content in m_kinds; run() looks up the code, makes the DATEV check, keeps
 * the proposed name and passes the kind on to runExportKind. A writer receives only a path and
 * reports back with a Status. PDF and RTF are made from the report pages stored in the support
 * folder, while the other kinds get their data through m_writers at the time of writing.
 */
#include "reports/yearexport.h"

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
#include "platform/paths.h"
#include "platform/settings.h"
#include "reports/reportframe.h"
#include "vat/printpipeline.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace selvano {

namespace {

// Shared with the tab export.
const char* const kReplaceTitle = "\"%1\" already exists. Do you want to replace it?";
const char* const kReplaceMessage =
    "A file with the same name already exists in this folder. Replacing it will overwrite its current contents.";

// Both values go into one arg() call, so a path that itself contains "%2" is left as it is. With
// two chained calls the reason would be put into the path.
QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(path, reason);
}

} // namespace

// The writers pointer may be null; the functions that use it check for that and fail or give an
// empty text.
YearExport::YearExport(const Services& services, const SharedControllers& controllers, const ExportWriters* writers)
    : m_s(services), m_ctl(controllers), m_writers(writers), m_kinds(QStringLiteral("kxdby"))
{
    using C = ExportContent;
    // These closures capture this, so the object has to stay at its address for as long as its
    // table is in use. A copy's closures would still call the original.
    m_kinds.setWriter(C::PdfCopy, [this](const QString& p) { return writePdf(p); });
    m_kinds.setWriter(C::Rtf, [this](const QString& p) { return writeRtf(p); });
    // Wraps one of the ExportWriters text methods in a function without arguments. The text is
    // built when that function is called, not here, so it follows the year selected at that
    // moment.
    auto text = [this](QString (ExportWriters::*year)() const) {
        return [writers = m_writers, year] { return writers ? (writers->*year)() : QString(); };
    };
    m_kinds.setWriter(C::Csv, ExportKindTable::textWriter(text(&ExportWriters::yearCsvString), TextEncoding::WindowsCp1252));
    // Uses the same encoding as the plain CSV; the two differ only in the method that builds the
    // text.
    m_kinds.setWriter(C::MacCsv, ExportKindTable::textWriter(text(&ExportWriters::yearCsvStringMac), TextEncoding::WindowsCp1252));
    m_kinds.setWriter(C::Xml, ExportKindTable::textWriter(text(&ExportWriters::yearXmlString), TextEncoding::Utf8));
    m_kinds.setWriter(C::Archive, [this](const QString& p) { return writeArchive(p); });
    m_kinds.setWriter(C::Workbook, [this](const QString& p) { return writeWorkbook(p); });
    m_kinds.setWriter(C::Datev, [this](const QString& p) { return writeDatev(p); });
}

QString YearExport::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

// Gives an empty string when there is no paths service.
QString YearExport::supportFile(const char* name) const
{
    return m_s.paths ? QDir(m_s.paths->supportFolder()).filePath(QString::fromLatin1(name)) : QString();
}

// True means only that the DATEV check did not stop the export. It is also returned after a
// cancelled panel or a failed write, because the result of runExportKind is not passed on.
bool YearExport::run(int code, const QString& proposedName)
{
    ExportKind kind = m_kinds.kind(code);
    // Only DATEV is checked beforehand, and missing writers count as a failed check.
    if (kind.content == ExportContent::Datev && (!m_writers || !m_writers->checkDatevNumbers()))
        return false;
    // Has to be set before the kind runs: writeWorkbook() gets nothing but a path and takes its
    // title from here.
    m_title = proposedName;
    runExportKind(m_s, kind, proposedName);
    return true;
}

// Copies the stored page byte for byte and does not look at the selected year, so the file holds
// whichever report was made last.
Status YearExport::writePdf(const QString& path) const
{
    const Result<QByteArray> bytes = readWholeFile(supportFile(kJournalPagePdfFile));
    if (!bytes)
        return Status::failure(cannotWrite(path, bytes.error()));
    // Written beside the target and renamed over it: a file the user agreed to replace is replaced.
    return writeFileAtomically(path, *bytes);
}

// Reads the stored HTML page into a text document and converts that to RTF. If the page cannot be
// read, the message names both the target and the page, as they are different files.
Status YearExport::writeRtf(const QString& path) const
{
    const QString html = supportFile(kJournalPageHtmlFile);
    const std::unique_ptr<QTextDocument> document = readBackHtml(html);
    if (!document)
        return Status::failure(cannotWrite(path, QStringLiteral("the page \"%1\" cannot be read").arg(html)));
    return writeFileAtomically(path, rtfFromDocument(*document));
}

// Missing writers and a missing selection are treated alike: both leave the year null and end with
// the same message.
Status YearExport::writeArchive(const QString& path) const
{
    const RecordPtr year = m_writers ? m_writers->selectedYear() : nullptr;
    if (!year)
        return Status::failure(cannotWrite(path, QStringLiteral("no year is selected")));
    return writeFileAtomically(path, archiveBytes(ArchiveKind::Year, *year));
}

Status YearExport::writeWorkbook(const QString& path) const
{
    const RecordPtr year = m_writers ? m_writers->selectedYear() : nullptr;
    if (!year || !m_s.settings)
        return Status::failure(cannotWrite(path, QStringLiteral("no year is selected")));
    // A year that is not null proves m_writers is not null either, so it is used here without
    // another check. The title is empty if this is called without run() before it.
    return writeWorkbookForItems(yearEntries(*year), m_title, path, *m_s.settings, m_writers->locale());
}

Status YearExport::writeDatev(const QString& path) const
{
    const RecordPtr year = m_writers ? m_writers->selectedYear() : nullptr;
    if (!year)
        return Status::failure(cannotWrite(path, QStringLiteral("no year is selected")));
    // The panel asked about the chosen file, not about the one beside it.
    const QString target = datevTargetPath(path);
    // With the chosen name "Journal.csv" the question is about "EXTF_Journal.csv" in the same
    // folder. Without an alert service nothing is asked and the export goes on.
    if (QFileInfo::exists(target) && m_s.alerts) {
        Alert a;
        a.style = Alert::Style::Warning;
        // The text is translated first and the name filled in afterwards; the other way round, the
        // lookup would use a key containing the file name.
        a.title = loc(QString::fromLatin1(kReplaceTitle)).arg(QFileInfo(target).fileName());
        a.message = loc(QString::fromLatin1(kReplaceMessage));
        a.buttons = {loc(QStringLiteral("Replace")), loc(QStringLiteral("Cancel"))};
        a.cancelButton = 1;
        // Any answer but the default one ends here, and the empty message marks it as the user's
        // choice, not an error.
        if (m_s.alerts->runModal(a) != kAlertDefault)
            return Status::failure(QString());
    }
    // Every entry of every tab, tab by tab; the writer puts them in one date order.
    RecordList entries;
    for (const RecordPtr& tab : YearView(*year).tabs())
        if (tab)
            entries += ThelistView(*tab).entries();
    // The writer gets the chosen path, not the target, which served only for the question above.
    // Getting this far means a year was found, so m_writers is not null.
    return m_writers->writeDatevBatchForItems(entries, year, path);
}

} // namespace selvano

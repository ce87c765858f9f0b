#include "reports/yearexport.h"

#include "export/datevbatch.h"
#include "export/entrylists.h"
#include "export/exportwriters.h"
#include "export/workbook.h"
#include "model/archivefiles.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "reports/reportframe.h"
#include "vat/printpipeline.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace selvano {

namespace {

// Shared with the tab export.
const char* const kWriteFailedMessage = "The file \"%1\" could not be written: %2";
const char* const kReplaceTitle = "\"%1\" already exists. Do you want to replace it?";
const char* const kReplaceMessage =
    "A file with the same name already exists in this folder. Replacing it will overwrite its current contents.";

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(path, reason);
}

} // namespace

YearExportKind yearExportKind(int code)
{
    using C = YearExportKind::Content;
    auto kind = [code](C content, const char* extension, const char* title, TextEncoding encoding) {
        return YearExportKind{code, content, QString::fromLatin1(extension), QString::fromLatin1(title), encoding};
    };
    switch (code) {
    case 0: return kind(C::PdfCopy, "pdf", "Export PDF", TextEncoding::Utf8);
    case 1: return kind(C::Rtf, "rtf", "Export RTF", TextEncoding::Utf8);
    case 3: return kind(C::Xml, "xml", "Export XML", TextEncoding::Utf8);
    case 4: return kind(C::Archive, "kxdby", "Export brevalo", TextEncoding::Utf8);
    case 5: return kind(C::Workbook, "xlsx", "Export Excel", TextEncoding::Utf8);
    case 9: return kind(C::MacCsv, "csv", "Export CSV", TextEncoding::WindowsCp1252);
    case 99: return kind(C::Datev, "csv", "Export DATEV", TextEncoding::IsoLatin1);
    default: return kind(C::Csv, "csv", "Export CSV", TextEncoding::WindowsCp1252);
    }
}

YearExport::YearExport(const Services& services, const SharedControllers& controllers, const ExportWriters* writers)
    : m_s(services), m_ctl(controllers), m_writers(writers)
{
}

QString YearExport::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

QString YearExport::supportFile(const char* name) const
{
    return m_s.paths ? QDir(m_s.paths->supportFolder()).filePath(QString::fromLatin1(name)) : QString();
}

bool YearExport::run(int code, const QString& proposedName)
{
    const YearExportKind kind = yearExportKind(code);
    if (kind.content == YearExportKind::Content::Datev && (!m_writers || !m_writers->checkDatevNumbers()))
        return false;
    if (!m_s.panels)
        return true;
    SavePanelOptions options;
    options.title = kind.panelTitle;
    options.proposedName = proposedName;
    options.requiredExtension = kind.extension;
    options.canCreateDirectories = true;
    const std::optional<QString> chosen = m_s.panels->runSave(options);
    if (!chosen)
        return true;
    const QString path = withRequiredExtension(*chosen, kind.extension);
    const Status written = write(kind, path, proposedName);
    if (written.ok || written.error.isEmpty())
        return true;
    if (m_s.log)
        m_s.log->line(QStringLiteral("Year export: ") + written.error);
    // The writers say 'Cannot write "<file>": <reason>'; the file may be another
    // than the chosen one (the DATEV file beside it).
    static const QRegularExpression form(QStringLiteral("^Cannot write \"(.*)\": (.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(written.error);
    const QString file = m.hasMatch() ? m.captured(1) : path;
    const QString reason = m.hasMatch() ? m.captured(2) : written.error;
    runWarning(m_s.alerts, loc(QStringLiteral("Error!")),
               loc(QString::fromLatin1(kWriteFailedMessage)).arg(QDir::toNativeSeparators(file), reason),
               {loc(QStringLiteral("OK"))}, 0);
    return true;
}

Status YearExport::write(const YearExportKind& kind, const QString& path, const QString& title) const
{
    using C = YearExportKind::Content;
    switch (kind.content) {
    case C::PdfCopy: return writePdf(path);
    case C::Rtf: return writeRtf(path);
    case C::Archive: return writeArchive(path);
    case C::Workbook: return writeWorkbook(path, title);
    case C::Datev: return writeDatev(path);
    case C::Csv:
    case C::Xml:
    case C::MacCsv: return writeText(kind, path);
    }
    return writeText(kind, path);
}

Status YearExport::writePdf(const QString& path) const
{
    const Result<QByteArray> bytes = readWholeFile(supportFile(kJournalPagePdfFile));
    if (!bytes)
        return Status::failure(cannotWrite(path, bytes.error()));
    // Written beside the target and renamed over it: a file the user agreed to replace is replaced.
    return writeFileAtomically(path, *bytes);
}

Status YearExport::writeRtf(const QString& path) const
{
    const QString html = supportFile(kJournalPageHtmlFile);
    const std::unique_ptr<QTextDocument> document = readBackHtml(html);
    if (!document)
        return Status::failure(cannotWrite(path, QStringLiteral("the page \"%1\" cannot be read").arg(html)));
    return Status::failure(cannotWrite(path, QStringLiteral("RTF is not available")));
}

Status YearExport::writeText(const YearExportKind& kind, const QString& path) const
{
    if (!m_writers)
        return Status::failure(cannotWrite(path, QStringLiteral("no writer")));
    QString text;
    switch (kind.content) {
    case YearExportKind::Content::Xml: text = m_writers->yearXmlString(); break;
    case YearExportKind::Content::MacCsv: text = m_writers->yearCsvStringMac(); break;
    default: text = m_writers->yearCsvString(); break;
    }
    // A character the encoding lacks is written as "?".
    return writeFileAtomically(path, encodeText(text, kind.encoding));
}

Status YearExport::writeArchive(const QString& path) const
{
    const RecordPtr year = m_writers ? m_writers->selectedYear() : nullptr;
    if (!year)
        return Status::failure(cannotWrite(path, QStringLiteral("no year is selected")));
    return writeFileAtomically(path, archiveBytes(ArchiveKind::Year, *year));
}

Status YearExport::writeWorkbook(const QString& path, const QString& title) const
{
    const RecordPtr year = m_writers ? m_writers->selectedYear() : nullptr;
    if (!year || !m_s.settings)
        return Status::failure(cannotWrite(path, QStringLiteral("no year is selected")));
    return writeWorkbookForItems(yearEntries(*year), title, path, *m_s.settings, m_writers->locale());
}

Status YearExport::writeDatev(const QString& path) const
{
    const RecordPtr year = m_writers ? m_writers->selectedYear() : nullptr;
    if (!year)
        return Status::failure(cannotWrite(path, QStringLiteral("no year is selected")));
    // The panel asked about the chosen file, not about the one beside it.
    const QString target = datevTargetPath(path);
    if (QFileInfo::exists(target) && m_s.alerts) {
        Alert a;
        a.style = Alert::Style::Warning;
        a.title = loc(QString::fromLatin1(kReplaceTitle)).arg(QFileInfo(target).fileName());
        a.message = loc(QString::fromLatin1(kReplaceMessage));
        a.buttons = {loc(QStringLiteral("Replace")), loc(QStringLiteral("Cancel"))};
        a.cancelButton = 1;
        if (m_s.alerts->runModal(a) != kAlertDefault)
            return Status::failure(QString());
    }
    // Every entry of every tab, tab by tab; the writer puts them in one date order.
    RecordList entries;
    for (const RecordPtr& tab : year->records(QStringLiteral("thelists")))
        if (tab)
            entries += tab->records(QStringLiteral("items"));
    return m_writers->writeDatevBatchForItems(entries, year, path);
}

} // namespace selvano

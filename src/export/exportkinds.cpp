#include "export/exportkinds.h"

#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/panels.h"

#include <QDir>
#include <QRegularExpression>

namespace selvano {

ExportKindTable::ExportKindTable(const QString& archiveExtension)
{
    auto add = [this](int code, ExportContent content, const char* extension, const char* title, TextEncoding encoding) {
        ExportKind k;
        k.code = code;
        k.content = content;
        k.extension = QString::fromLatin1(extension);
        k.panelTitle = QString::fromLatin1(title);
        k.encoding = encoding;
        m_kinds[code] = k;
    };
    add(0, ExportContent::PdfCopy, "pdf", "Export PDF", TextEncoding::Utf8);
    add(1, ExportContent::Rtf, "rtf", "Export RTF", TextEncoding::Utf8);
    add(2, ExportContent::Csv, "csv", "Export CSV", TextEncoding::WindowsCp1252);
    add(3, ExportContent::Xml, "xml", "Export XML", TextEncoding::Utf8);
    add(4, ExportContent::Archive, "", "Export brevalo", TextEncoding::Utf8);
    m_kinds[4].extension = archiveExtension;
    add(5, ExportContent::Workbook, "xlsx", "Export Excel", TextEncoding::Utf8);
    add(9, ExportContent::MacCsv, "csv", "Export CSV", TextEncoding::WindowsCp1252);
    add(99, ExportContent::Datev, "csv", "Export DATEV", TextEncoding::IsoLatin1);
}

ExportKind ExportKindTable::kind(int code) const
{
    const auto it = m_kinds.find(code);
    if (it != m_kinds.end())
        return it->second;
    ExportKind k = m_kinds.at(2);
    k.code = code;
    return k;
}

void ExportKindTable::setWriter(ExportContent content, std::function<Status(const QString&)> writer)
{
    for (auto& [code, k] : m_kinds)
        if (k.content == content)
            k.writer = writer;
}

void ExportKindTable::setCheck(ExportContent content, std::function<bool()> check)
{
    for (auto& [code, k] : m_kinds)
        if (k.content == content)
            k.check = check;
}

std::function<Status(const QString&)> ExportKindTable::textWriter(std::function<QString()> text, TextEncoding encoding)
{
    return [text = std::move(text), encoding](const QString& path) {
        return writeFileAtomically(path, encodeText(text ? text() : QString(), encoding));
    };
}

void showWriteFailure(const Services& services, const QString& path, const QString& error)
{
    if (!services.alerts)
        return;
    const auto loc = [&](const QString& key) { return services.localizer ? services.localizer->text(key) : key; };
    // The writers say 'Cannot write "<file>": <reason>'; the file may be another
    // than the chosen one (the DATEV file beside it).
    static const QRegularExpression form(QStringLiteral("^Cannot write \"(.*)\": (.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(error);
    const QString file = m.hasMatch() ? m.captured(1) : path;
    const QString reason = m.hasMatch() ? m.captured(2) : error;
    runWarning(services.alerts, loc(QStringLiteral("Error!")),
               loc(QString::fromLatin1(kExportWriteFailedMessage)).arg(QDir::toNativeSeparators(file), reason),
               {loc(QStringLiteral("OK"))}, 0);
}

bool runExportKind(const Services& services, const ExportKind& kind, const QString& proposedName)
{
    if (kind.check && !kind.check())
        return false;
    if (!services.panels)
        return false;
    SavePanelOptions options;
    options.title = kind.panelTitle;
    options.proposedName = proposedName;
    options.requiredExtension = kind.extension;
    options.canCreateDirectories = true;
    const std::optional<QString> chosen = services.panels->runSave(options);
    if (!chosen)
        return false;
    const QString path = withRequiredExtension(*chosen, kind.extension);
    const Status written = kind.writer ? kind.writer(path)
                                       : Status::failure(QStringLiteral("Cannot write \"%1\"").arg(path));
    if (written.ok)
        return true;
    if (written.error.isEmpty()) // the user chose to write nothing after all
        return false;
    if (services.log)
        services.log->line(QStringLiteral("Export: ") + written.error);
    showWriteFailure(services, path, written.error);
    return false;
}

} // namespace selvano

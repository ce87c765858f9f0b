/*
 * Turns one XHTML page into two books, a PDF and an EPUB. Both writers read the title from the
 * page: it goes into the footer of the PDF and the package metadata of the EPUB. The PDF is laid
 * out as a text document and printed through the pipeline with a fixed environment, while the EPUB
 * packs the page's markup unchanged beside two small XML documents. Each reports its outcome as a
 * Status.
 */
#include "shell/manualbook.h"

#include "platform/settingkeys.h"
#include "platform/value.h"
#include "platform/zipwriter.h"
#include "vat/printpipeline.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTimeZone>

namespace selvano {

namespace {

// Needed because manualTitle returns plain characters: a title "A & B" must go back into XML as "A
// &amp; B".
QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

QString manualTitle(const QString& xhtml)
{
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Without a match the capture is empty, which leads to the default title. Among the entities
    // "&amp;" is replaced last, so "&amp;lt;" becomes the text "&lt;"; replaced first, it would
    // end up as "<".
    QString found = title.match(xhtml).captured(1).simplified();
    // The page's text is XML: its entities stand for characters.
    found.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return found.isEmpty() ? QStringLiteral("Selvano Manual") : found;
}

Status writeManualPdf(const QString& xhtml, const QString& pdfPath)
{
    const auto document = documentFromHtml(xhtml);
    if (!document || document->isEmpty())
        return Status::failure(QStringLiteral("The manual has no text."));
    PrintEnvironment environment;
    const QString footer = manualTitle(xhtml) + QStringLiteral(" \u2013 ");
    // Only the footer setting has a value here and every other key reads as an empty Value, so the
    // layout does not depend on stored user settings. Writes are dropped and the beep is silent.
    environment.setting = [footer](const QString& key) {
        return key == settingkeys::printFooter.name() ? Value::string(footer) : Value();
    };
    environment.setSetting = [](const QString&, const Value&) {};
    environment.beep = [] {};
    PrintParameters parameters;
    parameters.margins = QMarginsF(50, 50, 50, 60);
    parameters.orientation = QPageLayout::Portrait;
    if (!renderToPdf(*document, pdfPath, parameters, environment))
        return Status::failure(QStringLiteral("The manual could not be written to %1.").arg(pdfPath));
    return Status::success();
}

Status writeManualEpub(const QString& xhtml, const QString& epubPath, const QDateTime& modified)
{
    const QString title = manualTitle(xhtml);
    // The time is converted to UTC first because the "Z" is literal text: 14:30:00 at UTC+2 is
    // written as 12:30:00Z.
    const QString stamp = modified.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    const QByteArray container =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
        "  <rootfiles>\n"
        "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
        "  </rootfiles>\n"
        "</container>\n";
    // The one page is the book's text and its navigation document.
    const QString package =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\">\n"
                       "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                       "    <dc:identifier id=\"book-id\">urn:uuid:5b0e4a52-7c1d-4d3f-9a61-3c2f8e1d7a40</dc:identifier>\n"
                       "    <dc:title>%1</dc:title>\n"
                       "    <dc:language>en</dc:language>\n"
                       "    <dc:creator>Selvano</dc:creator>\n"
                       "    <meta property=\"dcterms:modified\">%2</meta>\n"
                       "  </metadata>\n"
                       "  <manifest>\n"
                       "    <item id=\"manual\" href=\"manual.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
                       "  </manifest>\n"
                       "  <spine>\n"
                       "    <itemref idref=\"manual\"/>\n"
                       "  </spine>\n"
                       "</package>\n")
            .arg(xmlEscaped(title), stamp);

    ZipWriter zip(epubPath);
    Status st = zip.open();
    // Each step runs only if the one before succeeded, so the first failure is what the caller
    // gets. The type entry is stored uncompressed and ahead of the others so that readers can
    // recognise the format from the first bytes of the archive.
    if (st)
        st = zip.addData(QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip"), modified,
                         ZipCompression::Store);
    if (st)
        st = zip.addData(QStringLiteral("META-INF/container.xml"), container, modified);
    // This name must match the full-path in the container, and the page must lie in the same
    // folder, since the manifest's href is relative to the package.
    if (st)
        st = zip.addData(QStringLiteral("OEBPS/content.opf"), package.toUtf8(), modified);
    if (st)
        st = zip.addData(QStringLiteral("OEBPS/manual.xhtml"), xhtml.toUtf8(), modified);
    // Reached only with all four entries added; after a failure the archive is not committed.
    if (st)
        st = zip.commit();
    return st;
}

} // namespace selvano

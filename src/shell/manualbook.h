#pragma once
// The manual as the program ships it: one English XHTML page in the source
// tree (resources/manual/manual.xhtml), made at build time into a PDF (set
// like a report, through the print pipeline) and an EPUB e-book (a zip with the
// stored "mimetype" first, the container, the package and the page itself,
// which also serves as the book's table of contents).
#include "platform/result.h"

#include <QDateTime>
#include <QString>

namespace selvano {

// The names of the built manual among the program's resources.
inline const QString kManualPdfFile = QStringLiteral("iBook.pdf");
inline const QString kManualEpubFile = QStringLiteral("iBook.epub");

// The text of the page's <title> (its entities read); "Selvano Manual" when it has none.
QString manualTitle(const QString& xhtml);

// The page set on A4 paper with a footer and page numbers, written atomically.
Status writeManualPdf(const QString& xhtml, const QString& pdfPath);

// The e-book: "mimetype" (stored, first), "META-INF/container.xml",
// "OEBPS/content.opf" and the page as "OEBPS/manual.xhtml"; every entry dated
// `modified`, so the same page makes the same book.
Status writeManualEpub(const QString& xhtml, const QString& epubPath, const QDateTime& modified);

} // namespace selvano

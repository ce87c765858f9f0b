#pragma once
// RTF of a formatted text, for the RTF copy of a report page: paragraphs with
// their alignment, line breaks, bold, italic, underline, font sizes, text
// colours and tables (\trowd, \cellx, \cell, \row). The file is plain ASCII:
// every other character goes out as \uN? (UTF-16 units, signed).
#include <QByteArray>

class QTextDocument;

namespace selvano {

QByteArray rtfFromDocument(const QTextDocument& document);

} // namespace selvano

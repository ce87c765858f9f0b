#pragma once
// Font sizes of report pages, resolved the way a browser resolves them, before
// the pages go to QTextDocument's HTML importer.
//
// The importer takes <font size>, <small>, <big> and the headings as steps
// relative to the document's default font that win over any size set further
// in, so a table styled "font-size: 7px" inside <font size="4"> would print at
// the font's size, and <small> inside it would grow. This pass computes every
// element's size from its parent (a <table> without a size of its own starts
// again from the medium size, as in pages without a doctype) and writes it out
// as an explicit size: <small> and <big> become <span>s, headings become
// bold paragraphs with the headings' margins, and <font size> and every other
// size are given in points (a pixel is a point on the page).
#include <QString>

namespace selvano {

QString resolveFontSizes(const QString& html, double mediumPixels);

} // namespace selvano

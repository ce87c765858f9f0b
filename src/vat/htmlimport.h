#pragma once
// The passes a report page goes through before it is laid out.
//
// Font sizes, resolved the way a browser resolves them. The importer of
// QTextDocument takes <font size>, <small>, <big> and the headings as steps
// relative to the document's default font that win over any size set further
// in, so a table styled "font-size: 7px" inside <font size="4"> would print at
// the font's size, and <small> inside it would grow. resolveFontSizes computes
// every element's size from its parent (a <table> without a size of its own
// starts again from the medium size, as in pages without a doctype) and writes
// it out as an explicit size: <small> and <big> become <span>s, headings become
// bold paragraphs with the headings' margins, and <font size> and every other
// size are given in points (a font pixel is a point on the page).
//
// Table sizes. The importer ignores CSS widths and heights in style
// attributes. resolveTableSizes turns a table's CSS width and its cells' CSS
// widths into width attributes in points, a CSS pixel counting 0.75 points:
// the table keeps its width (fitted to the text column when wider), and its
// columns share it in proportion to the widths the page gives them.
// tableGeometry is that rule, shared with the report layout.
//
// Characters no installed font can draw become U+FFFD, so that the page shows
// a visible replacement instead of an empty space (replaceUnprintable).
#include <QList>
#include <QString>

#include <functional>

class QTextDocument;

namespace selvano {

// A CSS pixel on the page, in points.
inline constexpr double kPointsPerCssPixel = 0.75;

QString resolveFontSizes(const QString& html, double mediumPixels);
namespace html { struct Token; }
// The same, with the tokens of the result (see htmltokens.h).
QString resolveFontSizes(const QString& html, double mediumPixels, QList<html::Token>* tokens);

// The widths of a table, in points.
struct TableGeometry {
    double width = 0;       // outer width, borders included
    QList<double> columns;  // width of each column's cells, padding and cell borders included
};

// What a table asks for: its width (CSS pixels, or a percentage of the text
// column), its columns' widths (CSS pixels; 0 where the page names none) and,
// where known, the columns' natural and minimum widths in points (the widest
// line unbroken, the widest word); spacing, padding and borders in points.
struct TableRequest {
    double cssWidth = 0;        // 0: none
    bool percentWidth = false;
    QList<double> cssColumns;
    QList<double> naturalColumns; // empty when unknown
    QList<double> minimumColumns; // empty when unknown
    double spacing = 0;
    double padding = 0;
    double border = 0;     // the table's outer border
    double cellBorder = 0; // each cell's border
};

// Columns with a width share the table's width in proportion to theirs;
// columns without one get their natural width; no column gets less than its
// minimum, and the table is never wider than the column when it can shrink.
TableGeometry tableGeometry(const TableRequest& request, double available);

QString resolveTableSizes(const QString& html, double available);

// Every character of the page's text for which canDraw answers false becomes U+FFFD.
QString replaceUnprintable(const QString& html, const std::function<bool(char32_t)>& canDraw);
// The same for plain text.
QString replaceUnprintableText(const QString& text, const std::function<bool(char32_t)>& canDraw);

// Whether the fonts of the system can draw the character in a report (the
// report font or one Qt falls back to); answers are kept.
bool reportFontsCanDraw(char32_t ucs4);

// A rate ("19,00 %") is one word on the page: the blank between a digit and a
// percent sign in the page's text becomes a no-break space, so that the sign
// never wraps onto a line of its own and a table's column is as wide as the rate.
QString keepRatesTogether(const QString& html);
// A shortened text ends in a blank and "…": on the printed page the blank is a
// no-break space, so that the ellipsis never wraps onto a line of its own. (The
// page itself keeps the blank; only its layout for print changes.)
QString keepEllipsesOnTheirLine(const QString& html);

// Gives the document a page that went through the font-size pass: its headings,
// written as paragraphs of their size, are headings again (their block format's
// heading level), so that the layout keeps them with what follows them.
void setReportHtml(QTextDocument& document, const QString& html);

// All passes, in order: font sizes, rates kept together, table sizes, unprintable characters.
QString prepareReportHtml(const QString& html, double mediumPixels, double available);

} // namespace selvano

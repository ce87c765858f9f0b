#pragma once
// A report page as formatted text, laid out in a column and cut into pages.
//
// ReportText reads the page (after the passes of htmlimport.h) into a flow of
// parts: the page's tables of plain cells (text with line breaks, bold,
// italic, underlined, sized, coloured or aligned; no nested blocks, no merged
// cells) become table parts that are laid out here, row by row, with the
// table's width, its columns' widths and its rows' heights; everything else,
// text between the tables and tables of any other kind, goes through Qt's
// HTML importer as formatted text (QTextDocument), with the inline elements
// that were open around a table opened again behind it.
//
// ReportLayout lays the parts out one below the other on a 72-dpi device,
// where a font pixel of the page is a point. It paginates by lines of text
// and by table rows: a page ends after the last line or row that fits and the
// next page starts with the first one that did not, and each page draws only
// what lies within its own range, so no line is drawn on two pages. A table
// no taller than a page is kept on one page: where it would be cut, the page
// ends above it. A heading (h1 to h6) is never the last line of a page: it goes
// to the next page together with what follows it, up to the first line of text
// or the first rows of a table (a table of sums that ends within them takes the
// next table's first rows along), where that fits on one page. A table whose
// first rows go with a heading that way is a list under it: it fills the page
// and runs on to the next rather than being kept whole.
#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include <QFont>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace selvano {

// A font of a report page. Pages are laid out at 72 dpi, where a 12-point
// font is as many pixels as a 9-point font of the screen; Qt's font cache would
// hand the page's glyphs to the screen's menus and lists afterwards, drawn a
// third larger than they were measured (and cut in the middle). A page's fonts
// ask for outlines, which keeps them apart from the screen's in that cache and
// changes nothing on the page.
// A page's letters are set one by one, never as ligatures: the PDF's text
// then reads "Offener" as written, so that a search or a copy finds it. Qt
// sets no ligatures in text whose font names a letter spacing, and a page's
// fonts name one of 100 per cent, which moves no letter and keeps the kerning.
// (An absolute spacing would not do: at 72 dpi Qt rounds it to nothing.)
QFont pageFont(QFont font);

class ReportText {
public:
    struct Part;

    ReportText();
    ~ReportText();
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    // The page of an HTML file; never null.
    static std::unique_ptr<ReportText> fromHtml(const QString& html);
    // Formatted text made elsewhere, as one part (copied).
    static std::unique_ptr<ReportText> fromDocument(const QTextDocument& document);

    // True when the page holds no text and no table cell with text.
    bool isEmpty() const;
    // How many tables are laid out here rather than by Qt's importer.
    int layoutTableCount() const;

    const std::vector<std::unique_ptr<Part>>& parts() const { return m_parts; }

private:
    std::vector<std::unique_ptr<Part>> m_parts;
};

// A page's range of the flow, in points from the top of the text.
struct PageRange {
    double top = 0;
    double bottom = 0;
};

class ReportLayout {
public:
    // Lays the text out in a column of the given width (points) on the device,
    // which works at 72 dpi.
    ReportLayout(const ReportText& text, double width, QPaintDevice* device);
    ~ReportLayout();
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    double width() const;
    double height() const;
    // The pages of a body of the given height; at least one.
    QList<PageRange> paginate(double bodyHeight) const;
    // Draws one page's range with the painter's origin at the top left of the page's column.
    void draw(QPainter& painter, const PageRange& range) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace selvano

/*
 * Turns a report's HTML into a column of text that can be cut into pages and painted.
 * ReportText::fromHtml splits the page into parts: tables that readTable understands are laid out
 * by the code here, and the rest goes to Qt's importer. ReportLayout places the parts below one
 * another at a given width and collects the heights where a page may end. After that, paginate()
 * picks the page ranges and draw() paints one of them. A layout points into the tables of its
 * ReportText, so the text has to outlive it.
 */
#include "vat/reporttext.h"

#include "vat/htmlimport.h"
#include "vat/htmltokens.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace selvano {

// ForceOutline is added to the strategy flags the font already has. A font that sets its own
// letter spacing keeps it; for the others 100 percent is written explicitly, which changes no
// widths but marks the property as set.
QFont pageFont(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::ForceOutline));
    if (!(font.resolveMask() & QFont::LetterSpacingResolved))
        font.setLetterSpacing(QFont::PercentageSpacing, 100.0);
    return font;
}

namespace {

using html::Attribute;
using html::Tag;
using html::Token;

// The size of text that names no size of its own, in points (= pixels at 72 dpi).
constexpr double kMediumFontSize = 12.0;
// The text column of A4 portrait, for tables that go through Qt's importer
// before the paper is known.
constexpr double kDefaultColumnWidth = 495.0;
const QString kReportFontFamily = QStringLiteral("DejaVu Sans");
const QColor kBorderColor(0x80, 0x80, 0x80);

QFont baseReportFont()
{
    QFont f(kReportFontFamily);
    f.setPointSizeF(kMediumFontSize);
    return pageFont(f);
}

std::unique_ptr<QTextDocument> newDocument()
{
    // Without the zero margin Qt would inset the text by its default margin, and it would no
    // longer line up with the tables laid out here. Design metrics keep widths independent of the
    // resolution; lineLayout asks for the same, so both kinds of part measure text alike.
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(baseReportFont());
    doc->setDocumentMargin(0);
    doc->setUseDesignMetrics(true);
    return doc;
}

// ---- The style of a run of text ------------------------------------------------

struct Style {
    QString family = kReportFontFamily;
    double size = kMediumFontSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color; // invalid: black

    // Table::styleIndex finds a style again through this comparison, so text that looks the same
    // shares one index and adjoining pieces of it become one run.
    bool operator==(const Style&) const = default;
};

// A font size written by the font-size pass: points, or pixels (the same here).
std::optional<double> fontSize(QString value)
{
    value = value.trimmed().toLower();
    if (value.endsWith(QStringLiteral("pt")) || value.endsWith(QStringLiteral("px")))
        value.chop(2);
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    if (!ok || n <= 0 || !std::isfinite(n))
        return std::nullopt;
    return n;
}

// An empty result means the value was not understood, which is different from false for "not
// bold". Numbers count as bold from 600 up: 500 gives false, 700 gives true. The relative words
// are read as fixed weights, whatever the surrounding text has.
std::optional<bool> boldWeight(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QStringLiteral("bold") || v == QStringLiteral("bolder"))
        return true;
    if (v == QStringLiteral("normal") || v == QStringLiteral("lighter"))
        return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok)
        return n >= 600;
    return std::nullopt;
}

QString firstFamily(const QString& list)
{
    // Takes the first name of a comma list and strips its quotes: 'DejaVu Sans', serif gives
    // DejaVu Sans. Fallback names are dropped.
    QString f = list.section(u',', 0, 0).trimmed();
    if (f.size() >= 2 && (f.startsWith(u'"') || f.startsWith(u'\'')))
        f = f.mid(1, f.size() - 2);
    return f;
}

// Applies what an element says about its text; false when it says something this layout does not do.
bool applyTextStyle(const Tag& tag, Style& s)
{
    // The order sets what wins: first what the element itself means, then the attributes of a font
    // element, then its style declarations. A b element with font-weight: normal therefore ends up
    // not bold. When false is returned, s may already hold part of the changes.
    if (tag.name == QStringLiteral("b") || tag.name == QStringLiteral("strong"))
        s.bold = true;
    else if (tag.name == QStringLiteral("i") || tag.name == QStringLiteral("em"))
        s.italic = true;
    else if (tag.name == QStringLiteral("u"))
        s.underline = true;
    if (tag.name == QStringLiteral("font")) {
        if (const Attribute* a = html::findAttribute(tag, QStringLiteral("face")))
            s.family = firstFamily(a->value);
        if (const Attribute* a = html::findAttribute(tag, QStringLiteral("color"))) {
            const QColor c = QColor::fromString(a->value.trimmed());
            if (!c.isValid())
                return false;
            s.color = c;
        }
    }
    for (const auto& [property, value] : html::styleDeclarations(tag)) {
        if (property == QStringLiteral("font-size")) {
            const auto size = fontSize(value);
            if (!size)
                return false;
            s.size = *size;
        } else if (property == QStringLiteral("font-weight")) {
            const auto bold = boldWeight(value);
            if (!bold)
                return false;
            s.bold = *bold;
        } else if (property == QStringLiteral("font-style")) {
            // Any value but "normal" slants the text, so "oblique" is treated as italic.
            s.italic = value.trimmed().toLower() != QStringLiteral("normal");
        } else if (property == QStringLiteral("font-family")) {
            s.family = firstFamily(value);
        } else if (property == QStringLiteral("color")) {
            const QColor c = QColor::fromString(value.trimmed());
            if (!c.isValid())
                return false;
            s.color = c;
        } else if (property == QStringLiteral("text-decoration")) {
            // A declaration without the word "underline", such as "none", also switches off an
            // underline taken over from outside.
            s.underline = value.contains(QStringLiteral("underline"));
        }
    }
    return true;
}

// ---- Table parts ------------------------------------------------------------------

enum class VAlign { Top, Middle, Bottom };

// The runs of a cell lie in text order, adjoin without gaps and cover its whole text, since
// appendText and appendLineBreak lengthen the last run with each character they write. cellText
// relies on this when it walks through the runs once.
struct Run {
    int start = 0;
    int length = 0;
    int style = 0; // index into the table's styles
};

// One cell of the source table. Spans above one are refused by readBox, so a cell's column is
// simply its position in the row. Its height stays in CSS pixels until layOut, and an invalid
// background means that none was given.
struct Cell {
    QString text;
    QList<Run> runs;
    int column = 0;
    Qt::Alignment align = Qt::AlignLeft;
    VAlign valign = VAlign::Middle;
    double cssHeight = 0;
    QColor background;
    bool pendingSpace = false; // white space seen, not yet written
};

struct Row {
    QList<Cell> cells;
    double cssHeight = 0;
    QColor background;
};

// A table as read from the page, before any width is known. Border, spacing and padding in the
// request are already in points, while cssWidth, cssColumns and the heights are still CSS numbers.
// ReportLayout reads it without changing it, so one table can be laid out several times.
struct Table {
    TableRequest request;
    double cssHeight = 0;
    Qt::Alignment align = Qt::AlignLeft; // of the table in the column
    QColor background;
    QList<Row> rows;
    QList<Style> styles;
    int columns = 0;
    bool hasText = false;

    // Styles are appended and never removed or reordered here, so an index stored in a run stays
    // valid while the table is still being read.
    int styleIndex(const Style& s)
    {
        const qsizetype i = styles.indexOf(s);
        if (i >= 0)
            return int(i);
        styles.append(s);
        return int(styles.size() - 1);
    }
};

// The white space that HTML collapses. A no-break space is not among it, so it is kept as a
// character of its own and also counts as content between cells or parts.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Collapses white space as a browser does. A space is only remembered, and written once another
// character follows, so white space at the start and end of a cell vanishes. The flag lives in the
// cell because a gap may stretch over several text tokens: "a " followed by " b" in a b element
// gives "a b" with one space.
void appendText(Table& table, Cell& cell, const QString& text, const Style& style)
{
    const int styleIndex = table.styleIndex(style);
    for (QChar c : text) {
        if (isSpace(c)) {
            cell.pendingSpace = true;
            continue;
        }
        // No space is written at the start of the cell or right after a line break. Otherwise it
        // joins the run of the text before it, so the gap in front of an underlined word is not
        // underlined.
        if (cell.pendingSpace && !cell.text.isEmpty() && cell.text.back() != QChar::LineSeparator) {
            cell.text += u' ';
            if (!cell.runs.isEmpty())
                ++cell.runs.last().length;
        }
        cell.pendingSpace = false;
        if (cell.runs.isEmpty() || cell.runs.last().style != styleIndex)
            cell.runs.append({int(cell.text.size()), 0, styleIndex});
        cell.text += c;
        ++cell.runs.last().length;
        // QChar::isSpace is wider than isSpace above and includes the no-break space. A cell with
        // nothing but no-break spaces therefore takes up height, yet leaves the table without text
        // for isEmpty().
        if (!c.isSpace())
            table.hasText = true;
    }
}

// The break is stored as a character in the cell's text and belongs to a run, which lets cellText
// give an empty line the height of the style that was active at the break. White space waiting in
// front of it is dropped.
void appendLineBreak(Table& table, Cell& cell, const Style& style)
{
    const int styleIndex = table.styleIndex(style);
    cell.pendingSpace = false;
    if (cell.runs.isEmpty() || cell.runs.last().style != styleIndex)
        cell.runs.append({int(cell.text.size()), 0, styleIndex});
    cell.text += QChar(QChar::LineSeparator);
    ++cell.runs.last().length;
}

std::optional<Qt::Alignment> horizontalAlignment(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QStringLiteral("left") || v == QStringLiteral("start"))
        return Qt::AlignLeft;
    if (v == QStringLiteral("right") || v == QStringLiteral("end"))
        return Qt::AlignRight;
    if (v == QStringLiteral("center"))
        return Qt::AlignHCenter;
    if (v == QStringLiteral("justify"))
        return Qt::AlignJustify;
    // An unknown word gives no value, and readBox then refuses the table rather than guessing an
    // alignment.
    return std::nullopt;
}

std::optional<VAlign> verticalAlignment(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QStringLiteral("top"))
        return VAlign::Top;
    if (v == QStringLiteral("middle") || v == QStringLiteral("center"))
        return VAlign::Middle;
    if (v == QStringLiteral("bottom"))
        return VAlign::Bottom;
    // Other values, "baseline" among them, give no result, so the table is handed to Qt.
    return std::nullopt;
}

std::optional<QColor> colorValue(const QString& value)
{
    const QColor c = QColor::fromString(value.trimmed());
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

// What a table, row or cell element says about its box; false when it says
// something this layout does not do.
struct BoxStyle {
    // Optional, because readTable has to tell "left" from "not said": a cell that says nothing
    // falls back to its row and then to a default.
    std::optional<Qt::Alignment> align;
    std::optional<VAlign> valign;
    double cssWidth = 0;
    bool percentWidth = false;
    double cssHeight = 0;
    QColor background;
};

// Attributes are read first and style declarations second, so CSS overrides an attribute for the
// same thing. Whatever is not known here makes the result false, and the caller then leaves the
// whole table to Qt's importer instead of showing it without that detail.
bool readBox(const Tag& tag, BoxStyle& box)
{
    // Being in this list does not mean an attribute has no effect: readTable reads border,
    // cellpadding and cellspacing through pixelAttribute, and the style declarations are gone
    // through below.
    static const QStringList ignoredAttributes = {QStringLiteral("class"), QStringLiteral("id"),
                                                  QStringLiteral("style"), QStringLiteral("border"),
                                                  QStringLiteral("cellpadding"), QStringLiteral("cellspacing"),
                                                  QStringLiteral("summary"), QStringLiteral("title")};
    for (const Attribute& a : tag.attributes) {
        bool percent = false;
        if (a.name == QStringLiteral("align")) {
            if (!(box.align = horizontalAlignment(a.value)))
                return false;
        } else if (a.name == QStringLiteral("valign")) {
            if (!(box.valign = verticalAlignment(a.value)))
                return false;
        } else if (a.name == QStringLiteral("width")) {
            const auto w = html::lengthAttribute(a.value, &percent);
            if (!w)
                return false;
            box.cssWidth = *w;
            box.percentWidth = percent;
        } else if (a.name == QStringLiteral("height")) {
            const auto h = html::lengthAttribute(a.value, &percent);
            // A height in percent has nothing here to be a percentage of, so it is refused.
            if (!h || percent)
                return false;
            box.cssHeight = *h;
        } else if (a.name == QStringLiteral("bgcolor")) {
            const auto c = colorValue(a.value);
            if (!c)
                return false;
            box.background = *c;
        } else if (a.name == QStringLiteral("colspan") || a.name == QStringLiteral("rowspan")) {
            // A span of 1, or one that is no number, changes nothing and passes. A real span is
            // refused because the layout gives every cell exactly one column and one row.
            if (a.value.trimmed().toInt() > 1)
                return false;
        } else if (!ignoredAttributes.contains(a.name)) {
            return false;
        }
    }
    // These belong to the text, not the box. They pass here without a look at their values, which
    // are checked in applyTextStyle.
    static const QStringList textProperties = {QStringLiteral("font-size"), QStringLiteral("font-weight"),
                                               QStringLiteral("font-style"), QStringLiteral("font-family"),
                                               QStringLiteral("color"), QStringLiteral("text-decoration")};
    for (const auto& [property, value] : html::styleDeclarations(tag)) {
        if (property == QStringLiteral("text-align")) {
            if (!(box.align = horizontalAlignment(value)))
                return false;
        } else if (property == QStringLiteral("vertical-align")) {
            if (!(box.valign = verticalAlignment(value)))
                return false;
        } else if (property == QStringLiteral("width")) {
            if (value.trimmed().endsWith(u'%')) {
                bool percent = false;
                const auto w = html::lengthAttribute(value, &percent);
                if (!w)
                    return false;
                box.cssWidth = *w;
                box.percentWidth = true;
            } else {
                const auto w = html::cssPixels(value);
                if (!w)
                    return false;
                box.cssWidth = *w;
                // Clears a percentage that came from the attribute: width="50%" together with
                // width: 100px in the style has to end as 100 pixels, not 100 percent.
                box.percentWidth = false;
            }
        } else if (property == QStringLiteral("height")) {
            const auto h = html::cssPixels(value);
            if (!h)
                return false;
            box.cssHeight = *h;
        } else if (property == QStringLiteral("background-color") || property == QStringLiteral("background")) {
            // The whole value must be a colour, also for the background shorthand. One that names
            // an image or a position is not, and makes the table go to Qt.
            const auto c = colorValue(value);
            if (!c)
                return false;
            box.background = *c;
        } else if (!textProperties.contains(property)) {
            return false;
        }
    }
    return true;
}

// The flag is set to false on a bad value and never back to true, so one flag can collect the
// outcome of several calls. A missing attribute is no failure and gives the fallback; a percentage
// is one.
double pixelAttribute(const Tag& tag, const char* name, double fallback, bool* ok)
{
    const Attribute* a = html::findAttribute(tag, QString::fromLatin1(name));
    if (!a)
        return fallback;
    bool percent = false;
    const auto v = html::lengthAttribute(a->value, &percent);
    if (!v || percent) {
        *ok = false;
        return fallback;
    }
    return *v;
}

// Reads the table that starts at tokens[at]; on success *end is the index of
// its closing tag (or the number of tokens when the page ends inside it).
std::optional<Table> readTable(const QString& source, const QList<Token>& tokens, qsizetype at, const Style& inherited,
                               qsizetype* end)
{
    // Reading is one pass over the tokens with a little state: the open row, the open cell and the
    // inline elements open within it. An empty result at any point means that this table holds
    // something the layout does not do. Nothing read so far is used then, and *end is left as it
    // was.
    static const QStringList inlineElements = {QStringLiteral("b"),    QStringLiteral("strong"),
                                               QStringLiteral("i"),    QStringLiteral("em"),
                                               QStringLiteral("u"),    QStringLiteral("span"),
                                               QStringLiteral("font")};
    static const QStringList sections = {QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot")};
    const Tag& tableTag = tokens[at].tag;
    Table table;
    BoxStyle tableBox;
    if (!readBox(tableTag, tableBox))
        return std::nullopt;
    bool ok = true;
    const double border = pixelAttribute(tableTag, "border", 0, &ok);
    table.request.border = border * kPointsPerCssPixel;
    // Any table border draws the cells with lines one CSS pixel wide, however thick the frame is:
    // border="3" gives a frame of three pixels and cell lines of one.
    table.request.cellBorder = border > 0 ? kPointsPerCssPixel : 0;
    // The fallbacks of 2 and 1 are the values browsers use when a table does not name its spacing
    // and padding.
    table.request.spacing = pixelAttribute(tableTag, "cellspacing", 2, &ok) * kPointsPerCssPixel;
    table.request.padding = pixelAttribute(tableTag, "cellpadding", 1, &ok) * kPointsPerCssPixel;
    if (!ok)
        return std::nullopt;
    table.request.cssWidth = tableBox.cssWidth;
    table.request.percentWidth = tableBox.percentWidth;
    table.cssHeight = tableBox.cssHeight;
    table.background = tableBox.background;
    // In pages without a doctype a table starts its text afresh; only the font family carries on.
    Style tableStyle;
    // Family and colour come from the elements around the table. Size, weight, slant and underline
    // start from the defaults of Style, so a table inside a b element is not bold by that.
    tableStyle.family = inherited.family;
    tableStyle.color = inherited.color;
    if (!applyTextStyle(tableTag, tableStyle))
        return std::nullopt;
    // Two things share BoxStyle::align. The align attribute of a table moves the table itself
    // within the column, while text-align in its style aligns the text of its cells.
    if (tableBox.align && html::findAttribute(tableTag, QStringLiteral("align")))
        table.align = *tableBox.align;
    const Qt::Alignment textAlign =
        html::styleProperty(tableTag, QStringLiteral("text-align")) ? tableBox.align.value_or(Qt::AlignLeft) : Qt::AlignLeft;

    // The row and cell pointers lead into lists that may move their items as they grow. Each
    // append is therefore followed by fetching the pointer again, and a cell is closed before a
    // new one is added.
    Row* row = nullptr;
    BoxStyle rowBox;
    Cell* cell = nullptr;
    // Each entry holds the complete style that applies inside its element, so closing an element
    // needs no undoing: the entry below it, or the cell's own style, takes over.
    QList<std::pair<QString, Style>> inlineStack;
    Style cellStyle;
    auto currentStyle = [&] { return inlineStack.isEmpty() ? cellStyle : inlineStack.last().second; };
    // The inline elements end with the cell. A b element left open in one cell does not make the
    // following cells bold.
    auto closeCell = [&] {
        cell = nullptr;
        inlineStack.clear();
    };

    for (qsizetype i = at + 1; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == Token::Kind::Other) {
            // Comments may stand anywhere and are passed over. Other markup of this kind, such as
            // a declaration, makes the table one for Qt.
            if (QStringView(source).mid(token.begin, 4) != u"<!--")
                return std::nullopt;
            continue;
        }
        if (token.kind == Token::Kind::Text) {
            bool unknown = false;
            const QString text = html::decodeEntities(QStringView(source).mid(token.begin, token.end - token.begin), &unknown);
            // An entity that could not be decoded would show as the wrong text, so the table is
            // given up instead.
            if (unknown)
                return std::nullopt;
            if (!cell) {
                if (std::any_of(text.begin(), text.end(), [](QChar c) { return !isSpace(c); }))
                    return std::nullopt; // text outside the cells
                continue;
            }
            appendText(table, *cell, text, currentStyle());
            continue;
        }
        const Tag& tag = token.tag;
        if (tag.name == QStringLiteral("table")) {
            if (!tag.closing)
                return std::nullopt; // a table in a table
            *end = i;
            return table;
        }
        if (sections.contains(tag.name)) {
            // The section elements have no effect on the layout as long as they say nothing. With
            // attributes they might style their rows, which is not done here.
            if (!tag.closing && !tag.attributes.isEmpty())
                return std::nullopt;
            continue;
        }
        if (tag.name == QStringLiteral("tr")) {
            // A new row closes the open cell, so pages that leave out the closing tags of cells
            // and rows are read as well.
            closeCell();
            if (tag.closing) {
                row = nullptr;
                continue;
            }
            rowBox = BoxStyle();
            // Widths are gathered per column from the cells; a width on a row has no place in that
            // and is refused.
            if (!readBox(tag, rowBox) || rowBox.cssWidth > 0)
                return std::nullopt;
            table.rows.append(Row());
            row = &table.rows.last();
            row->cssHeight = rowBox.cssHeight;
            row->background = rowBox.background;
            continue;
        }
        if (tag.name == QStringLiteral("td") || tag.name == QStringLiteral("th")) {
            closeCell();
            if (tag.closing)
                continue;
            // Cells without a row element around them start a row themselves. The old row box is
            // cleared, or the alignment of an earlier row would reach these cells.
            if (!row) {
                table.rows.append(Row());
                row = &table.rows.last();
                rowBox = BoxStyle();
            }
            BoxStyle box;
            if (!readBox(tag, box))
                return std::nullopt;
            const bool header = tag.name == QStringLiteral("th");
            cellStyle = tableStyle;
            // Header cells are bold before the cell's own style is applied, so font-weight: normal
            // on a th still takes effect.
            cellStyle.bold = cellStyle.bold || header;
            if (!applyTextStyle(tag, cellStyle))
                return std::nullopt;
            Cell c;
            c.column = int(row->cells.size());
            // The nearest statement wins: cell, then row, then centred for a header cell or the
            // table's text-align for a normal one. A th without any alignment in a table with
            // text-align: right is therefore centred.
            c.align = box.align.value_or(rowBox.align.value_or(header ? Qt::AlignHCenter : textAlign));
            c.valign = box.valign.value_or(rowBox.valign.value_or(VAlign::Middle));
            c.cssHeight = box.cssHeight;
            c.background = box.background;
            // New entries are zero, which layOut and tableGeometry's request take as a column
            // without a width.
            if (table.request.cssColumns.size() <= c.column)
                table.request.cssColumns.resize(c.column + 1);
            // The widest cell sets its column: cells of 80 and 120 pixels in the same column give
            // 120.
            if (box.cssWidth > 0 && !box.percentWidth)
                table.request.cssColumns[c.column] = std::max(table.request.cssColumns[c.column], box.cssWidth);
            else if (box.cssWidth > 0)
                return std::nullopt; // columns in percent: left to Qt
            row->cells.append(c);
            cell = &row->cells.last();
            // The longest row sets the number of columns. Shorter rows simply end early and leave
            // the rest of their width empty.
            table.columns = std::max(table.columns, int(row->cells.size()));
            continue;
        }
        if (!cell)
            return std::nullopt; // anything else between the cells
        if (tag.name == QStringLiteral("br")) {
            if (tag.closing)
                continue;
            appendLineBreak(table, *cell, currentStyle());
            continue;
        }
        if (!inlineElements.contains(tag.name))
            return std::nullopt;
        if (tag.closing) {
            // Closes the nearest open element of that name and whatever was opened inside it: with
            // b and then i open, a closing b ends both. A closing tag that matches nothing is
            // ignored.
            qsizetype k = inlineStack.size() - 1;
            while (k >= 0 && inlineStack[k].first != tag.name)
                --k;
            if (k >= 0)
                inlineStack.resize(k);
            continue;
        }
        // An element closed in its own tag has no content to style, and pushing it would style all
        // that follows.
        if (tag.selfClosing)
            continue;
        Style s = currentStyle();
        // An inline element may carry nothing beyond class, style and, on a font element, face and
        // color. Others could change the look without the layout noticing.
        for (const Attribute& a : tag.attributes)
            if (a.name != QStringLiteral("style") && a.name != QStringLiteral("class") &&
                !(tag.name == QStringLiteral("font") && (a.name == QStringLiteral("face") || a.name == QStringLiteral("color"))))
                return std::nullopt;
        for (const auto& [property, value] : html::styleDeclarations(tag)) {
            static const QStringList known = {QStringLiteral("font-size"),   QStringLiteral("font-weight"),
                                              QStringLiteral("font-style"),  QStringLiteral("font-family"),
                                              QStringLiteral("color"),       QStringLiteral("text-decoration")};
            // Box properties such as a margin or background on an inline element are refused here,
            // since applyTextStyle would pass over them in silence.
            if (!known.contains(property))
                return std::nullopt;
        }
        if (!applyTextStyle(tag, s))
            return std::nullopt;
        inlineStack.append({tag.name, s});
    }
    *end = tokens.size();
    // The page ended inside the table. What was read still counts as a table, and the end index
    // makes the loop in fromHtml stop.
    return table;
}

} // namespace

// Exactly one of the two is set. The code that uses a part looks at one pointer and takes the
// other for granted, so a part with neither must not be added.
struct ReportText::Part {
    std::unique_ptr<QTextDocument> document; // formatted text through Qt's importer
    std::unique_ptr<Table> table;            // or a table laid out here
};

namespace {

// Table sizes are worked out here for a fixed column width, once, when the text is read.
// ReportLayout later clones the document and sets the text width, but does not run this step
// again.
std::unique_ptr<ReportText::Part> textPart(const QString& html)
{
    auto part = std::make_unique<ReportText::Part>();
    part->document = newDocument();
    setReportHtml(*part->document, resolveTableSizes(html, kDefaultColumnWidth));
    return part;
}

// A stretch of the page that shows nothing: white space, comments and the tags of inline elements.
bool isBlank(const QString& source, const QList<Token>& tokens, qsizetype from, qsizetype to)
{
    // Tags outside this list, such as p, br or img, count as content, since they take up room even
    // without text. Text is judged after decoding: a no-break space entity makes a stretch not
    // blank.
    static const QStringList invisible = {QStringLiteral("html"), QStringLiteral("body"), QStringLiteral("font"),
                                          QStringLiteral("span"), QStringLiteral("b"),    QStringLiteral("strong"),
                                          QStringLiteral("i"),    QStringLiteral("em"),   QStringLiteral("u")};
    for (qsizetype i = from; i < to; ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Kind::Text) {
            const QString text = html::decodeEntities(QStringView(source).mid(t.begin, t.end - t.begin));
            if (std::any_of(text.begin(), text.end(), [](QChar c) { return !isSpace(c); }))
                return false;
        } else if (t.kind == Token::Kind::Tag && !invisible.contains(t.tag.name)) {
            return false;
        }
    }
    return true;
}

} // namespace

ReportText::ReportText() = default;
// Defined here and not in the header because Part is complete only in this file, and destroying
// the parts needs its definition.
ReportText::~ReportText() = default;

// Goes through the tokens once and gathers the source text in a segment. At a table that can be
// laid out here, the segment becomes a text part, the table a part of its own, and a new segment
// begins behind it. The parts thus keep the order of the page.
std::unique_ptr<ReportText> ReportText::fromHtml(const QString& page)
{
    auto text = std::make_unique<ReportText>();
    QList<Token> tokens;
    QString source = resolveFontSizes(page, kMediumFontSize, &tokens);
    // Tokens are offsets into the source, so they are worthless once a pass has changed the text.
    // QString shares its data: if the pointer is still the same, nothing changed and the tokens
    // from the font-size pass stay valid. Otherwise the new text is split again.
    if (QString kept = keepEllipsesOnTheirLine(keepRatesTogether(replaceUnprintable(source, reportFontsCanDraw)));
        kept.constData() != source.constData()) {
        source = kept;
        tokens = html::tokenize(source);
    }

    // Style sheets apply to the whole page: such a page goes to Qt's importer in one piece.
    const bool styled = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == Token::Kind::Tag && (t.tag.name == QStringLiteral("style") || t.tag.name == QStringLiteral("link"));
    });
    if (styled) {
        text->m_parts.push_back(textPart(source));
        return text;
    }

    // A table is taken out of the text only when nothing but these elements surrounds it. Inside a
    // div, a paragraph or another table, taking it out would cut that element in two, so it stays
    // in the segment.
    static const QStringList inlineAncestors = {QStringLiteral("html"), QStringLiteral("body"), QStringLiteral("font"),
                                                QStringLiteral("span"), QStringLiteral("b"),    QStringLiteral("strong"),
                                                QStringLiteral("i"),    QStringLiteral("em"),   QStringLiteral("u")};
    struct Open {
        // The token's index is kept with the name, as both the style of an open element and its
        // exact source text are needed again when a table is taken out.
        QString name;
        qsizetype token;
    };
    QList<Open> open;
    QString segment;           // the text since the last table part, with the reopened elements in front
    qsizetype segmentFrom = 0; // its first token

    auto flush = [&](qsizetype to) {
        // The tokens are tested, not the segment, because the segment may begin with reopened
        // tags. A blank stretch between two tables would otherwise become a text part with the
        // height of an empty line.
        if (!isBlank(source, tokens, segmentFrom, to))
            text->m_parts.push_back(textPart(segment));
        segment.clear();
    };

    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        const QStringView raw = QStringView(source).mid(token.begin, token.end - token.begin);
        if (token.kind == Token::Kind::Tag && token.tag.name == QStringLiteral("table") && !token.tag.closing &&
            std::all_of(open.begin(), open.end(), [](const Open& o) { return inlineAncestors.contains(o.name); })) {
            Style inherited;
            // From the outermost element inwards, so that inner ones override outer ones.
            for (const Open& o : open)
                applyTextStyle(tokens[o.token].tag, inherited);
            qsizetype end = 0;
            // When the table is refused, nothing special is done: its tag is added to the segment
            // like other text and goes on the stack of open elements. That also keeps tables
            // nested in it from being taken out.
            if (std::optional<Table> table = readTable(source, tokens, i, inherited, &end)) {
                // The text before the table has to become a part first, or it would end up below
                // it.
                flush(i);
                auto part = std::make_unique<Part>();
                part->table = std::make_unique<Table>(std::move(*table));
                text->m_parts.push_back(std::move(part));
                // The text behind the table starts inside the same inline elements.
                for (const Open& o : open)
                    if (o.name != QStringLiteral("html") && o.name != QStringLiteral("body"))
                        segment += QStringView(source).mid(tokens[o.token].begin, tokens[o.token].end - tokens[o.token].begin);
                // Starts behind the closing tag. If the page ended inside the table, this lies
                // past the last token, and the final flush finds nothing to add.
                segmentFrom = end + 1;
                // The loop's own increment then steps over the table's closing tag.
                i = end;
                continue;
            }
        }
        segment += raw;
        if (token.kind != Token::Kind::Tag)
            continue;
        const Tag& tag = token.tag;
        if (tag.closing) {
            // Finds the nearest open element of this name and drops it with those inside it. An
            // unmatched closing tag leaves the stack alone but stays in the segment.
            qsizetype k = open.size() - 1;
            while (k >= 0 && open[k].name != tag.name)
                --k;
            if (k >= 0)
                open.resize(k);
        } else if (!tag.selfClosing && !html::isVoidElement(tag.name)) {
            // Void elements such as br have no closing tag. On the stack they would stay for good
            // and keep later tables from being taken out.
            open.append({tag.name, i});
        }
    }
    flush(tokens.size());
    // A page without content still gets one empty part, so a text made from HTML has at least one.
    if (text->m_parts.empty())
        text->m_parts.push_back(textPart(QString()));
    return text;
}

// Works on a clone that the new part owns, so the caller may change or delete its document
// afterwards. The document is taken as it is, without the passes that fromHtml makes over a page.
std::unique_ptr<ReportText> ReportText::fromDocument(const QTextDocument& document)
{
    auto text = std::make_unique<ReportText>();
    auto part = std::make_unique<Part>();
    part->document.reset(document.clone());
    text->m_parts.push_back(std::move(part));
    return text;
}

// Tables count by their text alone: one with borders and backgrounds but only blanks in its cells
// is empty.
bool ReportText::isEmpty() const
{
    return std::all_of(m_parts.begin(), m_parts.end(), [](const std::unique_ptr<Part>& p) {
        return p->table ? !p->table->hasText : p->document->isEmpty();
    });
}

// Tables that were left to Qt are inside text parts and are not counted.
int ReportText::layoutTableCount() const
{
    return int(std::count_if(m_parts.begin(), m_parts.end(), [](const std::unique_ptr<Part>& p) { return bool(p->table); }));
}

// ---- Layout -------------------------------------------------------------------------

namespace {

// Heights are nested: a line's place in the table is the row's top, plus textTop, plus the top
// stored with its layout, plus the line's own y. The layouts are held by shared pointers because
// several cells may use the same one.
struct PlacedCell {
    QList<std::pair<std::shared_ptr<QTextLayout>, double>> lines; // layout and its top
    double x = 0;       // of the cell box, in the table
    double width = 0;   // of the cell box
    double textTop = 0; // of the text, from the row's top
    QColor background;
};

struct PlacedRow {
    double top = 0; // in the table
    double height = 0;
    QColor background;
    QList<PlacedCell> cells;
};

// Holds the measured table beside a plain pointer to its source in the ReportText, which draw()
// still needs for borders, padding and the background.
struct LaidOutTable {
    const Table* table = nullptr;
    double x = 0;
    double width = 0;
    double height = 0;
    QList<PlacedRow> rows;
};

struct LaidOutPart {
    double top = 0;
    double height = 0;
    std::unique_ptr<QTextDocument> document;
    std::unique_ptr<LaidOutTable> table;
};

QFont fontOf(const Style& s)
{
    QFont f(s.family);
    f.setPointSizeF(s.size);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    return pageFont(f);
}

// What the flow shows from top to bottom, for keeping a heading with what follows it.
struct FlowItem {
    enum class Kind { Blank, Text, Heading, Rows };
    Kind kind = Kind::Blank;
    double top = 0;
    double bottom = 0;
    QList<double> rowBottoms; // of a table's rows
};

// A table row with where the lines of its cells lie, for a row taller than a
// page: such a row is cut between lines, never through one.
struct RowExtent {
    double top = 0;
    double bottom = 0;
    std::function<QList<PageRange>()> lines; // from the top of the text; asked only when the row is cut
};

void addBlockLines(QAbstractTextDocumentLayout* layout, const QTextBlock& block, double offset, QList<PageRange>& lines)
{
    // Line positions are counted from the block's top, just as addTextBreaks counts them. The same
    // line thus gets the same heights in the page breaks and in the lines of a row.
    const QTextLayout* blockLines = block.layout();
    const double blockTop = offset + layout->blockBoundingRect(block).top();
    for (int l = 0; blockLines && l < blockLines->lineCount(); ++l) {
        const QTextLine line = blockLines->lineAt(l);
        lines.append({blockTop + line.y(), blockTop + line.y() + line.height()});
    }
}

// Adds the lines of the blocks from `it` on (and of the frames among them).
void addFrameLines(QAbstractTextDocumentLayout* layout, QTextFrame::iterator it, double offset, QList<PageRange>& lines)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame())
            addFrameLines(layout, child->begin(), offset, lines);
        else
            addBlockLines(layout, it.currentBlock(), offset, lines);
    }
}

// The lines of the cells of one row of a table that Qt laid out.
QList<PageRange> qtRowLines(QAbstractTextDocumentLayout* layout, QTextTable* table, int row, double offset)
{
    QList<PageRange> lines;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        // A cell that spans rows is not filtered out: it gives its lines to each row it covers, so
        // a cut in any of them keeps clear of its text.
        if (cell.isValid() && cell.column() == column) // a cell spanning columns is visited once
            addFrameLines(layout, cell.begin(), offset, lines);
    }
    return lines;
}

// A line shows nothing when it holds only white space (line breaks, blanks).
bool isBlankLine(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Adds where a page may end within the frame (lines and table rows) and what it shows.
void addTextBreaks(QAbstractTextDocumentLayout* layout, QTextFrame* frame, double offset, QList<double>& breaks,
                   QList<FlowItem>& flow, QList<RowExtent>& rowExtents)
{
    // Walks the frame's children in order. Text gives a break at the top and bottom of each line.
    // A table gives breaks between its rows and one flow item, and other frames are entered by
    // recursion.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            const QRectF r = layout->frameBoundingRect(child);
            breaks << offset + r.top() << offset + r.bottom();
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                const QTextTableFormat f = table->format();
                // The way from the top of a cell's text up to the middle of the gap between two
                // rows. With padding 1, border 1 and spacing 2 it is 3, so a row whose text starts
                // at 50 begins at 47.
                const double above = f.cellPadding() + f.border() + f.cellSpacing() / 2.0;
                FlowItem rows{FlowItem::Kind::Rows, offset + r.top(), offset + r.bottom(), {}};
                double rowTop = offset + r.top();
                // Closes one row at the given height and lets the next start there, so the extents
                // follow one another without gaps. The lines are fetched later through the
                // captured layout and table, which the laid-out document keeps alive.
                auto addRow = [&](int row, double bottom) {
                    rowExtents.append({rowTop, bottom, [layout, table, row, offset] {
                                           return qtRowLines(layout, table, row, offset);
                                       }});
                    rowTop = bottom;
                };
                // Starts at the second row, as the top of each row serves as the bottom of the one
                // before it. The last row has no successor and is closed after the loop with the
                // table's bottom.
                for (int row = 1; row < table->rows(); ++row) {
                    double top = r.bottom();
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        // The highest text in the row marks its top. Cells that began in a row
                        // above are left out, for their text would pull the border up into that
                        // row.
                        if (cell.row() == row)
                            top = std::min(top, layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
                    }
                    breaks << offset + top - above;
                    rows.rowBottoms << offset + top - above;
                    addRow(row - 1, offset + top - above);
                }
                if (table->rows() > 0)
                    addRow(table->rows() - 1, offset + r.bottom());
                rows.rowBottoms << offset + r.bottom();
                flow << rows;
            } else {
                addTextBreaks(layout, child, offset, breaks, flow, rowExtents);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QRectF r = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        const bool heading = block.blockFormat().headingLevel() > 0;
        const QString text = block.text();
        for (int l = 0; lines && l < lines->lineCount(); ++l) {
            const QTextLine line = lines->lineAt(l);
            const double top = offset + r.top() + line.y();
            breaks << top << top + line.height();
            // Decided per line and not per block, so a heading that wraps gives several heading
            // items in a row, and a line break on its own gives a blank one.
            const FlowItem::Kind kind = isBlankLine(text.mid(line.textStart(), line.textLength()))
                                            ? FlowItem::Kind::Blank
                                            : heading ? FlowItem::Kind::Heading : FlowItem::Kind::Text;
            flow << FlowItem{kind, top, top + line.height(), {}};
        }
        breaks << offset + r.bottom();
    }
}

// The stretches of the flow that one page holds whole where it can: a heading
// with what follows it, up to its first line of text or the first rows of its
// table (the head and one row). A table that ends within those rows (a table of
// sums, say) takes what follows it along as well, so a heading, its sums and the
// first rows of its list stay together.
QList<PageRange> headingKeeps(const QList<FlowItem>& flow)
{
    constexpr qsizetype kFirstRows = 2;
    QList<PageRange> keeps;
    for (qsizetype i = 0; i < flow.size(); ++i) {
        // Lines of a heading, or headings straight below one another, are covered by the keep of
        // the first.
        if (flow[i].kind != FlowItem::Kind::Heading || (i > 0 && flow[i - 1].kind == FlowItem::Kind::Heading))
            continue;
        PageRange keep{flow[i].top, flow[i].bottom};
        for (qsizetype j = i + 1; j < flow.size(); ++j) {
            const FlowItem& next = flow[j];
            // Blank lines do not end the search, but they do not extend the keep either unless
            // something is found behind them.
            if (next.kind == FlowItem::Kind::Blank)
                continue;
            if (next.kind == FlowItem::Kind::Heading) {
                keep.bottom = next.bottom;
                continue;
            }
            if (next.kind == FlowItem::Kind::Text) {
                keep.bottom = next.bottom;
                break;
            }
            if (next.rowBottoms.isEmpty())
                continue;
            // Of a table with five rows the keep takes the first two and stops. One with two rows
            // is taken to its bottom, and the search goes on to the next item.
            const qsizetype rows = std::min(kFirstRows, next.rowBottoms.size());
            keep.bottom = rows == next.rowBottoms.size() ? next.bottom : next.rowBottoms[rows - 1];
            if (rows < next.rowBottoms.size())
                break;
        }
        // A heading with nothing behind it leaves a keep that covers just itself and the headings
        // that follow.
        keeps << keep;
    }
    return keeps;
}

} // namespace

// A cell's text laid out: one layout per line of the page (the cell's text
// between its line breaks), so that a line in one style needs no formats.
struct CellText {
    QList<std::pair<std::shared_ptr<QTextLayout>, double>> lines; // layout and its top
    double height = 0;
    double minimumWidth = 0; // the widest piece the layouts would not break
    double maximumWidth = 0; // the widest line unbroken
    double brokenWord = 0;   // the widest word a layout had to break
};

// The width of the widest word the layout had to break (a browser breaks
// lines only between words, so its column grows instead); 0 when none.
double widestWordBroken(const QTextLayout& layout, const QList<QFont>& fonts, const QList<Run>& runs)
{
    double widest = 0;
    const QString text = layout.text();
    // Looks at the start of every line but the first. If the character before it is no white
    // space, the break fell within a word; a break behind a hyphen counts too.
    for (int l = 1; l < layout.lineCount(); ++l) {
        const int at = layout.lineAt(l).textStart();
        if (at <= 0 || at >= text.size() || text[at - 1].isSpace())
            continue;
        // Widens from the break in both directions to the white space around it, so a word spread
        // over three lines is still measured whole.
        int from = at;
        while (from > 0 && !text[from - 1].isSpace())
            --from;
        int to = at;
        while (to < text.size() && !text[to].isSpace())
            ++to;
        // The word is measured in the style of its first character, which is that of the last run
        // starting at or before it.
        int style = runs.isEmpty() ? 0 : runs.first().style;
        for (const Run& r : runs)
            if (r.start <= from)
                style = r.style;
        // The extra point leaves room for rounding, so that a column made this wide holds the
        // word.
        widest = std::max(widest, QFontMetricsF(fonts[style]).horizontalAdvance(text.mid(from, to - from)) + 1.0);
    }
    return widest;
}

struct ReportLayout::Impl {
    double width = 0;
    double height = 0;
    QPaintDevice* device = nullptr;
    std::vector<LaidOutPart> parts;
    QList<double> breaks; // where a page may end, sorted
    QList<PageRange> tables; // the tables' extents: one that fits on a page is not cut
    QList<PageRange> keeps;  // headings with what follows them: not cut where they fit on a page
    QList<RowExtent> rows;   // every table row, by its top: one taller than a page is cut between lines
    QHash<QString, std::shared_ptr<QTextLayout>> layouts;
    QList<QFont> fonts; // of the styles of the table laid out last, made for the device
    const void* fontsOf = nullptr;

    std::shared_ptr<QTextLayout> lineLayout(const Table& table, const QString& text, const QList<Run>& runs,
                                            double width, Qt::Alignment align);
    CellText cellText(const Table& table, const Cell& cell, double width);
    std::unique_ptr<LaidOutTable> layOut(const Table& table);
    // Where a page from top may end within a row taller than a page that the
    // limit cuts: the lowest height above the limit that crosses no line of
    // the row's cells; nothing when no row is cut so or no line ends in time.
    std::optional<double> breakInTallRow(double top, double limit, double bodyHeight) const;
};

// Lays out one line of a cell's text, wrapped to the given width. The text must hold no line
// separator, and the runs must be counted from its own start; cellText sees to both. The result
// may take up several lines when it wraps.
std::shared_ptr<QTextLayout> ReportLayout::Impl::lineLayout(const Table& table, const QString& text,
                                                            const QList<Run>& runs, double lineWidth,
                                                            Qt::Alignment align)
{
    // Short lines of the same text, look and width share one layout (dates,
    // rates, accounts, amounts repeat; long texts seldom do).
    constexpr qsizetype kShared = 24;
    const bool shared = text.size() <= kShared;
    QString key;
    if (shared) {
        key.reserve(text.size() + 12 + runs.size() * 3);
        key += text;
        key += QChar(0);
        for (const Run& r : runs) {
            key += QChar(char16_t(r.start));
            key += QChar(char16_t(r.length));
            key += QChar(char16_t(r.style));
        }
        key += QString::number(lineWidth, 'f', 2);
        key += QChar(char16_t(align));
        if (const auto it = layouts.constFind(key); it != layouts.cend())
            return *it;
    }

    // The fonts are made for the device, so that the layouts share their engines.
    const int base = runs.isEmpty() ? 0 : runs.first().style;
    auto layout = std::make_shared<QTextLayout>(text, fonts[base]);
    // A line in one style in plain black needs no formats: the layout's font is the run's.
    if (runs.size() > 1 || table.styles[base].color.isValid()) {
        QList<QTextLayout::FormatRange> formats;
        formats.reserve(runs.size());
        for (const Run& r : runs) {
            QTextLayout::FormatRange range;
            range.start = r.start;
            range.length = r.length;
            // The run's font replaces the base font in full. With just some of its properties, a
            // plain run could keep the bold of a line that begins in bold.
            range.format.setFont(fonts[r.style], QTextCharFormat::FontPropertiesAll);
            if (table.styles[r.style].color.isValid())
                range.format.setForeground(table.styles[r.style].color);
            formats.append(range);
        }
        layout->setFormats(formats);
    }
    QTextOption option(align);
    option.setWrapMode(QTextOption::WordWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    // Keeps the shaped text after the layout is finished, as the same layout is measured now and
    // painted later in draw().
    layout->setCacheEnabled(true);
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // A column narrower than its padding and borders would give a negative width, which is
        // raised to zero.
        line.setLineWidth(std::max(lineWidth, 0.0));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    if (shared)
        layouts.insert(key, layout);
    return layout;
}

CellText ReportLayout::Impl::cellText(const Table& table, const Cell& cell, double lineWidth)
{
    if (fontsOf != &table || fonts.size() < table.styles.size()) {
        fonts.clear();
        for (const Style& s : table.styles)
            fonts.append(QFont(fontOf(s), device));
        if (fonts.isEmpty())
            fonts.append(QFont(fontOf(Style()), device));
        fontsOf = &table;
    }
    CellText out;
    const QString& text = cell.text;
    qsizetype from = 0;
    qsizetype run = 0;
    int lastStyle = cell.runs.isEmpty() ? 0 : cell.runs.first().style;
    // One round per piece between line separators. An empty text still goes through once, and a
    // text that ends in a separator gets an empty last line.
    while (true) {
        qsizetype to = text.indexOf(QChar(QChar::LineSeparator), from);
        if (to < 0)
            to = text.size();
        // The runs of this line, counted from its start.
        QList<Run> runs;
        // Skips the runs that ended before this line. The index never goes back, which works
        // because the runs are in text order.
        while (run < cell.runs.size() && cell.runs[run].start + cell.runs[run].length <= from)
            ++run;
        for (qsizetype k = run; k < cell.runs.size() && cell.runs[k].start < to; ++k) {
            // Cuts the run to the line and counts it from the line's start: a run over 0 to 10 and
            // a line over 4 to 8 give start 0 and length 4.
            const int start = std::max(cell.runs[k].start, int(from));
            const int end = std::min(cell.runs[k].start + cell.runs[k].length, int(to));
            if (end > start)
                runs.append({start - int(from), end - start, cell.runs[k].style});
        }
        if (runs.isEmpty())
            runs.append({0, 0, lastStyle}); // an empty line has the height of the text before it
        lastStyle = runs.last().style;
        const QString line = text.mid(from, to - from);
        auto layout = lineLayout(table, line, runs, lineWidth, cell.align);
        out.lines.append({layout, out.height});
        if (layout->lineCount() > 0) {
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            // The next piece starts where the last wrapped line of this one ends.
            out.height += last.y() + last.height();
            if (layout->lineCount() > 1)
                out.brokenWord = std::max(out.brokenWord, widestWordBroken(*layout, fonts, runs));
        }
        out.minimumWidth = std::max(out.minimumWidth, layout->minimumWidth());
        out.maximumWidth = std::max(out.maximumWidth, layout->maximumWidth());
        if (to >= text.size())
            break;
        from = to + 1;
        // The separator's own style carries on into an empty line.
        for (const Run& r : cell.runs)
            if (r.start <= to && to < r.start + r.length)
                lastStyle = r.style;
    }
    return out;
}

// Finds the column widths first, lays out the cells in them, and repeats that while a word does
// not fit. Then it places the rows below one another and stretches them if the table asks for a
// greater height. Positions are relative to the table's own top.
std::unique_ptr<LaidOutTable> ReportLayout::Impl::layOut(const Table& table)
{
    const TableRequest& r = table.request;
    // What a cell needs besides its text, both sides together: padding 1 and a cell border of 1
    // make 4. It is used across and down alike.
    const double cellExtra = 2 * r.padding + 2 * r.cellBorder;
    const qsizetype columns = std::max(table.columns, 0);

    // Natural widths, for columns the page gives no width.
    QList<double> natural(columns, 0.0);
    bool needsNatural = false;
    // When the page gives a width for every column, the extra round of measuring below is saved.
    for (int c = 0; c < table.columns; ++c)
        needsNatural = needsNatural || c >= r.cssColumns.size() || r.cssColumns[c] <= 0;
    QList<double> minimum(columns, 0.0);
    if (needsNatural) {
        for (const Row& row : table.rows)
            for (const Cell& cell : row.cells) {
                if (cell.column < r.cssColumns.size() && r.cssColumns[cell.column] > 0)
                    continue;
                // The huge width keeps lines from wrapping, so the layout's maximum width is that
                // of the text in one piece.
                const CellText t = cellText(table, cell, 1e6);
                natural[cell.column] = std::max(natural[cell.column], t.maximumWidth + cellExtra);
                minimum[cell.column] = std::max(minimum[cell.column], t.minimumWidth + cellExtra);
            }
    }
    // The request is copied, because the minimum widths are raised below and the source table has
    // to stay as it was read.
    TableRequest withNatural = r;
    withNatural.cssColumns.resize(table.columns);
    withNatural.naturalColumns = natural;
    withNatural.minimumColumns = minimum;
    TableGeometry g = tableGeometry(withNatural, width);

    auto layOutCells = [&](const TableGeometry& geometry, QList<double>* widest) {
        QList<QList<CellText>> cells;
        cells.reserve(table.rows.size());
        for (const Row& row : table.rows) {
            QList<CellText> laid;
            laid.reserve(row.cells.size());
            for (const Cell& cell : row.cells) {
                CellText t = cellText(table, cell, geometry.columns[cell.column] - cellExtra);
                const double word = std::max(t.minimumWidth, t.brokenWord);
                (*widest)[cell.column] = std::max((*widest)[cell.column], word + cellExtra);
                laid.append(std::move(t));
            }
            cells.append(std::move(laid));
        }
        return cells;
    };
    QList<double> widest(columns, 0.0);
    auto cells = layOutCells(g, &widest);
    // No column narrower than its widest word, as in a browser: the others give way.
    for (int round = 0; round < 3; ++round) {
        // Widening one column may squeeze another below its widest word, hence more than one
        // round. Three at most, since on a narrow page there may be no solution. A column of 40
        // with a word that needs 55 gets a minimum of 55, and all cells are laid out again in the
        // new widths.
        bool tooNarrow = false;
        for (int c = 0; c < table.columns; ++c)
            tooNarrow = tooNarrow || widest[c] > g.columns[c] + 0.01;
        if (!tooNarrow)
            break;
        for (int c = 0; c < table.columns; ++c)
            withNatural.minimumColumns[c] = std::max(withNatural.minimumColumns[c], widest[c]);
        g = tableGeometry(withNatural, width);
        cells = layOutCells(g, &widest);
    }

    auto t = std::make_unique<LaidOutTable>();
    t->table = &table;
    t->width = g.width;
    // Other alignments leave the table at the left edge, where x is zero from the start.
    if (table.align & Qt::AlignHCenter)
        t->x = (width - g.width) / 2.0;
    else if (table.align & Qt::AlignRight)
        t->x = width - g.width;

    QList<double> columnX(columns, 0.0);
    // The outer border and one spacing lie before the first column. With border 1, spacing 2 and
    // columns of 50 and 30, they start at 3 and 55.
    double x = r.border + r.spacing;
    for (int c = 0; c < table.columns; ++c) {
        columnX[c] = x;
        x += g.columns[c] + r.spacing;
    }
    double y = r.border + r.spacing;
    for (qsizetype ri = 0; ri < table.rows.size(); ++ri) {
        const Row& row = table.rows[ri];
        PlacedRow placed;
        placed.top = y;
        placed.background = row.background;
        double height = row.cssHeight * kPointsPerCssPixel;
        QList<double> textHeights;
        for (qsizetype ci = 0; ci < row.cells.size(); ++ci) {
            const Cell& cell = row.cells[ci];
            const double textHeight = cells[ri][ci].height;
            textHeights << textHeight;
            // The row is as high as its most demanding cell. For text of 14 with extras of 4, and
            // a cell height of 20 points, it is 20; without that cell height it would be 18.
            height = std::max({height, textHeight + cellExtra, cell.cssHeight * kPointsPerCssPixel});
        }
        placed.height = height;
        for (qsizetype ci = 0; ci < row.cells.size(); ++ci) {
            const Cell& cell = row.cells[ci];
            PlacedCell pc;
            pc.lines = cells[ri][ci].lines;
            pc.x = columnX[cell.column];
            pc.width = g.columns[cell.column];
            pc.background = cell.background;
            // The height left over once text, padding and borders have their share. In a row of 40
            // with extras of 4 and text of 16 it is 20, so with an inset of 2 the text starts at
            // 2, 12 or 22 for top, middle and bottom.
            const double free = height - cellExtra - textHeights[ci];
            const double inset = r.padding + r.cellBorder;
            pc.textTop = inset + (cell.valign == VAlign::Top ? 0 : cell.valign == VAlign::Middle ? free / 2.0 : free);
            placed.cells.append(std::move(pc));
        }
        t->rows.append(std::move(placed));
        y += height + r.spacing;
    }
    // The spacing below the last row is already in y, so just the outer border is missing.
    double total = y + r.border;
    // A table given a height stretches its rows to it.
    const double wanted = table.cssHeight * kPointsPerCssPixel;
    if (wanted > total && !t->rows.isEmpty()) {
        double rowsHeight = 0;
        for (const PlacedRow& row : t->rows)
            rowsHeight += row.height;
        // The rows alone take up the difference, in proportion to their heights; spacing and
        // borders stay. With rows of 100 in a table of 110 that should be 160, the factor is 1.5.
        // Rows without any height keep a factor of 1, which avoids a division by zero.
        const double factor = rowsHeight > 0 ? (rowsHeight + wanted - total) / rowsHeight : 1.0;
        double top = r.border + r.spacing;
        for (PlacedRow& row : t->rows) {
            const double grown = row.height * factor - row.height;
            row.top = top;
            for (PlacedCell& c : row.cells)
                c.textTop += grown / 2.0;
            row.height *= factor;
            top += row.height + r.spacing;
        }
        total = wanted;
    }
    t->height = total;
    return t;
}

// Does all the measuring, so that paginate() and draw() merely read the result. The parts are
// stacked from y = 0 down, and the heights collected for breaks, tables, keeps and rows count from
// the top of the whole text, not of a part.
ReportLayout::ReportLayout(const ReportText& text, double width, QPaintDevice* device) : d(std::make_unique<Impl>())
{
    d->width = width;
    d->device = device;
    double y = 0;
    d->breaks << 0.0;
    QList<FlowItem> flow;
    for (const auto& part : text.parts()) {
        LaidOutPart laid;
        laid.top = y;
        if (part->table) {
            laid.table = d->layOut(*part->table);
            laid.height = laid.table->height;
            // Lists the tables laid out here. Those inside Qt's documents add breaks and row
            // extents through addTextBreaks, but are not kept whole.
            d->tables.append({y, y + laid.height});
            FlowItem rows{FlowItem::Kind::Rows, y, y + laid.height, {}};
            for (qsizetype r = 1; r < laid.table->rows.size(); ++r) {
                const PlacedRow& above = laid.table->rows[r - 1];
                // A page may end at the bottom of a row, in front of the spacing. The end of the
                // last row needs no entry, as the part's bottom is added below.
                d->breaks << y + above.top + above.height;
                rows.rowBottoms << y + above.top + above.height;
            }
            // The row functions capture this pointer and not the part, which is moved into the
            // list afterwards. The table itself lives on the heap and keeps its address.
            const LaidOutTable* table = laid.table.get();
            for (qsizetype r = 0; r < table->rows.size(); ++r) {
                const PlacedRow& row = table->rows[r];
                d->rows.append({y + row.top, y + row.top + row.height, [table, r, y] {
                                    QList<PageRange> lines;
                                    const PlacedRow& placed = table->rows[r];
                                    for (const PlacedCell& cell : placed.cells)
                                        for (const auto& [layout, layoutTop] : cell.lines)
                                            for (int l = 0; l < layout->lineCount(); ++l) {
                                                const QTextLine line = layout->lineAt(l);
                                                const double lineTop = y + placed.top + cell.textTop + layoutTop + line.y();
                                                lines.append({lineTop, lineTop + line.height()});
                                            }
                                    return lines;
                                }});
            }
            if (!laid.table->rows.isEmpty())
                rows.rowBottoms << y + laid.height;
            flow << rows;
        } else {
            // The layout is set up before the text is given to it, so that it is laid out once.
            laid.document.reset(part->document->clone());
            QTextDocument* doc = laid.document.get();
            // No page height is set, so Qt lays the text out as one long column and the page cuts
            // are left to paginate().
            doc->setPageSize(QSizeF(0, 0));
            QAbstractTextDocumentLayout* layout = doc->documentLayout();
            layout->setPaintDevice(device);
            doc->setTextWidth(width);
            laid.height = layout->documentSize().height();
            addTextBreaks(layout, doc->rootFrame(), y, d->breaks, flow, d->rows);
        }
        y += laid.height;
        d->breaks << y;
        d->parts.push_back(std::move(laid));
    }
    d->height = y;
    d->keeps = headingKeeps(flow);
    // A list under a heading (a table that a heading's keep ends in) runs on from the page of its
    // heading and first rows rather than leaving them alone or the page half empty: it may be cut.
    d->tables.removeIf([&](const PageRange& table) {
        return std::any_of(d->keeps.cbegin(), d->keeps.cend(), [&](const PageRange& keep) {
            return keep.bottom > table.top + 0.01 && keep.bottom < table.bottom - 0.01;
        });
    });
    // paginate() and breakInTallRow search by bisection, which needs sorted lists. Breaks arrive
    // out of order, since the bottom of a frame is added before the lines inside it.
    std::sort(d->breaks.begin(), d->breaks.end());
    d->breaks.erase(std::unique(d->breaks.begin(), d->breaks.end()), d->breaks.end());
    std::stable_sort(d->rows.begin(), d->rows.end(), [](const RowExtent& a, const RowExtent& b) { return a.top < b.top; });
}

std::optional<double> ReportLayout::Impl::breakInTallRow(double top, double limit, double bodyHeight) const
{
    constexpr double kSlack = 0.01;
    // The last row that starts above the limit; rows follow one another down the text.
    auto it = std::upper_bound(rows.cbegin(), rows.cend(), limit - kSlack,
                               [](double y, const RowExtent& row) { return y < row.top; });
    if (it == rows.cbegin())
        return std::nullopt;
    const RowExtent& row = *(it - 1);
    // The usual case ends here, before the row's lines are gathered, which takes a walk through
    // its cells.
    if (row.bottom <= limit + kSlack || row.bottom - row.top <= bodyHeight + kSlack)
        return std::nullopt; // not cut, or it fits on a page of its own
    const QList<PageRange> lines = row.lines();
    const auto crossesNoLine = [&](double y) {
        // Touching a line's edge is no crossing. With lines at 0 to 14 and 14 to 28 in one cell
        // and 0 to 20 in its neighbour, 14 and 20 each cut through a line, and 28 is the first
        // height clear of both.
        return std::none_of(lines.cbegin(), lines.cend(), [y](const PageRange& line) {
            return line.top + kSlack < y && y < line.bottom - kSlack;
        });
    };
    std::optional<double> best;
    const auto consider = [&](double y) {
        // A height at or above the page's top is no use, as the page would be empty and paginate()
        // would not move on.
        if (y > top + kSlack && y <= limit + kSlack && (!best || y > *best) && crossesNoLine(y))
            best = y;
    };
    consider(row.top);
    for (const PageRange& line : lines) {
        consider(line.top);
        consider(line.bottom);
    }
    return best;
}

// Impl is complete only in this file, so the destructor has to be here.
ReportLayout::~ReportLayout() = default;

double ReportLayout::width() const
{
    return d->width;
}

double ReportLayout::height() const
{
    return d->height;
}

// Fills one page after another: the lowest break that fits, moved down into a tall row where
// possible and then up to keep tables and headings whole. Each page starts where the one before it
// ended, so the ranges cover the text without gaps or overlap.
QList<PageRange> ReportLayout::paginate(double bodyHeight) const
{
    QList<PageRange> pages;
    constexpr double kSlack = 0.01;
    double top = 0;
    // With a body height of zero or less no page could take anything in, so the loop is skipped
    // and the single empty page below is returned.
    while (top < d->height - kSlack && bodyHeight > 0) {
        const double limit = top + bodyHeight;
        auto it = std::upper_bound(d->breaks.begin(), d->breaks.end(), limit + kSlack);
        std::optional<double> end; // where the last line or row that fits ends
        // A break at the page's own top does not count, for it would give an empty page.
        if (it != d->breaks.begin() && *(it - 1) > top + kSlack)
            end = *(it - 1);
        // A row taller than a page runs on from where it starts and is cut between two of its lines.
        if (const std::optional<double> inRow = d->breakInTallRow(top, limit, bodyHeight); inRow && (!end || *inRow > *end))
            end = inRow;
        double bottom = end.value_or(limit); // nothing ends within the page: cut where it is full
        // A table that would be cut but fits on a page of its own starts on the next page, and so
        // does a heading that would be cut from what follows it. Each move ends the page higher up.
        auto cutWhole = [&](const PageRange& whole) {
            // A piece that starts at the top of the page is not moved, as the next page would have
            // no more room for it and the loop would never end. One that is taller than a page is
            // cut in any case.
            return whole.top > top + kSlack && whole.top < bottom - kSlack && whole.bottom > bottom + kSlack &&
                   whole.bottom - whole.top <= bodyHeight + kSlack;
        };
        // Repeated until nothing moves, because a higher cut may run through another piece. On a
        // page of 800, a table from 700 to 900 pulls the cut up to 700; if a heading's keep covers
        // 660 to 720, the cut then goes to 660.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QList<PageRange>* wholes : {&d->tables, &d->keeps})
                for (const PageRange& whole : *wholes)
                    if (cutWhole(whole)) {
                        bottom = whole.top;
                        moved = true;
                    }
        }
        // The last page ends with the text, even when the cut lies below it.
        pages.append({top, std::min(bottom, std::max(d->height, top))});
        top = bottom;
    }
    // A text without height still gives one page, so callers have something to show or print.
    if (pages.isEmpty())
        pages.append({0, 0});
    return pages;
}

// Paints the stretch of text in the range with its top at the painter's origin. Each part is drawn
// in its own coordinates and clipped to its share of the page.
void ReportLayout::draw(QPainter& painter, const PageRange& range) const
{
    // Lines that touch the page's edges from outside belong to the neighbouring pages.
    constexpr double kEdge = 0.5;
    for (const LaidOutPart& part : d->parts) {
        // The part's visible stretch, counted from its own top. For a part at 100 with a height of
        // 300 and a page from 250 to 650 it is 150 to 300; the painter is shifted by -150, so this
        // stretch starts at the top of the page.
        const double a = std::max(range.top - part.top, 0.0);
        const double b = std::min(range.bottom - part.top, part.height);
        if (b <= a)
            continue;
        painter.save();
        painter.translate(0, part.top - range.top);
        if (part.document) {
            const double margin = d->width; // tables may be wider than the column
            painter.setClipRect(QRectF(-margin, a, d->width + 2 * margin, b - a), Qt::IntersectClip);
            QAbstractTextDocumentLayout::PaintContext context;
            // Without this, text that names no colour would take the application's palette and
            // could come out light on paper under a dark theme.
            context.palette.setColor(QPalette::Text, Qt::black);
            context.clip = QRectF(-margin, a + kEdge, d->width + 2 * margin, std::max(b - a - 2 * kEdge, 0.0));
            part.document->documentLayout()->draw(&painter, context);
        } else {
            const LaidOutTable& t = *part.table;
            const TableRequest& r = t.table->request;
            // A row taller than a page is cut where the page ends.
            painter.setClipRect(QRectF(t.x - 1, a, t.width + 2, b - a), Qt::IntersectClip);
            const double top = a;
            const double bottom = b;
            // Painted from back to front: table background, frame, cell backgrounds, cell lines,
            // text. Background and frame cover the visible stretch, so a table cut over two pages
            // has a closed frame on both.
            if (t.table->background.isValid())
                painter.fillRect(QRectF(t.x, top, t.width, bottom - top), t.table->background);
            if (r.border > 0) {
                painter.setPen(QPen(kBorderColor, r.border));
                painter.setBrush(Qt::NoBrush);
                // A pen paints half its width on either side of the line. Moving the rectangle in
                // by that half keeps the frame within the table: a border of 2 is drawn 1 point
                // inside.
                const double half = r.border / 2.0;
                painter.drawRect(QRectF(t.x + half, top + half, t.width - r.border, bottom - top - r.border));
            }
            for (const PlacedRow& row : t.rows) {
                // Rows that reach into the page by no more than the edge tolerance belong to the
                // neighbouring page.
                if (row.top + row.height <= a + kEdge || row.top >= b - kEdge)
                    continue;
                for (const PlacedCell& cell : row.cells) {
                    const QRectF box(t.x + cell.x, row.top, cell.width, row.height);
                    // A cell's own background replaces that of its row; without either, the
                    // table's shows through.
                    const QColor background = cell.background.isValid() ? cell.background : row.background;
                    if (background.isValid())
                        painter.fillRect(box, background);
                    if (r.cellBorder > 0) {
                        painter.setPen(QPen(kBorderColor, r.cellBorder));
                        painter.setBrush(Qt::NoBrush);
                        const double half = r.cellBorder / 2.0;
                        painter.drawRect(box.adjusted(half, half, -half, -half));
                    }
                    // Layouts in plain black carry no formats and are drawn with the painter's
                    // pen, which the cell lines above have left grey.
                    painter.setPen(Qt::black);
                    // A line belongs to the page its top is on: a row cut between its lines draws
                    // each of them once, and the PDF's text holds each once.
                    for (const auto& [layout, top] : cell.lines) {
                        // The corner from which the layout's lines are placed, in the coordinates
                        // of the table, so it can be compared with the page's stretch in the loop
                        // below.
                        const QPointF at(box.left() + r.padding + r.cellBorder, row.top + cell.textTop + top);
                        for (int l = 0; l < layout->lineCount(); ++l) {
                            const QTextLine line = layout->lineAt(l);
                            const double lineTop = at.y() + line.y();
                            if (lineTop >= a - kEdge && lineTop < b - kEdge)
                                line.draw(&painter, at);
                        }
                    }
                }
            }
        }
        painter.restore();
    }
}

} // namespace selvano

/*
 * Rewrites a report's HTML so that QTextDocument lays it out with fixed sizes, and finishes the
 * document after the import. prepareReportHtml chains the passes: font sizes become absolute,
 * rates are tied to their percent sign, table widths are worked out, and characters without a
 * glyph are replaced. Each pass takes its text apart afresh, because token positions are offsets
 * into one particular string. setReportHtml belongs after the chain, since it reads the heading
 * levels that resolveFontSizes leaves in the paragraphs. keepEllipsesOnTheirLine is not in the
 * chain and has to be called separately.
 */
#include "vat/htmlimport.h"

#include "vat/htmltokens.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace selvano {

namespace {

using html::Attribute;
using html::Tag;
using html::Token;

// An element whose closing tag is still awaited. The name is the one in the source ("h2",
// "small"), even when the tag was written out as p or span, so that the closing tag finds it; the
// size is the resolved one its children inherit.
struct OpenElement {
    QString name;
    double size;
};

// Keyword sizes as factors of the medium size (xx-small .. xxx-large).
constexpr double kKeywordFactors[] = {0.5625, 0.625, 0.8125, 1.0, 1.125, 1.5, 2.0, 3.0};
// <font size="1".."7">.
constexpr double kFontSizeFactors[] = {0.625, 0.8125, 1.0, 1.125, 1.5, 2.0, 3.0};
// Headings h1..h6: size factor of the parent, and top and bottom margin in ems of their own size.
constexpr double kHeadingFactors[] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
// An h1 in 16-pixel text is 32 high, with margins of 0.67 × 32 = 21.44.
constexpr double kHeadingMargins[] = {0.67, 0.83, 1.0, 1.33, 1.67, 2.33};

int headingLevel(const QString& name)
{
    // "hr" also has two letters starting with h, but its second lies outside 1 to 6 and gives 0.
    // Names are expected in lower case.
    if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6')
        return name[1].unicode() - u'0';
    return 0;
}

// Sizes are written in points: the pages are laid out at 72 dpi, where a
// pixel is a point, and the importer keeps fractions of points but not of pixels.
QString px(double size)
{
    // The fixed format always writes two decimals, so the trimming stops at the point and cannot
    // eat zeros of the whole number: 10.00 becomes "10", 19.20 becomes "19.2".
    QString n = QString::number(size, 'f', 2);
    while (n.endsWith(u'0'))
        n.chop(1);
    if (n.endsWith(u'.'))
        n.chop(1);
    return n + QStringLiteral("pt");
}

// A CSS font-size value in pixels; nullopt when not understood.
std::optional<double> cssFontSize(QString value, double parent, double medium)
{
    value = value.trimmed().toLower();
    value.remove(QStringLiteral("!important"));
    // Trimmed again because "12px !important" leaves a blank at the end, which would hide the unit
    // from the tests below.
    value = value.trimmed();
    static const QStringList keywords = {QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
                                         QStringLiteral("medium"),   QStringLiteral("large"),   QStringLiteral("x-large"),
                                         QStringLiteral("xx-large"), QStringLiteral("xxx-large")};
    const qsizetype k = keywords.indexOf(value);
    if (k >= 0)
        return medium * kKeywordFactors[k];
    if (value == QStringLiteral("smaller"))
        return parent / 1.2;
    if (value == QStringLiteral("larger"))
        return parent * 1.2;
    // Reads what stands before the unit; a negative or unreadable number gives none, and the value
    // then falls through to the end.
    auto number = [&](qsizetype unitLength) -> std::optional<double> {
        bool ok = false;
        const double n = value.left(value.size() - unitLength).trimmed().toDouble(&ok);
        if (!ok || n < 0)
            return std::nullopt;
        return n;
    };
    std::optional<double> n;
    if (value.endsWith(QStringLiteral("px")) && (n = number(2)))
        return *n;
    // 12pt is 16 pixels.
    if (value.endsWith(QStringLiteral("pt")) && (n = number(2)))
        return *n * 4.0 / 3.0;
    // "2rem" ends in "em" too, but the branch for em would be left with "2r", which is no number.
    // A rem counts from the medium size, whatever the parent's.
    if (value.endsWith(QStringLiteral("rem")) && (n = number(3)))
        return *n * medium;
    if (value.endsWith(QStringLiteral("em")) && (n = number(2)))
        return *n * parent;
    if (value.endsWith(u'%') && (n = number(1)))
        return *n / 100.0 * parent;
    return std::nullopt;
}

// The size of <font size="...">: 1..7, or relative to 3 with a sign.
std::optional<double> fontTagSize(const QString& value, double medium)
{
    const QString v = value.trimmed();
    bool ok = false;
    int n = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // The sign is looked for in the text, since toInt has already taken it in: "+1" becomes 4,
    // factor 1.125, and "-1" becomes 2, factor 0.8125. Anything outside 1 to 7 is brought to the
    // nearer end.
    if (v.startsWith(u'+') || v.startsWith(u'-'))
        n += 3;
    n = std::clamp(n, 1, 7);
    return medium * kFontSizeFactors[n - 1];
}

std::optional<QString> styleFontSize(const Tag& tag)
{
    return html::styleProperty(tag, QStringLiteral("font-size"));
}

void setStyle(Tag& tag, const QString& declarations)
{
    html::replaceStyle(tag, {QStringLiteral("font-size")}, declarations);
}

} // namespace

// Goes through the tokens once with a stack of open elements, so each relative size is worked out
// from its parent's resolved size. With a medium of 16, a div of 2em is 32, and a small inside it
// is written as a span of 26.67pt. The tokens handed out describe the result, not the input.
QString resolveFontSizes(const QString& html, double medium, QList<html::Token>* tokensOut)
{
    QString out;
    out.reserve(html.size() + html.size() / 4);
    const QList<Token> tokens = html::tokenize(html);
    if (tokensOut) {
        tokensOut->clear();
        tokensOut->reserve(tokens.size());
    }
    // Appends a token of the result, and remembers it when asked to.
    auto put = [&](Token::Kind kind, QStringView text, const Tag* tag) {
        if (tokensOut) {
            Token t;
            t.kind = kind;
            t.begin = out.size();
            t.end = out.size() + text.size();
            if (tag)
                t.tag = *tag;
            tokensOut->append(std::move(t));
        }
        // Must follow the block above, which takes the token's begin and end from the length
        // before the text is added.
        out += text;
    };
    QList<OpenElement> open;
    auto current = [&] { return open.isEmpty() ? medium : open.last().size; };

    for (const Token& token : tokens) {
        const QStringView raw = QStringView(html).mid(token.begin, token.end - token.begin);
        if (token.kind != Token::Kind::Tag) {
            put(token.kind, raw, nullptr);
            continue;
        }
        const Tag* parsed = &token.tag;
        // The copy is what gets renamed and restyled; the parsed tag keeps the source name, which
        // goes on the stack.
        Tag tag = *parsed;
        const int level = headingLevel(tag.name);
        const bool renamedToSpan = tag.name == QStringLiteral("small") || tag.name == QStringLiteral("big");

        if (tag.closing) {
            qsizetype at = open.size() - 1;
            while (at >= 0 && open[at].name != tag.name)
                --at;
            // A closing tag that matches nothing open passes through as it is and leaves the stack
            // alone.
            if (at < 0) {
                put(Token::Kind::Tag, raw, &token.tag);
                continue;
            }
            // Also drops elements opened inside and never closed: with div, p and b open, a
            // closing div empties the stack.
            open.resize(at);
            // The start tag was written under another name, so its end has to follow: h2 closes as
            // p, small as span.
            if (renamedToSpan || level > 0) {
                tag.name = level > 0 ? QStringLiteral("p") : QStringLiteral("span");
                tag.attributes.clear();
                put(Token::Kind::Tag, html::writeTag(tag), &tag);
            } else {
                put(Token::Kind::Tag, raw, &token.tag);
            }
            continue;
        }

        const double parent = current();
        std::optional<double> own;
        if (const auto value = styleFontSize(tag))
            own = cssFontSize(*value, parent, medium);
        // A size that is missing or not understood means the parent's size.
        double size = own.value_or(parent);
        bool written = false;

        if (renamedToSpan) {
            size = own.value_or(tag.name == QStringLiteral("small") ? parent / 1.2 : parent * 1.2);
            tag.name = QStringLiteral("span");
            setStyle(tag, QStringLiteral("font-size: ") + px(size));
            put(Token::Kind::Tag, html::writeTag(tag), &tag);
            written = true;
        } else if (level > 0) {
            // An h2 in 16-pixel text becomes 24, with margins of 0.83 × 24 = 19.92. A size of its
            // own replaces the 24, and the margins then follow that size.
            size = own.value_or(parent * kHeadingFactors[level - 1]);
            const QString margin = px(size * kHeadingMargins[level - 1]);
            tag.name = QStringLiteral("p");
            // The paragraph's state names the heading's level, for setReportHtml.
            setStyle(tag, QStringLiteral("font-weight: bold; margin-top: %1; margin-bottom: %1; font-size: %2; "
                                         "-qt-user-state: %3")
                              .arg(margin, px(size))
                              .arg(level));
            put(Token::Kind::Tag, html::writeTag(tag), &tag);
            written = true;
        } else if (tag.name == QStringLiteral("font")) {
            // A font-size in the style wins over the size attribute. The attribute is removed
            // either way, so that it cannot compete with the size written into the style.
            if (const Attribute* a = html::findAttribute(tag, QStringLiteral("size")); a && !own)
                own = fontTagSize(a->value, medium);
            html::removeAttribute(tag, QStringLiteral("size"));
            size = own.value_or(parent);
        } else if (tag.name == QStringLiteral("table")) {
            // Tables start again from the medium size.
            size = own.value_or(medium);
        }
        if (!written) {
            // font and table are rewritten even without a size of their own: the one has lost its
            // attribute, the other has to state the medium size it starts from. Other tags without
            // a size go out exactly as they came.
            if (own || tag.name == QStringLiteral("font") || tag.name == QStringLiteral("table")) {
                setStyle(tag, QStringLiteral("font-size: ") + px(size));
                put(Token::Kind::Tag, html::writeTag(tag), &tag);
            } else {
                put(Token::Kind::Tag, raw, &token.tag);
            }
        }
        // Void and self-closing elements have no closing tag to take them off the stack, so their
        // size would otherwise pass to whatever follows.
        if (!parsed->selfClosing && !html::isVoidElement(parsed->name))
            open.append({parsed->name, size});
    }
    return out;
}

QString resolveFontSizes(const QString& html, double medium)
{
    return resolveFontSizes(html, medium, nullptr);
}

// ---- Table sizes ------------------------------------------------------------------

TableGeometry tableGeometry(const TableRequest& r, double available)
{
    const qsizetype n = std::max({r.cssColumns.size(), r.naturalColumns.size(), r.minimumColumns.size(), qsizetype(1)});
    auto at = [](const QList<double>& list, qsizetype i) { return i < list.size() ? list[i] : 0.0; };
    // Both outer borders and a gap before, between and after the columns: three columns with
    // border 1 and spacing 2 need 2 + 8 = 10.
    const double overhead = 2 * r.border + double(n + 1) * r.spacing;

    QList<double> wanted(n);
    double wantedSum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double css = at(r.cssColumns, i);
        // A declared width wins over the content here, though the minimum is still enforced
        // further down.
        wanted[i] = css > 0 ? css * kPointsPerCssPixel : std::max(at(r.naturalColumns, i), at(r.minimumColumns, i));
        wantedSum += wanted[i];
    }

    double inner;
    // A requested width is capped at the available one. Without a request the table is as wide as
    // its columns want, up to the same limit.
    if (r.cssWidth > 0) {
        const double width = r.percentWidth ? available * r.cssWidth / 100.0 : r.cssWidth * kPointsPerCssPixel;
        inner = std::min(width, available) - overhead;
    } else {
        inner = std::min(available - overhead, wantedSum);
    }
    // Border and spacing alone can exceed the room there is, which would make the columns
    // negative.
    inner = std::max(inner, 0.0);

    TableGeometry g;
    g.columns.resize(n);
    // The columns share the inner width in proportion to their wishes: wishes of 100 and 300 in
    // 200 give 50 and 150. If none wants anything, they are equal.
    for (qsizetype i = 0; i < n; ++i)
        g.columns[i] = wantedSum > 0 ? wanted[i] * inner / wantedSum : inner / double(n);

    // No column narrower than its widest word; the others give way as far as they can.
    double deficit = 0;
    double slack = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double minimum = at(r.minimumColumns, i);
        if (g.columns[i] < minimum) {
            deficit += minimum - g.columns[i];
            g.columns[i] = minimum;
        } else {
            slack += g.columns[i] - minimum;
        }
    }
    // With minimums of 80 and 60 for those 50 and 150, the first column rises by 30 and the second
    // has 90 to spare; it gives up a third of that and ends at 120, so the sum is 200 again.
    if (deficit > 0 && slack > 0) {
        const double share = std::min(1.0, deficit / slack);
        for (qsizetype i = 0; i < n; ++i) {
            const double minimum = at(r.minimumColumns, i);
            if (g.columns[i] > minimum)
                g.columns[i] -= (g.columns[i] - minimum) * share;
        }
    }
    // Summed from the final columns and not from the inner width, because the table grows past it
    // when the spare room does not cover the minimums.
    g.width = overhead;
    for (double c : g.columns)
        g.width += c;
    return g;
}

namespace {

QString points(double value)
{
    QString n = QString::number(value, 'f', 2);
    while (n.endsWith(u'0'))
        n.chop(1);
    if (n.endsWith(u'.'))
        n.chop(1);
    return n;
}

// A table attribute in CSS pixels, in points.
double tableAttribute(const Tag& tag, const char* name, double fallbackPixels)
{
    bool percent = false;
    // A percentage or an unreadable value counts as if the attribute were missing, and the
    // fallback applies.
    if (const Attribute* a = html::findAttribute(tag, QString::fromLatin1(name)))
        if (const auto v = html::lengthAttribute(a->value, &percent); v && !percent)
            return *v * kPointsPerCssPixel;
    return fallbackPixels * kPointsPerCssPixel;
}

// What is gathered about a table until its end is reached. Tags are kept as indices into the token
// list, which never changes its length, and column widths are CSS pixels, with 0 for a column that
// declares none.
struct OpenTable {
    qsizetype token = 0;
    int row = -1;
    int column = 0;
    QList<double> cssColumns;
    QList<std::pair<qsizetype, int>> cells; // token, column
    bool spanned = false;
};

} // namespace

// Tags are changed in the token list and noted by index; the text is put together once at the end.
// An inner table is finished before the one around it, since the last opened is the first closed.
QString resolveTableSizes(const QString& source, double available)
{
    QList<Token> tokens = html::tokenize(source);
    QList<OpenTable> open;
    QList<qsizetype> changed;

    auto finish = [&](const OpenTable& t) {
        Tag& table = tokens[t.token].tag;
        TableRequest r;
        bool percent = false;
        // A width in the style comes first, as a percentage or a length. If it is neither, such as
        // "auto", the width attribute is used.
        if (const auto css = html::styleProperty(table, QStringLiteral("width")); css && css->trimmed().endsWith(u'%')) {
            r.cssWidth = html::lengthAttribute(*css, &percent).value_or(0);
            r.percentWidth = true;
        } else if (const auto px = css ? html::cssPixels(*css) : std::nullopt) {
            r.cssWidth = *px;
        } else if (const Attribute* a = html::findAttribute(table, QStringLiteral("width"))) {
            r.cssWidth = html::lengthAttribute(a->value, &percent).value_or(0);
            r.percentWidth = percent;
        }
        r.border = tableAttribute(table, "border", 0);
        r.cellBorder = r.border > 0 ? kPointsPerCssPixel : 0;
        r.spacing = tableAttribute(table, "cellspacing", 2);
        r.padding = tableAttribute(table, "cellpadding", 1);
        r.cssColumns = t.cssColumns;
        const TableGeometry g = tableGeometry(r, available);
        // Only declared widths enter the geometry, so a column without one would come out as 0
        // beside the others. Cell widths are therefore written only when each column has one and
        // no cell spans.
        const bool allColumns = !t.spanned && !t.cssColumns.isEmpty() &&
                                std::all_of(t.cssColumns.begin(), t.cssColumns.end(), [](double w) { return w > 0; });
        // Percentages are the importer's own.
        if (r.percentWidth)
            return;
        // The importer takes widths in CSS pixels, and border, spacing and padding in points.
        if (r.cssWidth > 0 || allColumns)
            html::setAttribute(table, QStringLiteral("width"), points(g.width / kPointsPerCssPixel));
        html::setAttribute(table, QStringLiteral("border"), points(r.border));
        html::setAttribute(table, QStringLiteral("cellspacing"), points(r.spacing));
        html::setAttribute(table, QStringLiteral("cellpadding"), points(r.padding));
        changed << t.token;
        if (!allColumns)
            return;
        // The cell's own two borders are taken off its column: with a table border, a column of
        // 100 CSS pixels that was neither stretched nor squeezed is written as 98.
        for (const auto& [token, column] : t.cells) {
            html::setAttribute(tokens[token].tag, QStringLiteral("width"),
                               points((g.columns[column] - 2 * r.cellBorder) / kPointsPerCssPixel));
            changed << token;
        }
    };

    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Kind::Tag)
            continue;
        const Tag& tag = tokens[i].tag;
        if (tag.name == QStringLiteral("table")) {
            if (!tag.closing) {
                if (!tag.selfClosing)
                {
                    OpenTable t;
                    t.token = i;
                    open.append(t);
                }
            } else if (!open.isEmpty()) {
                finish(open.takeLast());
            }
            continue;
        }
        if (open.isEmpty() || tag.closing)
            continue;
        OpenTable& t = open.last();
        if (tag.name == QStringLiteral("tr")) {
            ++t.row;
            t.column = 0;
        } else if (tag.name == QStringLiteral("td") || tag.name == QStringLiteral("th")) {
            if (t.row < 0)
                t.row = 0;
            int span = 1;
            // A colspan that is no number reads as 0 and is raised to 1, so the column count still
            // moves on.
            if (const Attribute* a = html::findAttribute(tag, QStringLiteral("colspan")))
                span = std::max(1, a->value.trimmed().toInt());
            if (span > 1 || html::findAttribute(tag, QStringLiteral("rowspan")))
                t.spanned = true;
            double css = 0;
            if (const auto w = html::styleProperty(tag, QStringLiteral("width")))
                css = html::cssPixels(*w).value_or(0);
            bool percent = false;
            if (css == 0)
                if (const Attribute* a = html::findAttribute(tag, QStringLiteral("width")))
                    if (const auto v = html::lengthAttribute(a->value, &percent); v && !percent)
                        css = *v;
            // Each cell makes room for its column even without a width. This keeps the column
            // index valid when the table is finished, and leaves a 0 that marks the column as
            // undeclared.
            if (t.cssColumns.size() <= t.column)
                t.cssColumns.resize(t.column + 1);
            // The widest cell decides: 40 in one row and 60 in the next give 60. The width of a
            // spanning cell belongs to several columns and is left out.
            if (span == 1)
                t.cssColumns[t.column] = std::max(t.cssColumns[t.column], css);
            t.cells.append({i, t.column});
            t.column += span;
        }
    }
    // A page may end inside its last table.
    while (!open.isEmpty())
        finish(open.takeLast());

    if (changed.isEmpty())
        return source;
    // Outer tables are noted after the inner ones, but the copying below runs through the source
    // from front to back and needs rising positions.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    QString out;
    out.reserve(source.size() + source.size() / 8);
    qsizetype from = 0;
    for (qsizetype index : changed) {
        out += QStringView(source).mid(from, tokens[index].begin - from);
        out += html::writeTag(tokens[index].tag);
        from = tokens[index].end;
    }
    out += QStringView(source).mid(from);
    return out;
}

// ---- Characters no font can draw ---------------------------------------------------

QString replaceUnprintableText(const QString& text, const std::function<bool(char32_t)>& canDraw)
{
    QString out;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        // Characters below 0x250, "é" among them, pass without a question to canDraw. A surrogate
        // pair is asked about as one character and replaced by a single U+FFFD.
        if (c >= 0x250 && !canDraw(c)) {
            if (!any) {
                out.reserve(text.size());
                out += QStringView(text).left(i);
                any = true;
            }
            out += QChar(QChar::ReplacementCharacter);
        } else if (any) {
            out += QStringView(text).mid(i, units);
        }
        i += units - 1;
    }
    // Without a replacement the caller gets the same shared string back, not a copy.
    // replaceUnprintable relies on this when it compares data pointers.
    return any ? out : text;
}

// The first look covers tags as well, but replacing is limited to text tokens, so attribute values
// keep their characters. If the only hit was inside a tag, the source is returned.
QString replaceUnprintable(const QString& source, const std::function<bool(char32_t)>& canDraw)
{
    // Most pages have nothing to replace: look before taking the page apart.
    if (replaceUnprintableText(source, canDraw).constData() == source.constData())
        return source;
    QString out;
    bool any = false;
    const QList<Token> tokens = html::tokenize(source);
    for (const Token& token : tokens) {
        const QString raw = source.mid(token.begin, token.end - token.begin);
        const QString replaced = token.kind == Token::Kind::Text ? replaceUnprintableText(raw, canDraw) : raw;
        if (!any && replaced.constData() != raw.constData() && replaced != raw) {
            out.reserve(source.size());
            out += QStringView(source).left(token.begin);
            any = true;
        }
        if (any)
            out += replaced;
    }
    return any ? out : source;
}

// Lays out the single character and looks at the glyphs that result. Answers are kept for the rest
// of the run in a table without a lock, so calls belong on one thread, after the GUI application
// exists.
bool reportFontsCanDraw(char32_t ucs4)
{
    // Invisible format characters (joiners, variation selectors) need no glyph.
    if (QChar::category(ucs4) == QChar::Other_Format || QChar::category(ucs4) == QChar::Mark_NonSpacing)
        return true;
    static QHash<char32_t, bool> known;
    if (const auto it = known.constFind(ucs4); it != known.cend())
        return *it;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    QTextLayout layout(QString::fromUcs4(&ucs4, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        // Glyph 0 is a font's sign for a missing character. A layout without any glyph run also
        // counts as not drawn.
        drawn = !glyphs.isEmpty() && std::all_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g != 0; });
        if (!drawn)
            break;
    }
    known.insert(ucs4, drawn);
    return drawn;
}

// "19 %" becomes "19&nbsp;%", which cannot break between number and sign. Tags are left out, so a
// "50 %" inside an attribute stays readable as a length.
QString keepRatesTogether(const QString& source)
{
    static const QRegularExpression rate(QStringLiteral("(\\d) %"));
    if (!source.contains(rate))
        return source;
    QString out;
    out.reserve(source.size());
    for (const Token& token : html::tokenize(source)) {
        QString raw = source.mid(token.begin, token.end - token.begin);
        if (token.kind == Token::Kind::Text)
            raw.replace(rate, QStringLiteral("\\1&nbsp;%"));
        out += raw;
    }
    return out;
}

// Turns the paragraph state written by resolveFontSizes into a real heading level. HTML that has
// not been through that pass carries no such state from it, and its h tags are left to the
// importer.
void setReportHtml(QTextDocument& document, const QString& html)
{
    document.setHtml(html);
    // A block's state does not go along when the document is copied; its format does.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.userState();
        if (level < 1 || level > 6)
            continue;
        // The format holds nothing but the level, so merging it leaves the margins and the rest of
        // the block as imported.
        QTextCursor cursor(block);
        QTextBlockFormat format;
        format.setHeadingLevel(level);
        cursor.mergeBlockFormat(format);
        // −1 is the state of a block that was never given one.
        block.setUserState(-1);
    }
}

// Swaps the blank before "…" for a no-break space, in text tokens only. The character itself is
// inserted, not an entity, so the text keeps its length.
QString keepEllipsesOnTheirLine(const QString& source)
{
    const QString ellipsis = QStringLiteral(" ") + QChar(0x2026);
    if (!source.contains(ellipsis))
        return source;
    const QString kept = QString(QChar(QChar::Nbsp)) + QChar(0x2026);
    QString out;
    out.reserve(source.size());
    for (const Token& token : html::tokenize(source)) {
        QString raw = source.mid(token.begin, token.end - token.begin);
        if (token.kind == Token::Kind::Text)
            raw.replace(ellipsis, kept);
        out += raw;
    }
    return out;
}

// The calls run from the inside out, starting with the font sizes. The medium size is in CSS
// pixels, whereas the available width is in points, the unit tableGeometry reckons in.
QString prepareReportHtml(const QString& html, double mediumPixels, double available)
{
    return replaceUnprintable(resolveTableSizes(keepRatesTogether(resolveFontSizes(html, mediumPixels)), available),
                              reportFontsCanDraw);
}

} // namespace selvano

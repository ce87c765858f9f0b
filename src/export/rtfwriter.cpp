/*
 * Turns a QTextDocument into RTF by walking its frame tree. Frames hand their tables to the table
 * writer and their blocks to the block writer, which emits one group per text fragment and sends
 * the characters through a shared escaping routine. The body is built first, because the colours
 * met on the way are collected in a list from which the header's colour table is then made. A
 * writer object serves one document and one call, since that list lasts as long as the object.
 */
#include "export/rtfwriter.h"

#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace selvano {

namespace {

// The width tables are spread over: an A4 page less its margins, in twips.
constexpr int kTextWidthTwips = 9638;
constexpr double kDefaultPointSize = 12.0;

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document) : m_doc(document)
    {
        // pointSizeF is -1 for a font sized in pixels, so such a document falls back to the
        // constant.
        const QFont f = document.defaultFont();
        m_defaultSize = f.pointSizeF() > 0 ? f.pointSizeF() : kDefaultPointSize;
    }

    QByteArray write()
    {
        QByteArray body;
        writeFrame(m_doc.rootFrame(), body, false);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Helvetica;}}";
        // The empty first entry is index 0, the automatic colour, so the collected colours are
        // numbered from 1.
        out += "{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ";";
        out += "}\n\\pard\\plain\\f0\\fs" + QByteArray::number(halfPoints(m_defaultSize)) + " ";
        out += body;
        out += "}\n";
        return out;
    }

private:
    static int halfPoints(double points) { return int(std::lround(points * 2.0)); }

    // Returns the 1-based \cf number, adding the colour at its first use. Colours are compared
    // without alpha, which the colour table has no place for either.
    int colourIndex(const QColor& colour)
    {
        const QColor c = colour.toRgb();
        for (int i = 0; i < m_colours.size(); ++i)
            if (m_colours[i].rgb() == c.rgb())
                return i + 1;
        m_colours << c;
        return int(m_colours.size());
    }

    void writeFrame(QTextFrame* frame, QByteArray& out, bool inTable)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    writeTable(table, out);
                else
                    writeFrame(child, out, inTable);
            } else {
                const QTextBlock block = it.currentBlock();
                if (block.isValid()) {
                    writeBlock(block, out, inTable);
                    out += "\\par\n";
                }
            }
        }
    }

    void writeParagraphStart(const QTextBlock& block, QByteArray& out, bool inTable)
    {
        // \pard drops the previous paragraph's alignment and table membership, so both are stated
        // anew here.
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        const Qt::Alignment a = block.blockFormat().alignment();
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignRight)
            out += "\\qr";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        out += ' ';
    }

    // Each fragment sits in its own group starting with \plain, so bold, size or colour end with
    // the closing brace and do not run into the next fragment. An empty block yields just the
    // paragraph start.
    void writeBlock(const QTextBlock& block, QByteArray& out, bool inTable)
    {
        writeParagraphStart(block, out, inTable);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            out += "{\\plain\\f0";
            if (f.fontWeight() >= QFont::DemiBold)
                out += "\\b";
            if (f.fontItalic())
                out += "\\i";
            if (f.fontUnderline())
                out += "\\ul";
            const double size = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultSize;
            out += "\\fs" + QByteArray::number(halfPoints(size));
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                out += "\\cf" + QByteArray::number(colourIndex(f.foreground().color()));
            out += ' ';
            writeText(fragment.text(), out);
            out += '}';
        }
    }

    void writeTable(QTextTable* table, QByteArray& out)
    {
        const int columns = table->columns();
        if (columns <= 0)
            return;
        // Column widths in proportion to what the page asked for; equal where it asked nothing.
        const QList<QTextLength> constraints = table->format().columnWidthConstraints();
        QList<double> weights;
        double total = 0.0;
        for (int c = 0; c < columns; ++c) {
            double w = 0.0;
            if (c < constraints.size() && constraints[c].type() != QTextLength::VariableLength)
                w = constraints[c].rawValue();
            weights << (w > 0 ? w : -1.0);
        }
        double known = 0.0;
        int unknown = 0;
        for (double w : weights) {
            if (w > 0)
                known += w;
            else
                ++unknown;
        }
        // A column without a width gets the average of the known ones, or 1 when none is known.
        // With weights 20, none and 40 the fill is 60 / 2 = 30 and the total 90.
        const double fill = unknown ? (known > 0 ? known / (columns - unknown) : 1.0) : 0.0;
        for (double& w : weights) {
            if (w <= 0)
                w = fill;
            total += w;
        }
        QByteArray cellx;
        double edge = 0.0;
        for (double w : weights) {
            edge += w;
            // \cellx takes the cell's right edge, not its width, hence the running sum. Weights
            // 20, 30 and 40 give 2142, 5354 and 9638; rounding the sum and not each width keeps
            // the last edge on the full text width.
            cellx += "\\cellx" + QByteArray::number(int(std::lround(edge / total * kTextWidthTwips)));
        }
        const bool border = table->format().border() > 0;
        QByteArray cellDefs;
        if (border) {
            // Border words must come before the \cellx they belong to. Splitting
            // "\cellx4819\cellx9638" at the backslash gives an empty part, then "cellx4819" and
            // "cellx9638"; the lost backslash is put back at the end of the border words.
            const QList<QByteArray> parts = cellx.split('\\');
            for (const QByteArray& p : parts) {
                if (p.isEmpty())
                    continue;
                cellDefs += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\" + p;
            }
        } else {
            cellDefs = cellx;
        }

        for (int r = 0; r < table->rows(); ++r) {
            out += "\\trowd\\trgaph60" + cellDefs + "\n";
            for (int c = 0; c < columns; ++c) {
                // cellAt returns the same cell for the grid positions a span covers, so comparing
                // with its own row and column finds the top-left one. Covered positions still get
                // an empty \cell, as a row needs as many \cell as \cellx.
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell spanning several columns is written once, the others stay empty.
                if (cell.isValid() && cell.row() == r && cell.column() == c) {
                    bool first = true;
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (QTextFrame* child = it.currentFrame()) {
                            // A table inside a cell: its text only, row by row.
                            if (!first)
                                out += "\\par ";
                            writeFlattened(child, out);
                        } else if (it.currentBlock().isValid()) {
                            // \par goes between blocks only; \cell closes the last paragraph, and
                            // a \par before it would add an empty line.
                            if (!first)
                                out += "\\par ";
                            writeBlock(it.currentBlock(), out, true);
                        }
                        first = false;
                    }
                    if (first)
                        out += "\\pard\\intbl ";
                } else {
                    out += "\\pard\\intbl ";
                }
                out += "\\cell\n";
            }
            out += "\\row\n";
        }
        out += "\\pard\n";
    }

    void writeFlattened(QTextFrame* frame, QByteArray& out)
    {
        bool first = true;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (!first)
                out += "\\line ";
            if (QTextFrame* child = it.currentFrame())
                writeFlattened(child, out);
            else if (it.currentBlock().isValid())
                writeText(it.currentBlock().text(), out);
            first = false;
        }
    }

    static void writeText(const QString& text, QByteArray& out)
    {
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            switch (c) {
            case u'\\': out += "\\\\"; break;
            case u'{': out += "\\{"; break;
            case u'}': out += "\\}"; break;
            case u'\t': out += "\\tab "; break;
            case 0x2028: // a line break inside the paragraph (<br>)
            case u'\n':
                out += "\\line ";
                break;
            case 0x2029:
                out += "\\par ";
                break;
            case 0x00A0: out += "\\~"; break;
            default:
                if (c >= 0x20 && c < 0x7F)
                    out += char(c);
                else if (c >= 0x80)
                    out += "\\u" + QByteArray::number(int(int16_t(c))) + "?";
                // other control characters are left out
                break;
            }
        }
    }

    const QTextDocument& m_doc;
    double m_defaultSize = kDefaultPointSize;
    QList<QColor> m_colours;
};

} // namespace

QByteArray rtfFromDocument(const QTextDocument& document)
{
    return RtfWriter(document).write();
}

} // namespace selvano

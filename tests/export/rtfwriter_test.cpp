// The RTF of a formatted text: the controls of the formats and tables, the
// escapes, and characters beyond ASCII.
#include "export/rtfwriter.h"

#include <gtest/gtest.h>

#include <QTextDocument>

using namespace selvano;

TEST(RtfWriter, FormatsTablesAndCharacters)
{
    QTextDocument doc;
    doc.setHtml(QStringLiteral(
        "<p align=\"center\">Gr<b>\u00FC</b>n <i>kursiv</i> <u>unter</u> "
        "<span style=\"font-size:20pt; color:#ff0000\">rot</span><br>neu</p>"
        "<table border=\"1\" width=\"400\"><tr><td width=\"100\">a</td><td width=\"300\">b{c}\\</td></tr>"
        "<tr><td>1.190,00</td><td></td></tr></table>"
        "<p>\u20AC \U0001F600</p>"));
    const QByteArray rtf = rtfFromDocument(doc);

    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.endsWith("}\n"));
    for (const char c : rtf)
        ASSERT_LT(uchar(c), 0x80) << "only ASCII in the file";
    // Braces balance.
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);

    const struct {
        const char* piece;
        const char* what;
    } expected[] = {
        {"\\qc ", "centred paragraph"},
        {"\\b\\fs", "bold"},
        {"\\u252?", "u with diaeresis"},
        {"\\i\\fs", "italic"},
        {"\\ul\\fs", "underline"},
        {"\\fs40\\cf1 rot", "size and colour"},
        {"\\red255\\green0\\blue0;", "colour table"},
        {"\\line neu", "line break"},
        {"\\trowd", "row definition"},
        {"\\cellx2410", "first column a quarter of the width"},
        {"\\cellx9638", "last column to the right edge"},
        {"\\clbrdrt\\brdrs", "cell borders"},
        {" a}\\cell", "first cell"},
        {"b\\{c\\}\\\\}\\cell", "escaped braces and backslash"},
        {"1.190,00}\\cell", "amount cell"},
        {"\\row", "row end"},
        {"\\u8364?", "euro sign"},
        {"\\u-10179?\\u-8704?", "a character beyond the BMP as its two UTF-16 units"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(rtf.contains(e.piece)) << e.what << "\n" << rtf.constData();
    EXPECT_EQ(rtf.count("\\row"), 2);
    EXPECT_EQ(rtf.count("\\cell\n"), 4);
}

// The CSV reader: every case is read with pieces of 1, 7, 2048 and 1 MiB bytes
// and must give the same rows each time.
#include "model/csvparser.h"

#include "support/testsupport.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace selvano;

namespace {

// With 1 byte, every CR LF, doubled quote and multi-byte character is split between two reads. 7
// puts the breaks at uneven places, 2048 meets the sample made to end exactly there, and 1 MiB
// takes each sample in one piece.
const int kBufferSizes[] = {1, 7, 2048, 1 << 20};

using Rows = std::vector<std::vector<std::string>>;

// Cells become UTF-8 strings that carry their length, so a NUL byte inside a cell survives the
// comparison.
Rows toRows(const CSVRows& rows)
{
    Rows out;
    for (const QStringList& row : rows) {
        std::vector<std::string> cells;
        for (const QString& cell : row)
            cells.push_back(cell.toStdString());
        out.push_back(cells);
    }
    return out;
}

// Without a name of its own, each sample overwrites the last one; a returned path is good only
// until the next call.
QString writeSample(const QByteArray& bytes, const char* name = "sample.csv")
{
    const QString path = QDir(testsupport::home()).filePath(QString::fromLatin1(name));
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

// Parses the file with each buffer size; the delimiter found comes back in *delimiter.
Rows parseAll(const QString& path, TextEncoding encoding = TextEncoding::Utf8, char* delimiter = nullptr)
{
    // The rows of the first buffer size become the measure for all the others.
    std::optional<Rows> first;
    for (int size : kBufferSizes) {
        SCOPED_TRACE(size);
        // A new parser for each size, because a delimiter once found would stay and hide a failed
        // detection.
        CSVParser parser;
        parser.setEncoding(encoding);
        parser.setBufferSize(size);
        EXPECT_TRUE(parser.openFile(path));
        const auto rows = parser.parseFile();
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        // The failure is already reported; the empty result only avoids reading rows that are not
        // there.
        if (!rows)
            return {};
        const Rows got = toRows(*rows);
        if (first)
            EXPECT_EQ(got, *first);
        else
            first = got;
        if (delimiter)
            *delimiter = parser.delimiter();
        // Row by row, the same rows and the same quoted cells.
        std::vector<std::vector<bool>> quoted;
        // The flags are copied now because the second parse below replaces them. The column runs
        // one past the last cell on purpose, so that the answer beyond a row's end is compared as
        // well.
        for (qsizetype r = 0; r < rows->size(); ++r) {
            quoted.emplace_back();
            for (qsizetype c = 0; c <= rows->at(r).size(); ++c)
                quoted.back().push_back(parser.wasQuoted(r, c));
        }
        CSVRows oneByOne;
        // Reads the same open file again, from its start. The callback may move the cells away,
        // and returning true asks for the next row.
        EXPECT_TRUE(parser.parseRows([&](QStringList& cells) {
            oneByOne.append(std::move(cells));
            return true;
        }));
        EXPECT_EQ(oneByOne, *rows);
        for (qsizetype r = 0; r < rows->size(); ++r)
            for (qsizetype c = 0; c <= rows->at(r).size(); ++c)
                EXPECT_EQ(parser.wasQuoted(r, c), quoted[size_t(r)][size_t(c)]) << r << " " << c;
    }
    return *first;
}

// One sample with the rows expected from it; the name appears in the message when a check fails.
struct Case {
    const char* name;
    QByteArray bytes;
    Rows rows;
};

QString k(const char* text)
{
    return QString::fromUtf8(text);
}

// Without a size the text ends at its first NUL byte, so a sample containing one must give its
// length.
QByteArray bytesOf(const char* text, qsizetype size = -1)
{
    return size < 0 ? QByteArray(text) : QByteArray(text, size);
}

} // namespace

TEST(CSVParser, ReadsTheTableOfCasesAlikeWithEveryBufferSize)
{
    // Longer than 2048 bytes, so at that buffer size the cell stretches over several reads.
    const QByteArray longCell(5000, 'L');
    // A last record without a line end that ends exactly at byte 2048.
    QByteArray full = "a;b\n";
    // The first line takes 4 bytes and "y;" takes 2, which leaves 2042 for the cell: 4 + 2 + 2042
    // = 2048.
    const QByteArray lastCell(2048 - full.size() - 2, 'z');
    full += "y;" + lastCell;
    ASSERT_EQ(full.size(), 2048);

    // Some rules the table fixes: blank lines give no row, but a lone delimiter gives two empty
    // cells; an unclosed quote drops its cell and keeps those before it; and if the first line has
    // no delimiter, later lines are not split either, so "two;three" stays one cell.
    const std::vector<Case> cases = {
        {"trailing delimiter", "a;b;\nc;d\n", {{"a", "b", ""}, {"c", "d"}}},
        {"a delimiter alone", ";\n", {{"", ""}}},
        {"two delimiters in a row", "a;;b\n;;\n", {{"a", "", "b"}, {"", "", ""}}},
        {"empty quotes at the start", "\"\";b\n", {{"", "b"}}},
        {"empty quotes in the middle", "a;\"\";b\n", {{"a", "", "b"}}},
        {"empty quotes at the end", "a;\"\"\n", {{"a", ""}}},
        {"a quoted delimiter", "1,\"Smith, John\",3\n", {{"1", "Smith, John", "3"}}},
        {"a quoted line end", "\"one\ntwo\";x\r\n\"three\r\nfour\";y", {{"one\ntwo", "x"}, {"three\r\nfour", "y"}}},
        {"tripled quotes", "\"\"\"x\"\"\";\"say \"\"hi\"\"\"\n", {{"\"x\"", "say \"hi\""}}},
        {"CR line ends", "a;b\rc;d\r", {{"a", "b"}, {"c", "d"}}},
        {"LF line ends", "a;b\nc;d\n", {{"a", "b"}, {"c", "d"}}},
        {"CR LF line ends", "a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"blank lines", "\n\r\n\na;b\n\n\r\n\r\rc;d\n\n", {{"a", "b"}, {"c", "d"}}},
        {"a first record of 5000 bytes", longCell + ";x\nshort;y\n",
         {{longCell.toStdString(), "x"}, {"short", "y"}}},
        {"a last record ending at byte 2048", full, {{"a", "b"}, {"y", lastCell.toStdString()}}},
        {"an unclosed quote at the end", "a;b\nc;\"open\nstill open", {{"a", "b"}, {"c"}}},
        {"no line end after the last record", "a;b\nc;d", {{"a", "b"}, {"c", "d"}}},
        {"a NUL byte inside a cell", bytesOf("a\0b;c\nd;e\n", 10), {{std::string("a\0b", 3), "c"}, {"d", "e"}}},
        {"no delimiter on the first line", "one\ntwo;three\n", {{"one"}, {"two;three"}}},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF\"1000\";\"B\xC3\xBCro\"\n", {{"1000", "B\xC3\xBCro"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseAll(writeSample(c.bytes)), c.rows);
    }
}

TEST(CSVParser, FindsTheDelimiterOutsideQuotesOnTheFirstLine)
{
    struct Detect {
        const char* bytes;
        char delimiter;
    };
    // The first delimiter outside quotes wins, so "a,b;c" gives the comma. Blank lines at the
    // start are passed over, and a line end inside quotes does not end the first line. In the last
    // sample the semicolon comes only on the second line, so nothing is found and the result is 0.
    const Detect cases[] = {
        {"\"a,b\";c\n", ';'}, {"a,b;c\n", ','}, {"a\tb;c\n", '\t'}, {"\n\nx;y\n", ';'},
        {"\"x\ny,z\";w\n", ';'}, {"abc\n;\n", 0},
    };
    for (const Detect& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString path = writeSample(c.bytes);
        // Neither a delimiter nor 0, so a value that was never filled in cannot pass for "none
        // found".
        char found = -1;
        parseAll(path, TextEncoding::Utf8, &found);
        EXPECT_EQ(found, c.delimiter);
        for (int size : kBufferSizes) {
            CSVParser parser;
            parser.setBufferSize(size);
            ASSERT_TRUE(parser.openFile(path));
            // Asked directly, before any parse, the detection must give the same answer as it does
            // within parseFile().
            EXPECT_EQ(parser.autodetectDelimiter(), c.delimiter);
        }
    }
    EXPECT_EQ(parseAll(writeSample("\"a,b\";c\n")), (Rows{{"a,b", "c"}}));
}

TEST(CSVParser, ASetDelimiterIsKeptAndAFoundOneStaysForTheNextParse)
{
    const QString path = writeSample("a,b;c\nd,e;f\n");
    CSVParser parser;
    // A delimiter set beforehand switches the detection off; otherwise the comma, which comes
    // first in the line, would be taken.
    parser.setDelimiter(';');
    ASSERT_TRUE(parser.openFile(path));
    EXPECT_EQ(toRows(*parser.parseFile()), (Rows{{"a,b", "c"}, {"d,e", "f"}}));

    CSVParser detecting;
    ASSERT_TRUE(detecting.openFile(path));
    // With the comma found, the semicolons are ordinary text within the cells.
    EXPECT_EQ(toRows(*detecting.parseFile()), (Rows{{"a", "b;c"}, {"d", "e;f"}}));
    EXPECT_EQ(detecting.delimiter(), ',');
    // Parsing again starts from the file's start and gives the same rows.
    EXPECT_EQ(toRows(*detecting.parseFile()), (Rows{{"a", "b;c"}, {"d", "e;f"}}));
}

TEST(CSVParser, TellsWhichCellsWereQuoted)
{
    CSVParser parser;
    // Six lines but four rows: the blank line gives none, and neither does the last, whose only
    // cell is never closed. The row numbers of wasQuoted() count the rows returned, not the lines
    // of the file.
    ASSERT_TRUE(parser.openFile(writeSample("\"1\";2;\"\"\n\n;\"a;b\"\nx\n\"y\";\n\"open")));
    const auto rows = parser.parseFile();
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 4);
    // An empty cell written as two quotes counts as quoted, while one that is empty because
    // nothing stands there does not.
    const std::vector<std::vector<bool>> quoted = {{true, false, true}, {false, true}, {false}, {true, false}};
    for (size_t r = 0; r < quoted.size(); ++r) {
        for (size_t c = 0; c < quoted[r].size(); ++c)
            EXPECT_EQ(parser.wasQuoted(qsizetype(r), qsizetype(c)), quoted[r][c]) << r << " " << c;
        EXPECT_FALSE(parser.wasQuoted(qsizetype(r), qsizetype(quoted[r].size()))); // past the row's last cell
    }
    // Rows outside the result, negative ones included, answer false.
    EXPECT_FALSE(parser.wasQuoted(5, 0));
    EXPECT_FALSE(parser.wasQuoted(-1, 0));
}

TEST(CSVParser, ReadsRowByRowAndStopsWhereAsked)
{
    CSVParser parser;
    ASSERT_TRUE(parser.openFile(writeSample("a;\"b\"\nc;d\n\"e\";\xFC\nf;g\n")));
    // Buffer size and encoding may also be set after the file is opened, as long as it is before
    // the parse.
    parser.setBufferSize(3);
    parser.setEncoding(TextEncoding::Utf8);
    CSVRows seen;
    // The lossy mark is already up to date when a row is handed over, so the callback can stop at
    // the very row that caused it.
    const auto untilLossy = [&](QStringList& cells) {
        seen.append(cells);
        return !parser.lastParseLossy();
    };
    // Being stopped by the callback is not an error, so the result is still true.
    EXPECT_TRUE(parser.parseRows(untilLossy));
    // The row with the byte that is no UTF-8 is the last one read.
    EXPECT_EQ(seen, (CSVRows{{k("a"), k("b")}, {k("c"), k("d")}, {k("e"), QString(QChar(0xFFFD))}}));
    EXPECT_TRUE(parser.lastParseLossy());
    EXPECT_TRUE(parser.wasQuoted(2, 0));
    // The fourth row was never read and so has no flags.
    EXPECT_FALSE(parser.wasQuoted(3, 0));
    // Read again from the start, to the end.
    parser.setEncoding(TextEncoding::WindowsCp1252);
    seen.clear();
    EXPECT_TRUE(parser.parseRows(untilLossy));
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[2][1], QStringLiteral("ü"));
    // The mark belongs to the latest parse; the one left by the first reading is gone.
    EXPECT_FALSE(parser.lastParseLossy());
}

TEST(CSVParser, AnEmptyFileGivesNoRowsAndAMissingOrClosedFileAnError)
{
    EXPECT_TRUE(parseAll(writeSample("")).empty());
    EXPECT_TRUE(parseAll(writeSample("\n\r\n\r")).empty());

    CSVParser parser;
    EXPECT_FALSE(parser.openFile(QDir(testsupport::home()).filePath(QStringLiteral("missing.csv"))));
    EXPECT_FALSE(parser.error().isEmpty());
    // Parsing after a failed open must return an error with a text, not an empty list that looks
    // like an empty file.
    const auto rows = parser.parseFile();
    EXPECT_FALSE(rows.ok());
    EXPECT_FALSE(rows.error().isEmpty());

    // A folder opens but cannot be read: an error, not a row.
    CSVParser folder;
    ASSERT_TRUE(folder.openFile(testsupport::home()));
    EXPECT_FALSE(folder.parseFile().ok());
}

TEST(CSVParser, DecodesCellsInTheChosenEncoding)
{
    // The byte 80 is the euro sign in Windows-1252, but cannot begin a character in UTF-8.
    const QString path = writeSample("\x80;B\xFCro\n");
    CSVParser parser;
    parser.setEncoding(TextEncoding::WindowsCp1252);
    ASSERT_TRUE(parser.openFile(path));
    EXPECT_EQ(*parser.parseFile(), (CSVRows{{QStringLiteral("€"), QStringLiteral("Büro")}}));
    EXPECT_FALSE(parser.lastParseLossy());
    // Not valid UTF-8: the reader says so.
    parser.setEncoding(TextEncoding::Utf8);
    // Undecodable bytes do not make the parse fail; the caller has to ask lastParseLossy() to
    // learn of them.
    ASSERT_TRUE(parser.parseFile().ok());
    EXPECT_TRUE(parser.lastParseLossy());
}

TEST(CSVParser, ReadsWhatPythonsCsvModuleWrote)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("python.csv"));
    // Python's writer ends its records with CR LF by default, and the empty newline argument keeps
    // those and the line breaks inside cells unchanged. The rows hold quotes, delimiters, both
    // kinds of line break and empty cells, every one of them quoted.
    const QByteArray script =
        "import csv, sys\n"
        "rows = [['1000', 'Kasse', '19 %'], ['say \"hi\"', 'a;b', 'line one\\nline two'],\n"
        "        ['', 'B\\u00fcro \\u20ac', '\"'], ['x;\"y\"', 'crlf\\r\\nend', '']]\n"
        "with open(sys.argv[1], 'w', encoding='cp1252', newline='') as f:\n"
        "    csv.writer(f, delimiter=';', quoting=csv.QUOTE_ALL).writerows(rows)\n";
    ASSERT_EQ(testsupport::runProgram(python, {QStringLiteral("-c"), QString::fromUtf8(script), path}), 0);
    const Rows expected = {
        {"1000", "Kasse", "19 %"},
        {"say \"hi\"", "a;b", "line one\nline two"},
        {"", "B\xC3\xBCro \xE2\x82\xAC", "\""},
        {"x;\"y\"", "crlf\r\nend", ""},
    };
    // The parser is not told the delimiter, so it has to find the semicolon itself.
    char delimiter = 0;
    EXPECT_EQ(parseAll(path, TextEncoding::WindowsCp1252, &delimiter), expected);
    EXPECT_EQ(delimiter, ';');
}

TEST(CSVStrings, StripOneQuoteAtEachEndAndIllegalCharacters)
{
    // At most one quote goes from each end, and those inside stay. A lone quote is both first and
    // last character and is removed once, leaving nothing; of three quotes the middle one remains.
    const std::pair<const char*, const char*> stripped[] = {
        {"\"", ""}, {"\"1200\"", "1200"}, {"ab\"c", "ab\"c"}, {"\"\"\"", "\""}, {"", ""}, {"x\"", "x"},
    };
    for (const auto& [in, out] : stripped)
        EXPECT_EQ(strippedCSVString(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // Here blanks, the percent sign and quotes all go, so that a tax rate is left as its bare
    // number.
    EXPECT_EQ(strippedIllegalString(QStringLiteral(" 19 %")), QStringLiteral("19"));
    EXPECT_EQ(strippedIllegalString(QStringLiteral("\"7 %\"")), QStringLiteral("7"));
}

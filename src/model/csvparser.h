#pragma once
// The CSV reader of the chart-of-accounts import and the entry import: reads a
// delimited text file into rows of cell texts.
//
// The file is read through its descriptor in pieces of bufferSize() bytes and
// never held whole; a record of any length is read whole, and the rows do not
// depend on the piece size. The rules:
//  - The delimiter is set (setDelimiter) or found on the first line that is not
//    blank: the first comma, semicolon or tab outside double quotes. None found:
//    every line is a row of one cell.
//  - A count of double quotes runs over the whole file; while it is odd the
//    position is inside quotes, where delimiters and line ends belong to the
//    cell. Two quotes in a row leave the count as it is.
//  - CR, LF and CR LF end a record alike; blank lines give no row. A record
//    ending in a delimiter ends in an empty cell.
//  - A cell enclosed in quotes loses them, every "" in it becomes ", and its
//    bytes are decoded in encoding(). A record the file ends inside quotes
//    comes back with the cells before the unclosed one.
//  - With UTF-8 a byte-order mark at the file's start is dropped.
// A file that cannot be opened or read is an error for the caller to show.
#include "platform/result.h"
#include "platform/textcodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace selvano {

using CSVRows = QList<QStringList>;

class CSVParser {
public:
    CSVParser() = default;
    ~CSVParser();
    CSVParser(const CSVParser&) = delete;
    CSVParser& operator=(const CSVParser&) = delete;

    // Opens the file read-only (closing one opened before); false with error() when it cannot be opened.
    bool openFile(const QString& path);
    void closeFile();
    bool isOpen() const { return m_fd >= 0; }
    // Why the last open or parse failed, for the user.
    const QString& error() const { return m_error; }

    // Reads the whole file from its start. A delimiter found stays set for later parses.
    Result<CSVRows> parseFile();
    // The same, handing each row to `take` as it is read instead of keeping the rows: `take`
    // may move the cells away, and returns false to stop the reading there (a success; the
    // rows read so far count for wasQuoted and lastParseLossy).
    Status parseRows(const std::function<bool(QStringList& cells)>& take);
    // Whether cell `cell` of row `row` of the last parse was enclosed in quotes in the file.
    bool wasQuoted(qsizetype row, qsizetype cell) const;
    // Whether some cell of the last parse was not valid in the encoding (see textcodec.h).
    bool lastParseLossy() const { return m_lossy; }

    // The delimiter in use: set, found by a parse, or 0.
    char delimiter() const { return m_delimiter; }
    // A fixed delimiter; a parse then looks for none. 0 lets the next parse look again;
    // a quote or a line end is no delimiter and counts as 0.
    void setDelimiter(char delimiter);
    int bufferSize() const { return m_bufferSize; }
    // The number of bytes asked for in one read; at least 1.
    void setBufferSize(int size) { m_bufferSize = size < 1 ? 1 : size; }
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // Finds the delimiter on the file's first line that is not blank, sets and returns
    // it; 0 when that line holds none (or nothing could be read), and the delimiter stays as it was.
    char autodetectDelimiter();

    // The delimiter the rules above find in the bytes (0 for none).
    static char detectDelimiter(const QByteArray& bytes);
    // One cell of raw bytes as the rules above make it.
    static QString makeCell(const char* begin, qsizetype size, TextEncoding encoding, bool* lossy = nullptr);

private:
    Result<QByteArray> firstLine();

    int m_fd = -1;
    int m_bufferSize = 2048;
    char m_delimiter = 0;
    TextEncoding m_encoding = TextEncoding::IsoLatin1;
    QString m_path;
    QString m_error;
    bool m_lossy = false;
    // Which cells were quoted: one flag per cell of the last parse, the rows' cells one after
    // another; m_rowStart holds where each row's flags begin.
    std::vector<bool> m_quoted;
    std::vector<qsizetype> m_rowStart;
};

// The text without a double quote at its first position and then, of what is
// left, one at its last; other characters, quotes too, stay.
QString strippedCSVString(const QString& text);
// strippedCSVString, and then every space and percent sign removed.
QString strippedIllegalString(const QString& text);

} // namespace selvano

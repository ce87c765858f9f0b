/*
 * Splits a delimited file into rows of decoded cells in one pass over its bytes, carrying quote
 * state and the unfinished cell from one read buffer to the next. parseRows does the work and
 * hands each finished row to a callback; parseFile is that with a callback that collects the rows.
 * If no delimiter is set, the first non-blank line is scanned for one, and the descriptor is then
 * moved back before parsing. Beside the rows it records one quoted flag per cell, which wasQuoted
 * looks up until the next parse clears them.
 */
#include "model/csvparser.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace selvano {

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Reads errno, so it must be called directly after the failing system call, before anything else
// can change it.
QString systemReason()
{
    return qt_error_string(errno);
}

// Reads up to `size` bytes, retrying after interruptions; -1 on an error.
ssize_t readSome(int fd, char* into, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";

} // namespace

CSVParser::~CSVParser()
{
    closeFile();
}

bool CSVParser::openFile(const QString& path)
{
    // The delimiter is not reset here: one found in an earlier file also applies to this one
    // unless setDelimiter(0) is called.
    closeFile();
    m_error.clear();
    m_path = path;
    const QByteArray native = QFile::encodeName(path);
    do {
        m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_error = systemReason();
        return false;
    }
    return true;
}

void CSVParser::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // With -1 a second call does nothing, so openFile and the destructor can call this whatever
    // the state.
    m_fd = -1;
}

void CSVParser::setDelimiter(char delimiter)
{
    m_delimiter = (delimiter == '"' || isLineEnd(delimiter)) ? 0 : delimiter;
}

bool CSVParser::wasQuoted(qsizetype row, qsizetype cell) const
{
    if (row < 0 || size_t(row) >= m_rowStart.size() || cell < 0)
        return false;
    // Flags of all rows lie end to end. With row starts 0 and 3 and five flags, row 1 cell 1 is
    // flag 4; row 0 cell 3 would be flag 3, but that row ends at 3, so the answer is false.
    const size_t at = size_t(m_rowStart[size_t(row)] + cell);
    const size_t end = size_t(row) + 1 < m_rowStart.size() ? size_t(m_rowStart[size_t(row) + 1]) : m_quoted.size();
    return at < end && m_quoted[at];
}

char CSVParser::detectDelimiter(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && isLineEnd(bytes[i]))
        ++i;
    bool inQuotes = false;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A doubled quote flips the state twice and so changes nothing. In "a;b",c the semicolon
        // is passed over and the comma is returned.
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && isLineEnd(c))
            break;
        else if (!inQuotes && (c == ',' || c == ';' || c == '\t'))
            return c;
    }
    return 0;
}

QString CSVParser::makeCell(const char* begin, qsizetype size, TextEncoding encoding, bool* lossy)
{
    // A lone quote character has size 1 and stays as it is. The bytes "a ""b""" lose the outer
    // pair here and become a "b" once the doubled quotes are reduced below.
    if (size >= 2 && begin[0] == '"' && begin[size - 1] == '"') {
        ++begin;
        size -= 2;
    }
    if (lossy)
        *lossy = false;
    if (size == 0)
        return QString();
    // fromRawData does not copy, so the caller's buffer has to stay unchanged until the text is
    // decoded.
    QString text = decodeText(QByteArray::fromRawData(begin, size), encoding, lossy);
    if (text.contains(QLatin1String("\"\"")))
        text.replace(QLatin1String("\"\""), QLatin1String("\""));
    return text;
}

Result<QByteArray> CSVParser::firstLine()
{
    // The bytes up to the end of the first line that is not blank, read in pieces:
    // a line end inside quotes does not end it.
    if (::lseek(m_fd, 0, SEEK_SET) < 0)
        return Result<QByteArray>::failure(systemReason());
    QByteArray line;
    std::vector<char> buffer(static_cast<size_t>(m_bufferSize));
    bool inQuotes = false;
    bool started = false;
    for (;;) {
        const ssize_t n = readSome(m_fd, buffer.data(), buffer.size());
        if (n < 0)
            return Result<QByteArray>::failure(systemReason());
        // The file may end without a line end; what was gathered is the line, empty for an empty
        // or blank file.
        if (n == 0)
            return line;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[size_t(i)];
            if (!started && isLineEnd(c))
                continue;
            started = true;
            if (c == '"')
                inQuotes = !inQuotes;
            else if (!inQuotes && isLineEnd(c))
                return line;
            line.append(c);
        }
    }
}

char CSVParser::autodetectDelimiter()
{
    if (m_fd < 0)
        return 0;
    const auto line = firstLine();
    if (!line)
        return 0;
    const char found = detectDelimiter(*line);
    if (found)
        m_delimiter = found;
    return found;
}

Result<CSVRows> CSVParser::parseFile()
{
    CSVRows rows;
    const Status read = parseRows([&rows](QStringList& cells) {
        rows.append(std::move(cells));
        return true;
    });
    // Rows collected before a read error are dropped with it.
    if (!read.ok)
        return Result<CSVRows>::failure(read.error);
    return rows;
}

Status CSVParser::parseRows(const std::function<bool(QStringList& cells)>& take)
{
    m_error.clear();
    m_quoted.clear();
    m_rowStart.clear();
    m_lossy = false;
    if (m_fd < 0) {
        m_error = QStringLiteral("No file is open.");
        return Status::failure(m_error);
    }
    if (m_delimiter == 0) {
        const auto line = firstLine();
        if (!line) {
            m_error = line.error();
            return Status::failure(m_error);
        }
        m_delimiter = detectDelimiter(*line);
    }

    // A byte-order mark is no part of the first cell.
    off_t start = 0;
    if (m_encoding == TextEncoding::Utf8) {
        char head[3];
        ssize_t got = 0;
        do {
            // pread leaves the file offset alone; the lseek below sets it, which is also needed
            // because firstLine has moved it.
            got = ::pread(m_fd, head, 3, 0);
        } while (got < 0 && errno == EINTR);
        if (got == 3 && memcmp(head, kUtf8Bom, 3) == 0)
            start = 3;
    }
    if (::lseek(m_fd, start, SEEK_SET) < 0) {
        m_error = systemReason();
        return Status::failure(m_error);
    }

    QStringList cells;
    cells.reserve(8);
    QByteArray carry;        // the bytes of the current cell read in earlier pieces
    bool inRecord = false;
    bool quoteOdd = false;    // the parity of the quote count over the file
    bool pendingQuote = false; // a quote whose follower is not read yet
    const char delim = m_delimiter;
    const TextEncoding encoding = m_encoding;
    std::vector<char> buffer(static_cast<size_t>(m_bufferSize));

    // Adds one cell and exactly one flag, which keeps m_quoted in step with the cells. The quote
    // test must match the one in makeCell.
    const auto appendCell = [&](const char* begin, qsizetype size) {
        const char* bytes = begin;
        if (!carry.isEmpty()) {
            carry.append(begin, size);
            bytes = carry.constData();
            size = carry.size();
        }
        bool lossy = false;
        cells.append(makeCell(bytes, size, encoding, &lossy));
        m_quoted.push_back(size >= 2 && bytes[0] == '"' && bytes[size - 1] == '"');
        m_lossy = m_lossy || lossy;
        carry.clear();
    };
    bool more = true; // until `take` says stop
    // The record stops (at a line end outside quotes, or at the end of the file).
    const auto finishRecord = [&](const char* cellBegin, qsizetype size) {
        if (carry.size() + size == 0) {
            // The record ended in a delimiter: an empty last cell.
            cells.append(QString());
            m_quoted.push_back(false);
        } else if (!quoteOdd) {
            appendCell(cellBegin, size);
        }
        // Inside quotes at the end of the file the unclosed cell is left out.
        carry.clear();
        const qsizetype count = cells.size();
        // No cells are left when the file ends inside the quotes of a record's first cell. Its row
        // start is taken back, so row numbers match the rows handed to `take`.
        if (count > 0)
            more = take(cells);
        else
            m_rowStart.pop_back();
        // `take` may have moved the list away or left it filled; a new one covers both.
        cells = QStringList();
        cells.reserve(std::max<qsizetype>(count, 8)); // rows mostly have as many cells as the one before
        inRecord = false;
    };

    for (;;) {
        const ssize_t n = readSome(m_fd, buffer.data(), buffer.size());
        if (n < 0) {
            m_error = systemReason();
            m_quoted.clear();
            m_rowStart.clear();
            return Status::failure(m_error);
        }
        const char* data = buffer.data();
        if (n == 0) {
            // A quote as the file's last byte has no follower to settle it. Without this, a final
            // "a" would still count as open and its cell would be left out.
            if (pendingQuote) {
                pendingQuote = false;
                quoteOdd = !quoteOdd;
            }
            if (inRecord)
                finishRecord(data, 0);
            break;
        }
        // Earlier bytes of the cell are in carry, so its part in this piece starts at 0. With
        // 4-byte pieces, ab,cdef is read as "ab,c" and "def": c is carried and joined to def.
        qsizetype cellStart = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = data[i];
            // Settles the quote before this character, possibly from the previous piece, before
            // the character itself is judged, so a delimiter after a closing quote is seen as
            // outside.
            if (pendingQuote) {
                pendingQuote = false;
                if (c == '"')
                    continue; // two quotes in a row: the count stays
                quoteOdd = !quoteOdd;
            }
            if (!inRecord) {
                if (isLineEnd(c))
                    continue;
                inRecord = true;
                cellStart = i;
                m_rowStart.push_back(qsizetype(m_quoted.size()));
            }
            if (c == '"') {
                pendingQuote = true;
            } else if (!quoteOdd) {
                // Without the zero test, a NUL byte in the data would split cells when no
                // delimiter was found.
                if (c == delim && delim != 0) {
                    appendCell(data + cellStart, i - cellStart);
                    cellStart = i + 1;
                } else if (isLineEnd(c)) {
                    finishRecord(data + cellStart, i - cellStart);
                    if (!more)
                        return Status::success();
                }
            }
        }
        // The piece ends inside a record: keep what the current cell has so far.
        if (inRecord)
            carry.append(data + cellStart, n - cellStart);
    }
    return Status::success();
}

QString strippedCSVString(const QString& text)
{
    QString out = text;
    // A text that is just one quote is emptied here, and the test for a last quote then finds
    // nothing.
    if (out.startsWith(QLatin1Char('"')))
        out.remove(0, 1);
    if (out.endsWith(QLatin1Char('"')))
        out.chop(1);
    return out;
}

QString strippedIllegalString(const QString& text)
{
    // The quotes go first, while they are still at the ends: "19 %" in quotes becomes 19.
    QString out = strippedCSVString(text);
    out.remove(QLatin1Char(' '));
    out.remove(QLatin1Char('%'));
    return out;
}

} // namespace selvano

// The CSV reader: the same file in pieces of several sizes gives the same rows.
#include "fuzzing.h"

#include "model/csvparser.h"

using namespace selvano;

namespace {

// What a caller can see of one parse, gathered so that two parses can be compared field by field.
// A file that cannot be opened leaves the defaults, with ok false and no rows.
struct Parse {
    bool ok = false;
    CSVRows rows;
    QList<QList<bool>> quoted;
    char delimiter = 0;
    bool lossy = false;
};

Parse parse(const QString& path, TextEncoding encoding, int bufferSize, char delimiter)
{
    Parse out;
    CSVParser parser;
    parser.setEncoding(encoding);
    parser.setBufferSize(bufferSize);
    parser.setDelimiter(delimiter);
    if (!parser.openFile(path))
        return out;
    const Result<CSVRows> rows = parser.parseFile();
    out.ok = rows.ok();
    if (rows)
        out.rows = *rows;
    // The quoted flags, the delimiter and the lossy mark are asked of the parser, not of the rows,
    // so they are copied before the second parse below can replace them.
    for (qsizetype r = 0; r < out.rows.size(); ++r) {
        QList<bool> q;
        for (qsizetype c = 0; c < out.rows[r].size(); ++c)
            q.append(parser.wasQuoted(r, c));
        out.quoted.append(q);
    }
    out.delimiter = parser.delimiter();
    out.lossy = parser.lastParseLossy();
    // A second parse of the same open file gives the same rows.
    const Result<CSVRows> again = parser.parseFile();
    // Failing both times also passes; what may not happen is that one parse succeeds and the other
    // fails.
    fuzz::check(again.ok() == out.ok && (!again || *again == out.rows), "a second parse gives the same rows");
    (void)parser.autodetectDelimiter();
    parser.closeFile();
    return out;
}

} // namespace

SELVANO_FUZZ_TARGET(csvreader)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::scratchFile(bytes, "rows.csv");
    // A piece size from the input's own bytes, 1 to 4096, beside the usual 2048 and a tiny one.
    quint32 h = 2166136261u;
    // An FNV-1a hash over all the bytes: it depends on nothing else, so a saved input is replayed
    // with the same piece size.
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    // The remainder is 0 to 4095, so adding 1 rules out a size of zero. Single-byte pieces are
    // kept to inputs of up to 4096 bytes; longer ones use 977.
    const int pieces[] = {2048, int(h % 4096) + 1, size <= 4096 ? 1 : 977};
    // Two encodings by two delimiter settings by three sizes make 12 calls of parse(), each
    // reading the file twice.
    for (TextEncoding encoding : {TextEncoding::WindowsCp1252, TextEncoding::Utf8}) {
        for (char delimiter : {'\0', ';'}) {
            const Parse first = parse(path, encoding, pieces[0], delimiter);
            for (int i = 1; i < 3; ++i) {
                const Parse other = parse(path, encoding, pieces[i], delimiter);
                fuzz::check(other.ok == first.ok, "every piece size reads the file or none");
                fuzz::check(other.rows == first.rows, "the rows do not depend on the piece size");
                fuzz::check(other.quoted == first.quoted, "quoted cells do not depend on the piece size");
                fuzz::check(other.delimiter == first.delimiter, "the delimiter does not depend on the piece size");
                fuzz::check(other.lossy == first.lossy, "lossy cells do not depend on the piece size");
            }
        }
    }
    (void)CSVParser::detectDelimiter(bytes);
    (void)CSVParser::makeCell(bytes.constData(), bytes.size(), TextEncoding::WindowsCp1252);
    (void)strippedIllegalString(QString::fromUtf8(bytes));
    return 0;
}

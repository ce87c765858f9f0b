// The entry CSV import: every row of the file read and checked, the good ones made entries.
#include "fuzzing.h"

#include "import/csvrows.h"
#include "model/csvparser.h"
#include "model/record.h"

#include <cmath>

using namespace selvano;

// Every row that is not blank passes through the number and date parsers cell by cell, then
// through the row reader once per layout. A file that cannot be opened or parsed ends the run
// early.
SELVANO_FUZZ_TARGET(csvrows)
{
    const QString path = fuzz::scratchFile(fuzz::bytesOf(data, size), "entries.csv");
    CSVParser parser;
    parser.setEncoding(TextEncoding::WindowsCp1252);
    if (!parser.openFile(path))
        return 0;
    const Result<CSVRows> rows = parser.parseFile();
    // Closed before the result is looked at, so the failure path below closes the file too.
    parser.closeFile();
    if (!rows)
        return 0;
    const std::array<float, 3> rates{19.0f, 7.0f, 16.0f};
    for (const QStringList& cells : *rows) {
        if (isBlankCsvRow(cells))
            continue;
        for (const QString& cell : cells) {
            // Text that is no number gives no value and skips the check; an accepted NaN or
            // infinity fails it.
            if (const auto number = parseCsvNumber(cell))
                fuzz::check(std::isfinite(*number), "a number read from a cell is finite");
            (void)parseCsvDate(cell, QLatin1Char('.'));
            (void)parseCsvDate(cell, QLatin1Char('/'));
        }
        for (CsvLayout layout : {CsvLayout::NineColumns, CsvLayout::OlderEightColumns}) {
            const auto read = readCsvEntryRow(cells, layout, rates);
            // Any other outcome of the reader is passed over, so only an accepted row is checked
            // and made an entry.
            if (const CsvEntryRow* row = std::get_if<CsvEntryRow>(&read)) {
                fuzz::check(std::isfinite(row->amount) && std::isfinite(row->rate), "a checked row has finite amounts");
                fuzz::check(row->date.isValid(), "a checked row has a date");
                RecordPtr entry = Record::create(RecordType::Item);
                fillCsvEntry(*entry, *row, layout);
            }
        }
    }
    return 0;
}

// Build tool: turns a chart-of-accounts CSV of the source tree ("number";"title"
// per line, UTF-8) into the chart archive the program ships ({"accounts": [...]}).
// A row of fewer than two cells or bytes that are not UTF-8 stop the build.
#include "platform/numericlocale.h"
#include "model/archive.h"
#include "model/csvparser.h"
#include "platform/fileio.h"

#include <QCoreApplication>

#include <cstdio>

using namespace selvano;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    if (argc != 3) {
        std::fprintf(stderr, "usage: selvano-chartgen CHART.csv CHART.kmdb\n");
        return 2;
    }
    CSVParser parser;
    parser.setEncoding(TextEncoding::Utf8);
    if (!parser.openFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(parser.error()));
        return 1;
    }
    const auto rows = parser.parseFile();
    if (!rows) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(rows.error()));
        return 1;
    }
    if (parser.lastParseLossy()) {
        std::fprintf(stderr, "%s is not UTF-8\n", argv[1]);
        return 1;
    }
    RecordList accounts;
    for (const QStringList& cells : *rows) {
        if (cells.size() < 2) {
            std::fprintf(stderr, "%s: a row of fewer than two cells: %s\n", argv[1], qPrintable(cells.join(QLatin1Char(';'))));
            return 1;
        }
        auto account = Record::create(RecordType::Account);
        account->setValue(QStringLiteral("number"), Value::string(cells[0].trimmed()));
        account->setValue(QStringLiteral("title"), Value::string(cells[1].trimmed()));
        accounts.append(account);
    }
    const Status st = writeFileAtomically(QString::fromLocal8Bit(argv[2]), archiveRecordList(QStringLiteral("accounts"), accounts));
    if (!st) {
        std::fprintf(stderr, "%s\n", qPrintable(st.error));
        return 1;
    }
    return 0;
}

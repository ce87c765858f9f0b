// Build tool: turns a chart-of-accounts CSV of the source tree ("number";"title"
// per line, UTF-8) into the chart archive the program ships ({"accounts": [...]}).
#include "model/archive.h"
#include "platform/fileio.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace selvano;

namespace {
QString unquote(QString cell)
{
    cell = cell.trimmed();
    if (cell.startsWith(QLatin1Char('"')))
        cell.remove(0, 1);
    if (cell.endsWith(QLatin1Char('"')))
        cell.chop(1);
    return cell;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: selvano-chartgen CHART.csv CHART.kmdb\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    RecordList accounts;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char(';'));
        if (cells.size() < 2) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            return 1;
        }
        auto account = Record::create(RecordType::Account);
        account->setValue(QStringLiteral("number"), Value::string(unquote(cells[0])));
        account->setValue(QStringLiteral("title"), Value::string(unquote(cells[1])));
        accounts.append(account);
    }
    const Status st = writeFileAtomically(QString::fromLocal8Bit(argv[2]), archiveRecordList(QStringLiteral("accounts"), accounts));
    if (!st) {
        std::fprintf(stderr, "%s\n", qPrintable(st.error));
        return 1;
    }
    return 0;
}

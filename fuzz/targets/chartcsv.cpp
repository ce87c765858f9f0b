// The chart-of-accounts CSV: the file read as the import reads it, and the
// accounts it gives written as the export writes them and read back unchanged.
#include "fuzzing.h"

#include "model/chartsofaccounts.h"
#include "model/record.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(chartcsv)
{
    const auto read = ChartsOfAccounts::readChartCSV(fuzz::scratchFile(fuzz::bytesOf(data, size), "chart.csv"));
    if (!read || read->accounts.isEmpty())
        return 0;
    RecordList accounts;
    for (const auto& [number, title] : read->accounts) {
        RecordPtr account = Record::create(RecordType::Account);
        account->setValue(QStringLiteral("number"), Value::string(number));
        account->setValue(QStringLiteral("title"), Value::string(title));
        accounts.append(account);
    }
    const QByteArray written = ChartsOfAccounts::chartCSVText(accounts).toUtf8();
    const auto back = ChartsOfAccounts::readChartCSV(fuzz::scratchFile(written, "exported.csv"));
    fuzz::check(back.ok(), "an exported chart reads back");
    fuzz::check(back->accounts == read->accounts, "an exported chart reads back with the same accounts");
    return 0;
}

// The entry workbook of a year of 3,600 entries (12 tabs of 300), written to
// a file as the year export writes it. Goal: under 0.5 s.
#include "benchdata.h"
#include "export/entrylists.h"
#include "export/workbook.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace selvano;

namespace {

// Starts from the book of makeUserBook() and overwrites its varied texts and VAT rates, so that
// every row has a title, numbers, a category and a comment. The umlauts, quotation marks and
// commas give the writer text beyond plain ASCII.
RecordList yearOfEntries()
{
    const RecordPtr client = bench::makeUserBook(1, 12, 300).first();
    const RecordPtr first = client->records(QStringLiteral("theYears")).first();
    int n = 0;
    for (const RecordPtr& tab : first->records(QStringLiteral("thelists"))) {
        for (const RecordPtr& e : tab->records(QStringLiteral("items"))) {
            ++n;
            // The amount is the one value kept from the generated entry; it is taken as the gross
            // sum from which the net is derived below.
            const float gross = e->floatValue(QStringLiteral("finalAmount"));
            e->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Bürobedarf, Papier \"A4\" Nr. %1").arg(n)));
            e->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B-%1").arg(n)));
            e->setValue(QStringLiteral("number"), Value::string(QStringLiteral("R 2015 %1").arg(n)));
            e->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Büro, Küche")));
            e->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Bürobedarf")));
            e->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("4930")));
            // 97 different comments repeat through the year, while title, receipt and invoice
            // number differ in every entry.
            e->setValue(QStringLiteral("comment"), Value::string(QStringLiteral("Notiz %1").arg(n % 97)));
            e->setValue(QStringLiteral("taxBool"), Value::boolean(true));
            e->setValue(QStringLiteral("taxPerecent"), Value::float32(19.0f));
            e->setValue(QStringLiteral("finalAmountWith"), Value::float32(gross));
            // Net out of gross at 19 %: a gross of 119.00 gives 100.00.
            e->setValue(QStringLiteral("finalAmountWithout"), Value::float32(gross * 100.0f / 119.0f));
            // Every fiftieth entry is open, 72 of the 3,600, so the open items have rows to show.
            e->setValue(QStringLiteral("unpaidBool"), Value::boolean(n % 50 == 0));
        }
    }
    return yearEntries(*first);
}

} // namespace

static void BM_YearWorkbook(benchmark::State& state)
{
    // Built before the loop, so the time measured is that of writeWorkbook() alone.
    const RecordList entries = yearOfEntries();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Annual Report.xlsx"));
    WorkbookOptions options;
    options.showUnpaid = true;
    options.header = QStringList{"Date", "Receipt", "Description", "Invoice No.", "Category", "Account",
                                 "Account Title", "Rate", "Amount", "(net)", "Comment"};
    options.balance = QStringLiteral("Balance");
    options.withTaxes = QStringLiteral("incl. VAT");
    options.withoutTaxes = QStringLiteral("excl. VAT");
    options.openItems = QStringLiteral("Open Items");
    // A fixed locale keeps the result independent of the settings of the machine.
    const QLocale german(QLocale::German, QLocale::Germany);
    for (auto _ : state) {
        const Status s = writeWorkbook(entries, QStringLiteral("Jahr 2015"), path, options, german);
        if (!s.ok)
            state.SkipWithError(s.error.toUtf8().constData());
    }
    state.counters["entries"] = double(entries.size());
    // Read while `dir` still lives: its destructor removes the folder and the workbook with it.
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_YearWorkbook)->Unit(benchmark::kMillisecond);

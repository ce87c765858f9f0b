// The MoneyMoney import: 5,000 transactions from the file (binary property
// list) through the preview, with its table model attached as in the sheet,
// into the selected tab, whose entries table is attached as in the main
// window. Goal: under one second.
#include "import/importcontroller.h"
#include "import/moneymoneyimport.h"
#include "model/sharedcontrollers.h"
#include "model/tablemodel.h"
#include "platform/bplist.h"
#include "platform/settings.h"
#include "platform/testing/scriptedpanels.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/servicesfixture.h"

using namespace selvano;

namespace {

// Times an import from the file to the finished entries, with a preview table and an entries table
// attached to the lists that change. The sample file is written once; a round empties the tab and
// queues the file's path with the clock stopped, then reads the file, sets a date choice and an
// account for the whole preview and takes it over into the tab. The tab has to start empty,
// because success is judged by its holding exactly 5,000 entries.
constexpr int kTransactions = 5000;

// The first call writes the file and later calls return the same path. The folder is a static
// declared ahead of the path, so it exists when the file is written and stays until the program
// ends. An empty string means the file could not be opened.
const QString& sampleFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("Umsaetze.plist"));
        Array items;
        items.reserve(kTransactions);
        for (int i = 0; i < kTransactions; ++i) {
            Dict d;
            d.set(QStringLiteral("name"), Value::string(QStringLiteral("Gegenpartei %1 GmbH").arg(i % 97)));
            d.set(QStringLiteral("purpose"), Value::string(QStringLiteral("Rechnung Nr. %1 vom Monat %2").arg(i).arg(i % 12 + 1)));
            // Every third amount is positive: 3 gives 1193.0, while 1 gives -1.45 and 1000 gives
            // -0.45, so none is zero.
            d.set(QStringLiteral("amount"), Value::real(i % 3 ? -(i % 1000) - 0.45 : 1190.0 + i));
            // An hour apart, so 5,000 span about 208 days; the value date is 86,400 seconds, one
            // day, after the booking.
            d.set(QStringLiteral("bookingDate"), Value::date(Date{441763200.0 + 3600.0 * i}));
            d.set(QStringLiteral("valueDate"), Value::date(Date{441849600.0 + 3600.0 * i}));
            // Even numbers have no category key, so the import meets both cases.
            if (i % 2)
                d.set(QStringLiteral("category"), Value::string(QStringLiteral("Bürobedarf")));
            d.set(QStringLiteral("accountNumber"), Value::string(QStringLiteral("DE02100100100006820101")));
            items.append(Value::dict(d));
        }
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(writeBinaryPlist(Value::dict(Dict{{QStringLiteral("items"), Value::array(items)}})));
        return p;
    }();
    return path;
}

TableColumn column(const char* keyPath)
{
    TableColumn c;
    c.keyPath = QString::fromLatin1(keyPath);
    return c;
}

void BM_ImportMoneyMoney(benchmark::State& state)
{
    testsupport::TestServices ts;
    ScriptedPanels panels;
    ts.services.panels = &panels;
    ts.settings.setInteger(QStringLiteral("prefs1Rate"), 19);
    ts.settings.setInteger(QStringLiteral("prefs2Rate"), 7);
    ts.settings.setInteger(QStringLiteral("prefs3Rate"), 5);
    QObject owner;
    SharedControllers ctl = makeSharedControllers(&owner);
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    auto tab = Record::create(RecordType::Thelist);
    year->mutableRecords(QStringLiteral("thelists")) = {tab};
    client->mutableRecords(QStringLiteral("theYears")) = {year};
    for (int i = 0; i < 300; ++i) {
        auto a = Record::create(RecordType::Account);
        a->setValue(QStringLiteral("number"), Value::string(QString::number(1000 + i)));
        a->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Konto %1").arg(i)));
        client->mutableRecords(QStringLiteral("accounts")).append(a);
    }
    ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
    ctl.itemsController->setSortDescriptors({{QStringLiteral("properties.date"), true}});
    const QList<TableColumn> columns{column("properties.date"), column("properties.title"),
                                     column("properties.finalAmount"), column("properties.group"),
                                     column("properties.account")};
    ArrangedObjectsTableModel table(ctl.itemsController, columns);
    ImportController imports(ts.services, ctl);
    MoneyMoneyImport mm(imports);
    ArrangedObjectsTableModel preview(mm.moneyMoneyAccountController(), columns);
    // Fetched ahead of the loop to keep the writing of the file out of the first round.
    const QString& path = sampleFile();
    for (auto _ : state) {
        state.PauseTiming();
        tab->mutableRecords(QStringLiteral("items")).clear();
        ctl.itemsController->contentDidChange();
        panels.queuePath(path);
        state.ResumeTiming();
        mm.importMoneyMoneyFile();
        // The apply calls take no argument: the choice goes in through the settings and so must be
        // written first.
        ts.settings.setInteger(QStringLiteral("selectedMMImportDateTag"), 1);
        mm.applyMMDateAll();
        // The last of the 300 accounts made above.
        ts.settings.setString(QStringLiteral("selectedMMImportAccountValue"), QStringLiteral("Konto 299"));
        mm.applyMMAcountAll();
        if (!mm.doTheMoneyMoneyImport() || tab->records(QStringLiteral("items")).size() != kTransactions) {
            state.SkipWithError("the import did not add every transaction");
            break;
        }
    }
    state.counters["transactions"] = kTransactions;
}
BENCHMARK(BM_ImportMoneyMoney)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

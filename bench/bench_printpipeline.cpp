// The tab report with its entry list on its way to PDF: writing the page,
// reading it back and rendering it (produceTabReport), for a tab of 300 and
// one of 5,000 entries (goals: under 0.1 s and under 1 s); beside it its
// parts, the read-back through Qt's importer alone, and the tab overview of
// the printout sheet (goal for 5,000 entries: under 1 s).
#include "vat/periodfigures.h"
#include "vat/printpipeline.h"
#include "vat/taboverview.h"
#include "vat/tabreport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace selvano;

namespace {

// Times the way from a tab of made-up entries to a PDF, whole and in stages. A Fixture holds what
// a run needs: the tab, the settings, a page built from them and a temporary folder that the print
// environment writes to. Where a stage is timed alone, produceTabReport runs once ahead of the
// loop, because the HTML file it leaves in the folder is what gets read back. The tab overview
// builds its page inside the loop, so its time covers one step more than that of the tab report.
RecordPtr busyTab(int count)
{
    auto tab = Record::create(RecordType::Thelist);
    tab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Januar")));
    auto& items = tab->mutableRecords(QStringLiteral("items"));
    items.reserve(count);
    for (int e = 0; e < count; ++e) {
        auto item = Record::create(RecordType::Item);
        // From 1.0 to 997.75 in quarters, which a float holds exactly. Entry 5 has 5 + 0.25 + 1 =
        // 6.25 gross, about 5.25 net and 1.00 tax.
        const float gross = float(e % 997) + 0.25f * float(e % 4) + 1.0f;
        const float net = 100.0f * gross / 119.0f;
        // Entries 0, 3, 6 and so on are income, the others expenses; the sign goes on the amounts,
        // not on the tax.
        const bool expense = e % 3 != 0;
        const float sign = expense ? -1.0f : 1.0f;
        item->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Rechnung %1 Beratung und Material").arg(e)));
        item->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Büromaterial")));
        item->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Bürobedarf")));
        item->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("4930")));
        item->setValue(QStringLiteral("number"), Value::string(QString::number(1000 + e)));
        item->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B-%1").arg(e)));
        item->setValue(QStringLiteral("kind"), Value::int32(expense ? 1 : 2));
        item->setValue(QStringLiteral("taxBool"), Value::boolean(true));
        item->setValue(QStringLiteral("taxTag"), Value::int32(1));
        item->setValue(QStringLiteral("taxPerecent"), Value::float32(19.0f));
        // The tax stays positive for both kinds and is stored a second time under the key of its
        // direction: entry 5, an expense, has it in taxFee and taxFeeGet, with -6.25 in
        // expenseWith and finalAmount.
        item->setValue(QStringLiteral("taxFee"), Value::float32(gross - net));
        item->setValue(expense ? QStringLiteral("taxFeeGet") : QStringLiteral("taxFeePay"), Value::float32(gross - net));
        item->setValue(expense ? QStringLiteral("expenseWith") : QStringLiteral("incomeWith"), Value::float32(sign * gross));
        item->setValue(QStringLiteral("finalAmount"), Value::float32(sign * gross));
        item->setValue(QStringLiteral("finalAmountWithout"), Value::float32(sign * net));
        // Ten minutes apart: 300 entries span about two days, 5,000 about 35.
        item->setValue(QStringLiteral("date"), Value::date(Date{446904000.0 + 600.0 * e}));
        items.append(item);
    }
    return tab;
}

// The two callbacks in env hold the address of this object, so it must stay where it was built and
// outlive the calls that use env.
struct Fixture {
    QTemporaryDir folder;
    QHash<QString, Value> settings;
    PrintEnvironment env;
    TabReportPage page;
    RecordPtr tab;

    // The settings are complete before buildTabReport runs, since it is handed env.setting for its
    // lookups. The page is built here, outside the timed loops.
    explicit Fixture(int entries)
    {
        const std::pair<const char*, const char*> labels[] = {
            {"locPage", "Seite"}, {"locTab", "Tab"}, {"locOverview", "Übersicht"}, {"locDate", "Datum"},
            {"locDescription", "Beschreibung"}, {"locAmount", "Betrag"}, {"locNo", "Nr."}};
        for (const auto& [k, v] : labels)
            settings.insert(QString::fromUtf8(k), Value::string(QString::fromUtf8(v)));
        settings.insert(QStringLiteral("prefsCompany"), Value::string(QStringLiteral("Muster GmbH")));
        settings.insert(QStringLiteral("prefsExportPrintWithList"), Value::boolean(true));
        settings.insert(QStringLiteral("prefs1Rate"), Value::real(19));
        env.supportFolder = folder.path();
        // A key that is not in the table gives a default Value.
        env.setting = [this](const QString& k) { return settings.value(k); };
        env.setSetting = [this](const QString& k, const Value& v) { settings.insert(k, v); };

        tab = busyTab(entries);
        const RecordList& items = tab->records(QStringLiteral("items"));
        page = buildTabReport({tab, QStringLiteral("2015"), items, computePeriodFigures(items),
                               QStringLiteral("<b>Muster GmbH</b>"), QDate(2015, 3, 1), env.setting,
                               QLocale(QLocale::German, QLocale::Germany)});
    }
};

void BM_TabReportToPdf(benchmark::State& state)
{
    // The argument given to Arg, 300 or 5,000, is the number of entries.
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        if (!produceTabReport(f.page, f.env).ok)
            state.SkipWithError("the report could not be rendered");
    }
    // Read once the loop is over, from the file of the last round; a missing file counts as 0.
    state.counters["pdf_kB"] = double(QFileInfo(f.env.filePath(QString::fromLatin1(kTabPagePdfFile))).size()) / 1024.0;
}
BENCHMARK(BM_TabReportToPdf)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts of it: reading the page back as formatted text ...
void BM_ReadBack(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    // Run for the HTML file it leaves behind; its time is not counted.
    if (!produceTabReport(f.page, f.env).ok)
        state.SkipWithError("the report could not be rendered");
    const QString html = f.env.filePath(QString::fromLatin1(kTabPageHtmlFile));
    for (auto _ : state) {
        auto text = readBackReport(html);
        // Keeps the compiler from dropping a result that nothing reads. The text is freed within
        // the round, so that is timed too.
        benchmark::DoNotOptimize(text.get());
    }
}
BENCHMARK(BM_ReadBack)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ... and laying it out, paginating and writing the PDF.
void BM_RenderPdf(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    if (!produceTabReport(f.page, f.env).ok)
        state.SkipWithError("the report could not be rendered");
    // One text serves all rounds, so the loop times the rendering without the read-back.
    const auto text = readBackReport(f.env.filePath(QString::fromLatin1(kTabPageHtmlFile)));
    const QString pdf = f.env.filePath(QStringLiteral("render.pdf"));
    for (auto _ : state)
        renderToPdf(*text, pdf, tabPagePdfParameters(), f.env);
}
BENCHMARK(BM_RenderPdf)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The tab overview with its entry list, as the printout sheet makes it: the
// page built, written, read back and rendered to PDF (goal for 5,000 entries: under 1 s).
void BM_TabOverviewToPdf(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    const RecordList& items = f.tab->records(QStringLiteral("items"));
    const QString pdf = f.env.filePath(QString::fromLatin1(kTabPagePdfFile));
    for (auto _ : state) {
        const TabReportPage page = buildTabOverview({f.tab, QStringLiteral("2015"), items,
                                                     QStringLiteral("<b>Muster GmbH</b>"), QDate(2015, 3, 1),
                                                     f.env.setting, QLocale(QLocale::German, QLocale::Germany)});
        const auto text = writeTabOverview(page, f.env);
        // The text may be null, so it is tested before it is dereferenced for the rendering.
        if (!text || !renderToPdf(*text, pdf, tabPagePdfParameters(), f.env))
            state.SkipWithError("the overview could not be rendered");
    }
    state.counters["pdf_kB"] = double(QFileInfo(pdf).size()) / 1024.0;
}
BENCHMARK(BM_TabOverviewToPdf)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// For comparison: the whole page through Qt's HTML importer (readBackHtml).
void BM_ReadBackThroughQtImporter(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    if (!produceTabReport(f.page, f.env).ok)
        state.SkipWithError("the report could not be rendered");
    // The same file that BM_ReadBack reads, so the two times can be set side by side.
    const QString html = f.env.filePath(QString::fromLatin1(kTabPageHtmlFile));
    for (auto _ : state) {
        auto doc = readBackHtml(html);
        benchmark::DoNotOptimize(doc.get());
    }
}
BENCHMARK(BM_ReadBackThroughQtImporter)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

// The annual reports of a year of 12 tabs x 300 entries (3,600 entries): each
// report's page, and the page with its PDF as the output chain renders it.
// Goals: turnover page and PDF under 0.3 s; overview page under 0.1 s, with
// its PDF (about 100 pages) under 1 s; taxes page and PDF under 0.3 s;
// taxable income of 1,000 accounts: page under 0.1 s, with its PDF under 1 s.
#include "benchdata.h"
#include "reports/overviewreport.h"
#include "reports/reportframe.h"
#include "reports/taxableincomereport.h"
#include "reports/taxesreport.h"
#include "reports/turnoverreport.h"
#include "vat/printpipeline.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace selvano;

namespace {

// Times four annual reports, as a page alone and with the page's PDF. The books come from
// function-local statics that are built on first use, so benchYear or bookedYear is called before
// a loop to keep that work out of the first round. The report input is put together anew in a
// round, with setting handed over as the lookup. For a PDF the page goes to an HTML file, is read
// back as text and rendered; three reports share pageAndPdf for this, while the taxable-income
// report, with other input, has its own loop.
const RecordPtr& benchYear()
{
    // The pointer keeps the year alive after the client list it came from is gone.
    static const RecordPtr year = bench::makeUserBook(1, 12, 300).first()->records(QStringLiteral("theYears")).first();
    return year;
}

// One fixed table for the whole run; a key that is not in it gives a default Value.
Value setting(const QString& key)
{
    static const QHash<QString, Value> values = {
        {QStringLiteral("prefsCompany"), Value::string(QStringLiteral("Muster GmbH"))},
        {QStringLiteral("prefsTaxID"), Value::string(QStringLiteral("123/456/78901"))},
        {QStringLiteral("prefsCurrency"), Value::string(QStringLiteral("EUR"))},
        {QStringLiteral("prefsPrintCurrency"), Value::boolean(true)},
        {QStringLiteral("showUnpaidOption"), Value::boolean(true)},
        {QStringLiteral("locTurnovers"), Value::string(QStringLiteral("Turnover"))},
        {QStringLiteral("locPage"), Value::string(QStringLiteral("Page"))},
        {QStringLiteral("locOverview"), Value::string(QStringLiteral("Overview"))},
        {QStringLiteral("locTaxes"), Value::string(QStringLiteral("Taxes"))},
        {QStringLiteral("prefs1Rate"), Value::int32(19)},
        {QStringLiteral("prefs2Rate"), Value::int32(7)},
        {QStringLiteral("prefs3Rate"), Value::int32(5)},
    };
    return values.value(key);
}

AnnualReportInput input()
{
    const RecordPtr& year = benchYear();
    // A fixed date keeps the page from changing with the day of the run; the locale is the
    // program's default one.
    return {year->records(QStringLiteral("thelists")), year->text(QStringLiteral("dateValue")),
            QStringLiteral("<font face=\"Helvetica\">"), QDate(2016, 3, 1), setting, QLocale()};
}

// The page written, read back and rendered, as the render step does.
void pageAndPdf(benchmark::State& state, const std::function<ReportPage(const AnnualReportInput&)>& build)
{
    QTemporaryDir folder;
    PrintEnvironment env;
    env.supportFolder = folder.path();
    env.setting = setting;
    const QString html = env.filePath(QString::fromLatin1(kJournalPageHtmlFile));
    const QString pdf = env.filePath(QString::fromLatin1(kJournalPagePdfFile));
    benchYear();
    for (auto _ : state) {
        const ReportPage page = build(input());
        QFile f(html);
        // WriteOnly empties the file first, so a shorter page leaves nothing of the last one
        // behind.
        f.open(QIODevice::WriteOnly);
        f.write(page.html.toUtf8());
        // Closing flushes the buffer; without it the read-back could meet a file cut short.
        f.close();
        const auto text = readBackReport(html); // as the render step reads it
        // A null text is caught before it is dereferenced.
        if (!text || !renderToPdf(*text, pdf, annualReportPdfParameters(), env))
            state.SkipWithError("the report could not be rendered");
    }
}

} // namespace

static void BM_TurnoverPage(benchmark::State& state)
{
    benchYear();
    for (auto _ : state) {
        ReportPage page = buildTurnoverReport(input());
        // Uses the page, so that the compiler cannot drop the building of it.
        benchmark::DoNotOptimize(page.html.data());
    }
}
BENCHMARK(BM_TurnoverPage)->Unit(benchmark::kMillisecond);

// Goal: under 0.3 s.
static void BM_TurnoverPageAndPdf(benchmark::State& state)
{
    pageAndPdf(state, buildTurnoverReport);
}
BENCHMARK(BM_TurnoverPageAndPdf)->Unit(benchmark::kMillisecond);

static void BM_OverviewPage(benchmark::State& state)
{
    benchYear();
    for (auto _ : state) {
        ReportPage page = buildOverviewReport(input());
        benchmark::DoNotOptimize(page.html.data());
    }
}
BENCHMARK(BM_OverviewPage)->Unit(benchmark::kMillisecond);

// Goal: under 1 s.
static void BM_OverviewPageAndPdf(benchmark::State& state)
{
    pageAndPdf(state, buildOverviewReport);
}
BENCHMARK(BM_OverviewPageAndPdf)->Unit(benchmark::kMillisecond);

static void BM_TaxesPage(benchmark::State& state)
{
    benchYear();
    for (auto _ : state) {
        ReportPage page = buildTaxesReport(input());
        benchmark::DoNotOptimize(page.html.data());
    }
}
BENCHMARK(BM_TaxesPage)->Unit(benchmark::kMillisecond);

// Goal: under 0.3 s.
static void BM_TaxesPageAndPdf(benchmark::State& state)
{
    pageAndPdf(state, buildTaxesReport);
}
BENCHMARK(BM_TaxesPageAndPdf)->Unit(benchmark::kMillisecond);

// The taxable-income report: the same year booked to 1,000 accounts of a chart
// of 1,000 accounts. Goals: the page under 0.1 s, with its PDF under 1 s.
namespace {

struct BookedYear {
    RecordList tabs;
    RecordList chart;
};

// Makes a second year instead of using benchYear's, because it writes account numbers into the
// entries; done on the shared year, the other reports would get different input depending on which
// benchmark ran first.
const BookedYear& bookedYear()
{
    static const BookedYear booked = [] {
        BookedYear b;
        const RecordPtr year = bench::makeUserBook(1, 12, 300).first()->records(QStringLiteral("theYears")).first();
        b.tabs = year->records(QStringLiteral("thelists"));
        for (int a = 0; a < 1000; ++a) {
            auto account = Record::create(RecordType::Account);
            // Numbers 10000 to 10999, the range the entries are booked to below.
            account->setValue(QStringLiteral("number"), Value::string(QString::number(10000 + a)));
            account->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Account %1").arg(a)));
            b.chart.append(account);
        }
        int n = 0;
        for (const RecordPtr& tab : b.tabs)
            for (const RecordPtr& item : tab->records(QStringLiteral("items")))
                item->setValue(QStringLiteral("accountNumber"), Value::string(QString::number(10000 + (n++ * 7) % 1000)));
        return b;
    }();
    return booked;
}

AnnualReportInput bookedInput()
{
    AnnualReportInput in{bookedYear().tabs, QStringLiteral("2010"), QStringLiteral("<font face=\"Helvetica\">"),
                         QDate(2016, 3, 1), setting, QLocale()};
    // Set apart from the list above because input() has no chart and leaves this field at its
    // default.
    in.accounts = bookedYear().chart;
    return in;
}

} // namespace

static void BM_TaxableIncomePage(benchmark::State& state)
{
    bookedYear();
    for (auto _ : state) {
        ReportPage page = buildTaxableIncomeReport(bookedInput());
        benchmark::DoNotOptimize(page.html.data());
    }
}
BENCHMARK(BM_TaxableIncomePage)->Unit(benchmark::kMillisecond);

static void BM_TaxableIncomePageAndPdf(benchmark::State& state)
{
    bookedYear();
    QTemporaryDir folder;
    PrintEnvironment env;
    env.supportFolder = folder.path();
    env.setting = setting;
    const QString html = env.filePath(QString::fromLatin1(kJournalPageHtmlFile));
    const QString pdf = env.filePath(QString::fromLatin1(kJournalPagePdfFile));
    for (auto _ : state) {
        // pageAndPdf calls its builder with input(), which has no chart, so the same steps are
        // repeated here with bookedInput().
        const ReportPage page = buildTaxableIncomeReport(bookedInput());
        QFile f(html);
        f.open(QIODevice::WriteOnly);
        f.write(page.html.toUtf8());
        // As in pageAndPdf, the file must be closed before it is read.
        f.close();
        const auto text = readBackReport(html); // as the render step reads it
        if (!text || !renderToPdf(*text, pdf, annualReportPdfParameters(), env))
            state.SkipWithError("the report could not be rendered");
    }
}
BENCHMARK(BM_TaxableIncomePageAndPdf)->Unit(benchmark::kMillisecond);

#include "import/csvimport.h"

#include "import/importcontroller.h"
#include "import/importshared.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/panels.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QLocale>

namespace selvano {

namespace {

// A rate as the user typed it: "19", "7,5" in German, "7.5" in English.
QString rateText(float rate)
{
    return QLocale().toString(double(rate), 'g', 7);
}

} // namespace

CsvImport::CsvImport(ImportController& core) : m_core(core) {}

QString CsvImport::loc(const char* k) const
{
    return m_core.loc(QString::fromUtf8(k));
}

void CsvImport::openCSVImport()
{
    if (!m_core.requireTab())
        return;
    SettingsStore& s = *m_core.services().settings;
    if (!s.get(settingkeys::csvHintShown)) {
        runNotice(m_core.services().alerts, Alert::Style::Informational,
                  loc("Hint"),
                  loc("There are no standards for CSV files whatsoever. Every program, every online bank, even different versions of Excel, export differently.  Multiply that by the different possible columns, formattings and the other never-ending possibilities, and infinite doesn’t even begin to describe it.\n"
                      "\n"
                      "Because of this, you have to be very careful when importing these CSV files and you almost always have to edit them first.  And no, there is no way to get around it.  As much as I would love to offer this option to you, it’s simply not possible.\n"
                      "\n"
                      "I recommend that you first test this with an empty dummy tab."));
        s.set(settingkeys::csvHintShown, true);
    }
    for (int check = 1; check <= 4; ++check)
        s.set(settingkeys::csvImportCheck(check), false);
    m_layout = CsvLayout::NineColumns;
    m_core.beginSheet(ImportController::kCSVImportSheet);
}

void CsvImport::cancelCSVImport()
{
    m_core.didEndSheet(ImportController::kCSVImportSheet);
}

void CsvImport::loadCSV()
{
    OpenPanelOptions o;
    o.extensions = {QStringLiteral("csv"), QStringLiteral("CSV")};
    o.chooseFiles = true;
    o.allowsMultiple = false;
    const auto paths = m_core.services().panels->runOpen(o);
    if (!paths || paths->isEmpty())
        return; // the sheet stays open
    m_core.didEndSheet(ImportController::kCSVImportSheet);
    importFile(paths->front());
}

void CsvImport::doTheCSVImport()
{
    m_layout = CsvLayout::OlderEightColumns;
    loadCSV();
}

bool CsvImport::importFile(const QString& path)
{
    m_csvArray.clear();
    if (!m_core.requireTab())
        return false;
    CSVParser parser;
    // UTF-8 when the whole file is valid UTF-8, else Windows-1252.
    parser.setEncoding(TextEncoding::Utf8);
    Result<CSVRows> rows = parser.openFile(path) ? parser.parseFile() : Result<CSVRows>::failure(parser.error());
    if (rows && parser.lastParseLossy()) {
        parser.setEncoding(TextEncoding::WindowsCp1252);
        rows = parser.parseFile();
    }
    m_delim = parser.delimiter();
    parser.closeFile();
    if (!rows) {
        if (Log* log = m_core.services().log)
            log->line(QStringLiteral("CSV import: %1 cannot be read: %2").arg(path, rows.error()));
        m_core.showError(loc("The selected CSV file is either empty, not formatted correctly, or corrupted."));
        return false;
    }
    m_csvArray = std::move(*rows);
    return doTheCSVImportAction();
}

bool CsvImport::doTheCSVImportAction()
{
    // The rows are used once, whatever happens.
    CSVRows rows = std::exchange(m_csvArray, CSVRows());
    if (!m_core.requireTab())
        return false;
    Log* log = m_core.services().log;
    const std::array<float, 3> rates = configuredRates(*m_core.services().settings);

    std::vector<CsvEntryRow> checked;
    checked.reserve(size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (isBlankCsvRow(rows[r]))
            continue;
        auto result = readCsvEntryRow(rows[r], m_layout, rates);
        if (auto* problem = std::get_if<CsvRowProblem>(&result)) {
            if (log)
                log->line(QStringLiteral("CSV import refused at row %1: %2").arg(r + 1).arg(rows[r].join(QLatin1Char(';'))));
            m_core.showError(problemText(r + 1, *problem));
            return false;
        }
        checked.push_back(std::get<CsvEntryRow>(std::move(result)));
        rows[r] = QStringList(); // what the entry does not keep goes now, not with the whole file
    }
    if (checked.empty()) {
        m_core.showError(loc("The selected CSV file is either empty, not formatted correctly, or corrupted."));
        return false;
    }

    RecordList entries;
    entries.reserve(qsizetype(checked.size()));
    for (const CsvEntryRow& row : checked) {
        RecordPtr entry = m_core.newEntry();
        fillCsvEntry(*entry, row, m_layout);
        entries.append(entry);
    }
    if (log)
        log->line(QStringLiteral("CSV import: %1 entries added to the tab").arg(entries.size()));
    return m_core.addImportedEntries(entries);
}

QString CsvImport::problemText(qsizetype row, const CsvRowProblem& p) const
{
    using Kind = CsvRowProblem::Kind;
    const QString r = QString::number(row);
    const QString c = QString::number(p.column);
    switch (p.kind) {
    case Kind::TooFewCells:
        return loc("Row %1 has %2 cells; every row needs %3. Nothing was imported.")
            .arg(r, QString::number(p.cells), QString::number(p.needed));
    case Kind::BadDate:
        return loc("Row %1: “%2” in column %3 is not a date like %4. Nothing was imported.")
            .arg(r, p.text, c,
                 m_layout == CsvLayout::NineColumns ? QStringLiteral("31.12.14") : QStringLiteral("31/12/14"));
    case Kind::EmptyAmount:
        return loc("Row %1: the amount in column %2 is empty. Nothing was imported.").arg(r, c);
    case Kind::BadAmount:
        return loc("Row %1: the amount “%2” in column %3 is not a number. Nothing was imported.").arg(r, p.text, c);
    case Kind::AmountTooLarge:
        return loc("Row %1: the amount “%2” in column %3 is too large. Nothing was imported.").arg(r, p.text, c);
    case Kind::BadRate:
        return loc("Row %1: the VAT rate “%2” in column %3 is not a number. Nothing was imported.").arg(r, p.text, c);
    case Kind::UnknownRate: {
        const auto rates = configuredRates(*m_core.services().settings);
        const QString list = QStringLiteral("%1 %, %2 %, %3 %")
                                 .arg(rateText(rates[0]), rateText(rates[1]), rateText(rates[2]));
        return loc("Row %1: the VAT rate %2 % in column %3 is none of the configured VAT rates (%4). Nothing was imported.")
            .arg(r, rateText(p.rate), c, list);
    }
    }
    return QString();
}

} // namespace selvano

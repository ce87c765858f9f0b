/*
 * Turns a CSV file into entries of the selected tab, all or nothing. The path runs from the sheet
 * through the open panel to importFile, which checks each row as the parser delivers it and keeps
 * the good ones in CheckedRows. Rows already in memory take the same check through
 * doTheCSVImportAction. Both ways end in importChecked, which either reports the first bad row or
 * makes the entries and adds them in one call. The layout in m_layout must be set before the
 * check, since checking, filling and messages all depend on it.
 */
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

#include <deque>
#include <optional>

namespace selvano {

namespace {

// A rate as the user typed it: "19", "7,5" in German, "7.5" in English.
QString rateText(float rate)
{
    // Seven significant digits hide the rounding of a float: 7.7f is 7.6999998… as a double, yet
    // it prints as 7.7.
    return QLocale().toString(double(rate), 'g', 7);
}

} // namespace

CsvImport::CsvImport(ImportController& core) : m_core(core) {}

QString CsvImport::loc(const char* k) const
{
    // The keys hold characters outside ASCII, such as curly quotes, so they are decoded as UTF-8
    // to match their translations.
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
    // Set before the sheet begins, because the sheet reads the layout to mark its radio button
    // when it appears.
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
    // The sheet ends before the file is read and does not come back when the import is refused;
    // the user has to open it again for another try.
    m_core.didEndSheet(ImportController::kCSVImportSheet);
    importFile(paths->front());
}

void CsvImport::doTheCSVImport()
{
    // The layout stays at eight columns even when the open panel is cancelled, until setLayout or
    // the next openCSVImport changes it.
    m_layout = CsvLayout::OlderEightColumns;
    loadCSV();
}

// The rows of a file checked one by one as they come: only what the entries keep stays, and
// after the first row that cannot be imported the rest are no longer checked.
struct CsvImport::CheckedRows {
    std::deque<CsvEntryRow> rows; // grows without moving the rows, and gives them back one by one
    qsizetype read = 0; // rows handed in, blank ones too
    std::optional<CsvRowProblem> problem;
    qsizetype problemRow = 0; // 1-based
    QString problemCells;

    // False once a row could not be imported.
    bool take(const QStringList& cells, CsvLayout layout, const std::array<float, 3>& rates)
    {
        // Counted before the blank check, so that the number in the message matches the row's
        // place among all rows. With a good row, a blank one and a bad one, problemRow is 3, not
        // 2.
        ++read;
        if (problem)
            return false;
        if (isBlankCsvRow(cells))
            return true;
        auto result = readCsvEntryRow(cells, layout, rates);
        if (auto* p = std::get_if<CsvRowProblem>(&result)) {
            problem = std::move(*p);
            problemRow = read;
            // Joined with semicolons whatever the file's delimiter was; the text is used only for
            // the log.
            problemCells = cells.join(QLatin1Char(';'));
            return false;
        }
        rows.push_back(std::get<CsvEntryRow>(std::move(result)));
        return true;
    }
};

bool CsvImport::importFile(const QString& path)
{
    // Rows left by setCsvArray are dropped here. The rows of this file go straight into the check
    // and are not stored in m_csvArray.
    m_csvArray.clear();
    if (!m_core.requireTab())
        return false;
    const std::array<float, 3> rates = configuredRates(*m_core.services().settings);
    CSVParser parser;
    // UTF-8 when the whole file is valid UTF-8, else Windows-1252: the reading in UTF-8 stops
    // at the first cell that is not, and the file is read again.
    CheckedRows checked;
    // One pass over the file in the parser's current encoding. Each pass starts with a fresh
    // CheckedRows; otherwise the Windows-1252 pass would add its rows to those kept from the UTF-8
    // pass and import them twice.
    const auto read = [&] {
        checked = CheckedRows();
        const bool utf8 = parser.encoding() == TextEncoding::Utf8;
        return parser.parseRows([&](QStringList& cells) {
            if (utf8 && parser.lastParseLossy())
                return false;
            // In UTF-8 a later row may still send the file to Windows-1252: read on without checking.
            return checked.take(cells, m_layout, rates) || utf8;
        });
    };
    parser.setEncoding(TextEncoding::Utf8);
    Status status = parser.openFile(path) ? read() : Status::failure(parser.error());
    // A faulty row found in UTF-8 does not settle anything yet. If row 2 is bad and row 5 is not
    // valid UTF-8, the first pass reads on to row 5, and the second pass starts over and reports
    // row 2 from its Windows-1252 text.
    if (status && parser.lastParseLossy()) {
        parser.setEncoding(TextEncoding::WindowsCp1252);
        status = read();
    }
    // Taken after the last pass and before the file is closed, and stored even when reading
    // failed.
    m_delim = parser.delimiter();
    parser.closeFile();
    if (!status) {
        if (Log* log = m_core.services().log)
            log->line(QStringLiteral("CSV import: %1 cannot be read: %2").arg(path, status.error));
        m_core.showError(loc("The selected CSV file is either empty, not formatted correctly, or corrupted."));
        return false;
    }
    return importChecked(checked);
}

bool CsvImport::doTheCSVImportAction()
{
    // The rows are used once, whatever happens.
    CSVRows rows = std::exchange(m_csvArray, CSVRows());
    if (!m_core.requireTab())
        return false;
    const std::array<float, 3> rates = configuredRates(*m_core.services().settings);
    CheckedRows checked;
    for (QStringList& cells : rows) {
        // The fault is already recorded in checked, so leaving the loop is enough; importChecked
        // reports it.
        if (!checked.take(cells, m_layout, rates))
            break;
        cells = QStringList(); // what the entry does not keep goes now, not with the whole file
    }
    return importChecked(checked);
}

// The common end of both imports. A file of nothing but blank rows has no problem and no rows, and
// is refused with the same message as an unreadable one.
bool CsvImport::importChecked(CheckedRows& checked)
{
    if (!m_core.requireTab())
        return false;
    Log* log = m_core.services().log;
    if (checked.problem) {
        if (log)
            log->line(QStringLiteral("CSV import refused at row %1: %2").arg(checked.problemRow).arg(checked.problemCells));
        m_core.showError(problemText(checked.problemRow, *checked.problem));
        return false;
    }
    if (checked.rows.empty()) {
        m_core.showError(loc("The selected CSV file is either empty, not formatted correctly, or corrupted."));
        return false;
    }

    RecordList entries;
    entries.reserve(qsizetype(checked.rows.size()));
    CsvImportMemo memo;
    // Each checked row is released as soon as its entry is filled, so a large file is not held
    // twice in full. The entries reach the tab only after the loop, in a single call.
    while (!checked.rows.empty()) {
        RecordPtr entry = m_core.newEntry();
        fillCsvEntry(*entry, checked.rows.front(), m_layout, &memo);
        entries.append(entry);
        checked.rows.pop_front();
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
        // All values go into one arg call, which replaces the places in a single pass. With
        // chained calls, a cell containing “%3” would have the column number put into it.
        return loc("Row %1: “%2” in column %3 is not a date like %4. Nothing was imported.")
            .arg(r, p.text, c,
                 m_layout == CsvLayout::NineColumns ? QStringLiteral("31.12.14") : QStringLiteral("31/12/14"));
    case Kind::EmptyAmount:
        return loc("Row %1: the amount in column %2 is empty. Nothing was imported.").arg(r, c);
    case Kind::BadAmount:
        return loc("Row %1: the amount “%2” in column %3 is not a number. Nothing was imported.").arg(r, p.text, c);
    case Kind::AmountOutOfRange:
        return loc("Row %1: the amount “%2” in column %3 is out of range. Nothing was imported.").arg(r, p.text, c);
    case Kind::BadRate:
        return loc("Row %1: the VAT rate “%2” in column %3 is not a number. Nothing was imported.").arg(r, p.text, c);
    case Kind::RateOutOfRange:
        return loc("Row %1: the VAT rate “%2” in column %3 is out of range. Nothing was imported.").arg(r, p.text, c);
    case Kind::UnknownRate: {
        // The problem carries only the rate that failed, so the configured ones are read again for
        // the list. Rates of 19, 7 and 0 give “19 %, 7 %, 0 %”.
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

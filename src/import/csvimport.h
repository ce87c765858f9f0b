#pragma once
// The CSV entry import: a delimited text file becomes entries of the selected
// tab, one per row (csvrows.h has the layouts and the reading of a row).
//
// openCSVImport shows the hint once ("1CSVBOOL"), sets the four check keys
// NO and opens the sheet "CSVImport", in which the user picks the layout and
// then the file (loadCSV). A cancelled open panel leaves the sheet open; a
// chosen file ends it and is imported at once: UTF-8 when the whole file is
// valid UTF-8, otherwise Windows-1252. Every row is checked before the first
// entry is made; the first row that cannot be imported is named in one alert
// and nothing is added. Blank rows are passed over. The rows read are dropped
// after every import, so a later import never takes them again.
#include "import/csvrows.h"
#include "model/csvparser.h"

#include <QString>

namespace selvano {

class ImportController;

class CsvImport {
public:
    explicit CsvImport(ImportController& core);

    // The sheet's layout choice; the nine-column layout when the sheet opens.
    CsvLayout layout() const { return m_layout; }
    void setLayout(CsvLayout layout) { m_layout = layout; }

    void openCSVImport();
    void cancelCSVImport();
    // The example action of the sheet: it does nothing.
    void saveCSVExample() {}
    // The open panel; a chosen file ends the sheet and is imported.
    void loadCSV();
    // The older eight-column layout: its own file, through loadCSV.
    void doTheCSVImport();
    // Imports the rows read (csvArray) in the chosen layout, all or nothing.
    // True when entries were added.
    bool doTheCSVImportAction();

    // Reads the file into csvArray and imports it; true when entries were added.
    bool importFile(const QString& path);

    // The rows of the file read last, until its import.
    const CSVRows& csvArray() const { return m_csvArray; }
    void setCsvArray(const CSVRows& rows) { m_csvArray = rows; }
    // The delimiter the reader found.
    char delim() const { return m_delim; }

private:
    struct CheckedRows;
    // Names the first row that cannot be imported, or makes the entries and adds them.
    bool importChecked(CheckedRows& checked);
    QString problemText(qsizetype row, const CsvRowProblem& problem) const;
    QString loc(const char* key) const;

    ImportController& m_core;
    CsvLayout m_layout = CsvLayout::NineColumns;
    CSVRows m_csvArray;
    char m_delim = 0;
};

} // namespace selvano

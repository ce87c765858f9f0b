#pragma once
// The newer GrandTotal import: the invoices of the file under "importFilePath"
// become income entries of the selected tab, one per invoice or per line,
// after a preview (the sheet "GTProImportAlert") in which the date, account and
// category are chosen for all rows at once.
//
// Opening asks nothing and shows nothing for a file that cannot be imported:
// the file is read and checked first ("Error!" naming the file and invoice),
// then the user picks one entry per invoice or per line (or cancels), then the
// rates are checked; only then is the preview list replaced and the sheet
// opened. While an import sheet is open another GrandTotal file is refused with
// a message and the open preview stays.
//
// The invoices stay with the import until its sheet ends, so every date choice
// finds them (each row's "misc6" is still emptied by a date choice). A date
// some invoice lacks is refused naming it, and both date choices go back to
// none 0.3 s later. Import checks the account, computes the amounts, skips the
// rows whose GrandTotal identity ("misc3") the tab already holds or that came
// earlier in the same pass, and adds the rest at once.
#include "import/grandtotalinvoices.h"

#include <QSet>
#include <QString>

#include <vector>

namespace selvano {

class ImportController;

class GrandTotalProImport {
public:
    explicit GrandTotalProImport(ImportController& core);

    void openProImportSheet();
    // Builds the preview list from gtArray in the chosen kind; false (nothing
    // changed) with a message when a rate stops it.
    bool createGTDictionaries();
    void applyGTDateAll();
    // True when the sheet ended with the entries added (or all skipped).
    bool doTheProImport();
    void cancelProSheet();

    // The import's state, as the entries controller keeps it.
    const Array& gtArray() const { return m_gtArray; }
    GTImportKind gtImportKind() const { return m_kind; }
    bool isGTPaid() const { return m_isGTPaid; }
    const QSet<QString>& gtIDSet() const { return m_gtIDSet; }

private:
    QString problemText(const GTProblem& problem) const;
    QString invoicePlace(int index) const;
    void endSheet();
    QString loc(const char* key) const;

    ImportController& m_core;
    QString m_path;
    Array m_gtArray;
    std::vector<GTPreview> m_previews; // each preview entry with its invoice
    GTImportKind m_kind = GTImportKind::PerInvoice;
    bool m_isGTPaid = false;
    QSet<QString> m_gtIDSet;
};

} // namespace selvano

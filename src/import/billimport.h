#pragma once
// The Bill import: the invoices of the file under "importFilePath" (handed
// over as ".brevobill") become income entries of the selected tab, one per
// invoice line, after a preview (the sheet "BillImportAlert") in which the
// date, account and category are chosen for all rows at once.
//
// createBillDics reads the file and checks it whole (a fault is named,
// nothing changes, no sheet), then replaces the preview list it shares with
// the GrandTotal import (importpreview.h) with one income entry per invoice
// line, dated by the kept date choice when every invoice can give it, and
// opens the sheet. While an import sheet is open another Bill file is refused
// with a message and the open preview stays. There is no duplicate check: a
// file handed over twice is there twice.
#include "model/record.h"

#include <QtGlobal>

namespace selvano {

class ImportController;

class BillImport {
public:
    explicit BillImport(ImportController& core);

    void createBillDics();
    // Appends the previews of one invoice (the index names it in messages) to
    // `into`; false, with the refusal shown, when a line's rates cannot be booked.
    bool importItemsFromDictionary(const Dict& invoice, qsizetype index, RecordList& into);
    void openBillImportSheet();
    // The sheet's date choice ("selectedBillImportDateTag": 1 due, 2 paid,
    // 3 sent); refused, naming the invoice, when one cannot give it.
    void applyBillDateAll();
    // Import: account step, amount step, every row into the tab at once, the
    // sheet ends. False when refused (the sheet stays).
    bool doTheBillImport();
    void cancelBillSheet();
    // How to send invoices from Bill.
    void openBillImportSheetAction();
    // The date choice the Bill rows carry (0 none).
    int billAppliedDateTag() const { return m_billDateTag; }

private:
    ImportController& m_core;
    // The invoice being converted, the date choice the rows carry.
    Dict m_billDictionary;
    int m_billDateTag = 0;
};

} // namespace selvano

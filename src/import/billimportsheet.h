#pragma once
// The preview sheet of the Bill import ("BillImportAlert"): the invoice lines
// waiting for the import, the entry date, account and category chosen for all
// of them, the hint, the spinner, Cancel and Import. The shared preview sheet
// with the Bill import's names, texts and operations.
#include "import/importpreviewsheet.h"

namespace selvano {

class BillImportSheet : public ImportPreviewSheet {
    Q_OBJECT
public:
    BillImportSheet(ImportController* controller, const Localizer* localizer, QWidget* parent);
};

} // namespace selvano

#pragma once
// The preview sheet of the newer GrandTotal import ("GTProImportAlert"): the
// rows waiting for the import, the entry date, account and category chosen for
// all of them, the spinner, Cancel and Import. The shared preview sheet with
// the GrandTotal import's names, texts and operations.
#include "import/importpreviewsheet.h"

namespace selvano {

class GrandTotalProSheet : public ImportPreviewSheet {
    Q_OBJECT
public:
    GrandTotalProSheet(ImportController* controller, const Localizer* localizer, QWidget* parent);
};

} // namespace selvano

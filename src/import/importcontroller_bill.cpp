// The Bill import (files handed over as ".brevobill").
#include "import/importcontroller.h"

namespace selvano {

void ImportController::createBillDics()
{
    if (!requireTab())
        return;
    showImportNotAvailable();
}

} // namespace selvano

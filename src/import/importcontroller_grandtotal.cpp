// The newer GrandTotal import (files handed over as ".brevo", or chosen as ".selpro").
#include "import/importcontroller.h"

namespace selvano {

void ImportController::openProImportSheet()
{
    if (!requireTab())
        return;
    showImportNotAvailable();
}

} // namespace selvano

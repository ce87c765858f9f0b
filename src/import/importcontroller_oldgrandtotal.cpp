// The older GrandTotal import (".sel" and ".plist" files).
#include "import/importcontroller.h"

namespace selvano {

void ImportController::openOldGTImportSheet()
{
    if (!requireTab())
        return;
    showImportNotAvailable();
}

} // namespace selvano

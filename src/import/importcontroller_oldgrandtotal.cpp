// The older GrandTotal import (".sel" and ".plist" files): oldgtimport.h.
#include "import/importcontroller.h"
#include "import/oldgtimport.h"

namespace selvano {

OldGTImport& ImportController::oldGT()
{
    if (!m_oldGT)
        m_oldGT = std::make_shared<OldGTImport>(*this);
    return *m_oldGT;
}

} // namespace selvano

#include "vat/vatinstall.h"

#include "platform/windowhost.h"
#include "vat/previewwindow.h"
#include "vat/taboverviewcontroller.h"
#include "vat/tabprintsheet.h"
#include "vat/vatcontroller.h"
#include "vat/voranmeldung.h"
#include "vat/voranmeldungwindow.h"

#include <QLocale>
#include <QPushButton>

namespace selvano {

VatFeatures::VatFeatures() = default;
VatFeatures::VatFeatures(VatFeatures&&) noexcept = default;
VatFeatures& VatFeatures::operator=(VatFeatures&&) noexcept = default;
VatFeatures::~VatFeatures() = default;

VatFeatures installVat(const Services& services, const SharedControllers& controllers, WindowHost& host,
                       const ImageLibrary* images, QObject* owner)
{
    VatFeatures f;
    QWidget* const window = host.mainWindow();

    // ---- VAT pre-return window and Winston hand-over ----
    f.vatController = new VatController(services, controllers, owner);
    f.vatController->setAmountLocale(QLocale());
    // The letterhead that opens every report page: it opens the font element the
    // page head closes, and the reports' head carries company and tax number.
    f.vatController->setTabLetterhead(QStringLiteral("<font face=\"Lucida Grande\" size=\"2\">"));
    VatController* const vat = f.vatController;
    f.voranmeldungWindow = LazyWindow<VoranmeldungWindow>([vat, localizer = services.localizer, images, settings = services.settings] {
        return new VoranmeldungWindow(vat, localizer, images, settings);
    });
    // Made when the pre-return first asks to be brought to the front, then brought there.
    f.voranmeldungWindow.buildWhen(&vat->voranmeldung(), &VoranmeldungState::showRequested, {},
                                   [](VoranmeldungWindow* w) { w->bringToFront(); });
    if (QPushButton* button = host.hiddenButton(QStringLiteral("voranmeldungButton")))
        QObject::connect(button, &QPushButton::clicked, f.vatController, &VatController::openVoranmeldungsWindow);
    // ---- end VAT pre-return ----

    // ---- Tab overview: File > Print's printout sheet of the selected tab, its preview window ----
    f.tabOverview = new TabOverviewController(services, controllers, f.vatController, owner);
    f.tabPreview = new PreviewWindow(window);
    f.tabPreview->setObjectName(QStringLiteral("tabPreviewWindow"));
    f.tabOverview->setPreview(f.tabPreview);
    f.tabPrintSheet = new TabPrintSheet(f.tabOverview, services.localizer, window);
    if (QPushButton* button = host.hiddenButton(QStringLiteral("printButton")))
        QObject::connect(button, &QPushButton::clicked, f.tabOverview, &TabOverviewController::openTabJournalPrint);
    // ---- end Tab overview ----
    return f;
}

} // namespace selvano

#pragma once
// The VAT features and how they are wired: the period figures and the VAT
// pre-return with its window and the Winston hand-over ("voranmeldungButton"),
// and File > Print's printout of the selected tab with its preview window
// ("printButton"). The pre-return window's popovers are connected by the shell.
#include "model/sharedcontrollers.h"
#include "platform/lazywindow.h"
#include "platform/services.h"

class QObject;

namespace selvano {

class ImageLibrary;
class PreviewWindow;
class TabOverviewController;
class TabPrintSheet;
class VatController;
class VoranmeldungWindow;
class WindowHost;

struct VatFeatures {
    VatFeatures();
    VatFeatures(VatFeatures&&) noexcept;
    VatFeatures& operator=(VatFeatures&&) noexcept;
    ~VatFeatures();

    VatController* vatController = nullptr;
    // The pre-return window (no parent: `reset()` deletes it), made when first opened.
    LazyWindow<VoranmeldungWindow> voranmeldungWindow;
    TabOverviewController* tabOverview = nullptr; // tab overview
    PreviewWindow* tabPreview = nullptr;          // tab overview
    TabPrintSheet* tabPrintSheet = nullptr;       // tab overview
};

// Makes the VAT features (QObjects as children of `owner`, windows of the host's main window)
// and connects them to the host's buttons.
VatFeatures installVat(const Services& services, const SharedControllers& controllers, WindowHost& host,
                       const ImageLibrary* images, QObject* owner);

} // namespace selvano

#pragma once
// The export features and how they are wired: the writers of the files for the
// tax adviser (the tab export, the year export and the tax-adviser folder share
// them) and File > Export's sheet of the current tab ("exportButton").
#include "model/sharedcontrollers.h"
#include "platform/services.h"

class QObject;

namespace selvano {

class ExportWriters;
class TabExportController;
class TabExportSheet;
class WindowHost;
struct VatFeatures;

struct ExportFeatures {
    ExportWriters* exportWriters = nullptr;
    TabExportController* tabExport = nullptr;
    TabExportSheet* tabExportSheet = nullptr;
};

// Makes the export features (QObjects as children of `owner`, the sheet a window of the host's
// main window) over the VAT's tab overview, and connects them to the host's buttons.
ExportFeatures installExport(const Services& services, const SharedControllers& controllers, WindowHost& host,
                             const VatFeatures& vat, QObject* owner);

} // namespace selvano

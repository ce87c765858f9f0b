#pragma once
// The custom-report window's output buttons (preview, print, workbook) and
// its own PDF preview panel, wired to ReportsWindowController.
class QPushButton;

namespace selvano {

class Localizer;
class PreviewWindow;
class ReportsWindow;
class ReportsWindowController;

struct CustomReportOutputs {
    QPushButton* preview = nullptr; // "customReportPreviewButton"
    QPushButton* print = nullptr;   // "customReportPrintButton"
    QPushButton* workbook = nullptr; // "customReportExportButton"
    PreviewWindow* previewPanel = nullptr; // "customReportPreviewWindow", a window of its own, deleted with the report window
};

CustomReportOutputs installCustomReportOutputs(ReportsWindow* window, ReportsWindowController* controller,
                                               const Localizer* localizer);

} // namespace selvano

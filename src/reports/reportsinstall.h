#pragma once
// The report features and how they are wired: the annual reports with their
// window and preview ("journalButton"), the year export over the export
// writers, the custom reports and their outputs, the tax-adviser folder, the
// search over every entry ("searchButton") and the year overview by month
// ("uebersichtBuchButton").
#include "model/sharedcontrollers.h"
#include "platform/lazywindow.h"
#include "platform/services.h"

#include <QString>
#include <QUrl>

class QObject;
class QPushButton;
class QWidget;

namespace selvano {

class JournalController;
class JournalWindow;
class PreviewWindow;
class SearchWindow;
class UebersichtController;
class UebersichtWindow;
class WindowHost;
struct ExportFeatures;
struct VatFeatures;

// The web pages the reports link to: the manual of the custom reports and the program's site
// (named in the tax-adviser folder).
struct ReportsLinks {
    QUrl manual;
    QString programSite;
};

struct ReportsFeatures {
    JournalController* journalController = nullptr; // annual reports
    PreviewWindow* journalPreview = nullptr;        // annual reports
    JournalWindow* journalWindow = nullptr;         // annual reports
    QPushButton* customReportsButton = nullptr;     // custom reports
    QWidget* taxAdviserBox = nullptr;               // tax-adviser folder
    // Search and year overview; the windows are made when first opened.
    LazyWindow<SearchWindow> searchWindow;
    UebersichtController* uebersichtController = nullptr;
    LazyWindow<UebersichtWindow> uebersichtWindow;
};

// Makes the report features (QObjects as children of `owner`, windows of the host's main
// window) over the VAT's letterhead and the export writers, and connects them to the host's
// buttons.
ReportsFeatures installReports(const Services& services, const SharedControllers& controllers, WindowHost& host,
                               const VatFeatures& vat, const ExportFeatures& exports, const ReportsLinks& links,
                               QObject* owner);

} // namespace selvano

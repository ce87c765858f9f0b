#pragma once
// The tab printout sheet: the rendered overview of the selected tab in a PDF
// view fitted to its width, an activity indicator while it is made, and the
// buttons Refresh, Preview, Print… and Close. It draws the state of
// TabOverviewController and hands the buttons to it.
#include "vat/renderedpages.h"

#include <QDialog>

class QProgressBar;

namespace selvano {

class Localizer;
class TabOverviewController;

class TabPrintSheet : public QDialog {
    Q_OBJECT
public:
    TabPrintSheet(TabOverviewController* controller, const Localizer* localizer, QWidget* window);
    ~TabPrintSheet() override;

    PdfPagesView* pdfView() const { return m_pages.pdfView(); }
    PdfPages* document() const { return m_pages.document(); }
    QProgressBar* indicator() const { return m_pages.indicator(); }

    // Shows what the controller's state says.
    void sync();

protected:
    void reject() override; // Escape and the close box close the sheet

private:
    QString text(const char* key) const;

    TabOverviewController* m_c;
    const Localizer* m_localizer;
    RenderedPages m_pages;
};

} // namespace selvano

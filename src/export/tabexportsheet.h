#pragma once
// The tab export sheet: the kind chooser (bound to "prefsSelectedExportTab"),
// the tab overview as rendered for the export in a PDF view fitted to its
// width, an indicator while it is made, and the buttons Cancel and Export.
// It draws the state of TabExportController and hands the buttons to it.
#include "vat/renderedpages.h"

#include <QDialog>

class QComboBox;
class QProgressBar;
class QPushButton;

namespace selvano {

class Localizer;
class TabExportController;

class TabExportSheet : public QDialog {
    Q_OBJECT
public:
    TabExportSheet(TabExportController* controller, const Localizer* localizer, QWidget* window);
    ~TabExportSheet() override;

    QComboBox* kindChooser() const { return m_kinds; }
    PdfPagesView* pdfView() const { return m_pages.pdfView(); }
    QProgressBar* indicator() const { return m_pages.indicator(); }
    QPushButton* exportButton() const { return m_export; }

    // Shows what the controller's state says.
    void sync();

protected:
    void reject() override; // Escape and the close box cancel

private:
    QString text(const char* key) const;

    TabExportController* m_c;
    const Localizer* m_localizer;
    QComboBox* m_kinds;
    RenderedPages m_pages;
    QPushButton* m_export;
};

} // namespace selvano

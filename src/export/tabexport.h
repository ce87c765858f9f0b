#pragma once
// The tab export: File > Export (the hidden button "exportButton") opens a
// sheet with the kind chooser ("prefsSelectedExportTab") and the tab overview
// rendered for the current tab; Export ends the sheet, asks for the file
// (proposed name "Tab") and writes the chosen kind of the current tab; Cancel
// ends it. The kinds come from ExportKindTable with the tab's writers:
//   PDF and RTF: the overview as rendered when the sheet opened;
//   CSV, Mac CSV, XML: the entries as the entries table presents them;
//   archive: the current tab; workbook: all the tab's entries by date, titled
//   with the label "locTab"; DATEV: all the tab's entries, as "EXTF_" + the
//   chosen name beside it, asking before it replaces a file.
// Every failed write shows "Error!" with the file and the reason.
//
// One object for the whole run, made by the composition root beside the tab
// overview; the sheet's state lives here and TabExportSheet draws it.
#include "editing/sheetstate.h"
#include "export/exportkinds.h"
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "vat/voranmeldung.h" // kDatevExportKind

#include <QObject>
#include <QString>

namespace selvano {

class ExportWriters;
class TabOverviewController;

class TabExportController : public QObject {
    Q_OBJECT
public:
    TabExportController(const Services& services, const SharedControllers& controllers, ExportWriters* writers,
                        TabOverviewController* overview, QObject* parent = nullptr);

    // The sheet's commands.
    void openTabJournalExport();
    void closeTabJournalExport();
    void cancelTabJournalExport();
    void generateTabJournalExport() {} // nothing to do: opening renders

    // The kind chooser's items: the codes and their label keys, in order.
    struct ChooserItem {
        int code;
        const char* label;
    };
    static const QList<ChooserItem>& chooserItems();
    int selectedKind() const;
    void setSelectedKind(int code);

    const ExportKindTable& kinds() const { return m_kinds; }

    // What the sheet shows.
    SheetState& sheet() { return m_sheet; }
    const SheetState& sheet() const { return m_sheet; }
    bool isRendering() const;   // the indicator runs
    QString pdfPath() const;    // the rendered overview; empty while none is shown
    int renderCount() const;    // grows with every rendering

    // The Export command's button: disabled while the sheet is up.
    bool isExportButtonEnabled() const { return m_exportButtonEnabled; }

    // The writers of the kinds (public for the tests).
    Status writePdf(const QString& path) const;
    Status writeRtf(const QString& path) const;
    Status writeArchive(const QString& path) const;
    Status writeWorkbook(const QString& path) const;
    Status writeDatev(const QString& path) const;

signals:
    void sheetChanged();
    void exportButtonEnabledChanged(bool enabled);

private:
    QString loc(const QString& key) const;
    void setExportButtonEnabled(bool enabled);
    RecordPtr currentTab() const;
    RecordList tabItems() const;

    Services m_s;
    SharedControllers m_ctl;
    ExportWriters* m_writers;
    TabOverviewController* m_overview;
    ExportKindTable m_kinds;
    SheetState m_sheet;
    bool m_exportButtonEnabled = true;
};

} // namespace selvano

#pragma once
// The year export: the last step of the annual-report window's Export. It
// writes the selected year in the kind chosen in the window
// ("prefsSelectedExportJournal"; the codes of export/exportkinds.h, the
// archive as "kxdby"), proposing the name the export action stored
// ("journalExportTitleString", e.g. "2015 | Turnover"):
//   PDF and RTF  the annual report just made ("PDFJournal.pdf", "PDFJournal.html")
//   CSV, Mac CSV, XML  the year's entry lists (tabs in stored order, each by date)
//   archive      {"year": the year with its tabs, entries and files}
//   workbook     the tabs in stored order, each by date, titled with the proposed name
//   DATEV        every entry of the year, as "EXTF_" + the chosen name beside it
//                (asking before it replaces a file)
// A character the file's encoding lacks is written as "?". A failed write
// shows "Error!" with the file and the reason; a cancelled panel writes nothing.
#include "export/exportkinds.h"
#include "model/sharedcontrollers.h"
#include "platform/result.h"
#include "platform/services.h"

#include <QString>

namespace selvano {

class ExportWriters;

class YearExport {
public:
    YearExport(const Services& services, const SharedControllers& controllers, const ExportWriters* writers);

    // The check (DATEV numbers), the save panel proposing `proposedName`, the
    // write. Returns false when the DATEV check stopped it before the panel.
    bool run(int code, const QString& proposedName);

    const ExportKindTable& kinds() const { return m_kinds; }

    // The writers of the kinds; a failure names the file and the reason, an
    // empty message means the user chose to write nothing.
    Status writePdf(const QString& path) const;
    Status writeRtf(const QString& path) const;
    Status writeArchive(const QString& path) const;
    Status writeWorkbook(const QString& path) const;
    Status writeDatev(const QString& path) const;

private:
    QString loc(const QString& key) const;
    QString supportFile(const char* name) const;

    Services m_s;
    SharedControllers m_ctl;
    const ExportWriters* m_writers;
    ExportKindTable m_kinds;
    QString m_title;
};

} // namespace selvano

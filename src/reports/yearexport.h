#pragma once
// The year export: the last step of the annual-report window's Export. It
// writes the selected year in the kind chosen in the window
// ("prefsSelectedExportJournal"), proposing the name the export action stored
// ("journalExportTitleString", e.g. "2015 | Turnover"):
//   0 pdf    a copy of the annual report just rendered ("PDFJournal.pdf")
//   1 rtf    the report page ("PDFJournal.html") as RTF
//   2 csv    the year's entry-list CSV, Windows-1252 (every other code too)
//   3 xml    the year's entry-list XML, UTF-8
//   4 kxdby  the year archive {"year": the year with its tabs, entries and files}
//   5 xlsx   the entry workbook: the tabs in stored order, each by date,
//            titled with the proposed name
//   9 csv    the year's Mac CSV, Windows-1252
//  99 csv    the DATEV batch file of every entry of the year, as "EXTF_" +
//            the chosen name beside it (asking before it replaces a file)
// A character the file's encoding lacks is written as "?". A failed write
// shows "Error!" with the file and the reason; a cancelled panel writes nothing.
#include "model/sharedcontrollers.h"
#include "platform/result.h"
#include "platform/services.h"
#include "platform/textcodec.h"

#include <QString>

namespace selvano {

class ExportWriters;

// One kind of the year export.
struct YearExportKind {
    enum class Content { PdfCopy, Rtf, Csv, Xml, Archive, Workbook, MacCsv, Datev };
    int code = 2;
    Content content = Content::Csv;
    QString extension;  // the save panel's required file type
    QString panelTitle; // shown as it stands
    TextEncoding encoding = TextEncoding::WindowsCp1252;
};

// The kind of a code; a code not in the table is the CSV kind.
YearExportKind yearExportKind(int code);

class YearExport {
public:
    YearExport(const Services& services, const SharedControllers& controllers, const ExportWriters* writers);

    // The check (DATEV numbers), the save panel proposing `proposedName`, the
    // write. Returns false when the DATEV check stopped it before the panel.
    bool run(int code, const QString& proposedName);

    // The writers of the kinds; a failure names the file and the reason, an
    // empty message means the user chose to write nothing.
    Status writePdf(const QString& path) const;
    Status writeRtf(const QString& path) const;
    Status writeText(const YearExportKind& kind, const QString& path) const;
    Status writeArchive(const QString& path) const;
    Status writeWorkbook(const QString& path, const QString& title) const;
    Status writeDatev(const QString& path) const;

private:
    QString loc(const QString& key) const;
    Status write(const YearExportKind& kind, const QString& path, const QString& title) const;
    QString supportFile(const char* name) const;

    Services m_s;
    SharedControllers m_ctl;
    const ExportWriters* m_writers;
};

} // namespace selvano

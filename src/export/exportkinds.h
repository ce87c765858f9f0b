#pragma once
// The export kinds shared by the tab export ("prefsSelectedExportTab") and the
// year export ("prefsSelectedExportJournal"): code -> file type, save-panel
// title (shown as it stands), encoding and writer. The table knows the codes;
// each dispatcher fills in its writers (the tab's entries or the year's).
//
//   0 pdf "Export PDF"       copy of the rendered report
//   1 rtf "Export RTF"       the report page as RTF
//   2 csv "Export CSV"       entry-list CSV, Windows-1252
//   3 xml "Export XML"       entry-list XML, UTF-8
//   4 archive (kxdbt for a tab, kxdby for a year) "Export brevalo"
//   5 xlsx "Export Excel"    the entry workbook
//   9 csv "Export CSV"       Mac CSV, Windows-1252
//  99 csv "Export DATEV"     DATEV batch file, ISO-8859-1, beside the chosen file
//  every other code          as 2
#include "platform/result.h"
#include "platform/services.h"
#include "platform/textcodec.h"

#include <QString>

#include <functional>
#include <map>

namespace selvano {

enum class ExportContent { PdfCopy, Rtf, Csv, Xml, Archive, Workbook, MacCsv, Datev };

struct ExportKind {
    int code = 2;
    ExportContent content = ExportContent::Csv;
    QString extension;       // the save panel's required file type
    QString panelTitle;      // shown without the localisation lookup
    TextEncoding encoding = TextEncoding::WindowsCp1252; // for the text kinds
    // Writes the kind to the chosen path; a failure names the file and the reason.
    std::function<Status(const QString& path)> writer;
    // Runs before the save panel; false stops the export (it showed why).
    std::function<bool()> check;
};

class ExportKindTable {
public:
    // The codes with their file types, titles and encodings; no writers yet.
    // archiveExtension: "kxdbt" for the tab export, "kxdby" for the year export.
    explicit ExportKindTable(const QString& archiveExtension);

    // The kind of a code; every code not in the table gives the CSV kind under that code's number.
    ExportKind kind(int code) const;
    bool has(int code) const { return m_kinds.count(code) != 0; }

    void setWriter(ExportContent content, std::function<Status(const QString& path)> writer);
    void setCheck(ExportContent content, std::function<bool()> check);

    // A writer of a text kind: the text encoded in the kind's encoding (a
    // character the encoding cannot hold becomes "?") and written atomically.
    static std::function<Status(const QString&)> textWriter(std::function<QString()> text, TextEncoding encoding);

private:
    std::map<int, ExportKind> m_kinds;
};

// What a dispatcher runs for the chosen kind: its check, the save panel with
// the proposed name (a cancelled panel writes nothing), then its writer; a
// failed write shows "Error!" with the message (the file and the reason).
// Returns whether a file was written. A writer that fails with an empty
// message wrote nothing on the user's word (no alert).
bool runExportKind(const Services& services, const ExportKind& kind, const QString& proposedName);

// The alert of a failed export write: "Error!" with the file and the reason.
inline constexpr const char* kExportWriteFailedMessage = "The file \"%1\" could not be written: %2";
void showWriteFailure(const Services& services, const QString& path, const QString& error);

} // namespace selvano

#pragma once
// The workbook of a list of entries (xlsx, one sheet), shared by the tab
// export, the year export and the custom report. Each caller picks the file,
// puts the entries in its order and passes a title.
//
// The sheet: the title in B3 (Arial 11 bold), the eleven labels in B5:L5
// (bold, centred, thin borders, 25 % grey fill), one row per entry from row 6
// (date, receipt, description, invoice number, category, account number,
// account title, rate, gross, net, comment), then two rows below the last
// entry the gross balance "=SUM(J5:J<last>)" and under it the net balance
// "=SUM(K5:K<last>)", each formula stored with its computed result; with
// "showUnpaidOption" two rows further the open-item sums.
// Amounts use the built-in number format 40 (two decimals, grouped,
// negatives red in parentheses).
#include "model/record.h"
#include "platform/result.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace selvano {

class SettingsStore;

// The label texts and the open-item switch, as stored in the settings (the
// report labels are read as they stand; an absent one is the empty text).
struct WorkbookOptions {
    bool showUnpaid = false;   // "showUnpaidOption"
    QStringList header;        // the eleven column labels
    QString balance;           // locBalance
    QString withTaxes;         // locWithTaxes
    QString withoutTaxes;      // locWithoutTaxes
    QString openItems;         // locOpenItems

    static WorkbookOptions fromSettings(const SettingsStore& settings);
};

// Writes the workbook to path, built beside it and renamed over it only when
// complete. Fails, leaving whatever was at path, when the file cannot be
// written; the message names the file and the reason.
Status writeWorkbook(const RecordList& entries, const QString& title, const QString& path,
                     const WorkbookOptions& options, const QLocale& locale = QLocale());

// The same with the labels and the switch from the settings.
Status writeWorkbookForItems(const RecordList& entries, const QString& title, const QString& path,
                             const SettingsStore& settings, const QLocale& locale = QLocale());

} // namespace selvano

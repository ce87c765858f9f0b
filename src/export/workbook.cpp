/*
 * Lays out a list of entries as one worksheet and saves it under the given path. The settings
 * supply the labels and a switch; the formats are made first, then title, labels, entry rows and
 * sums are written from top to bottom, and the row reached by the entries decides where the sums
 * go. Cell writes report nothing here: the book remembers the first failure and the final save
 * returns it. Rows and columns count from 0 in the calls but from 1 in the formula texts.
 */
#include "export/workbook.h"

#include "export/entrylists.h"
#include "export/entryvalues.h"
#include "export/xlsxbook.h"
#include "model/recordviews.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

namespace {

// Counted from 0: row 2 with column 1 is B3, and row 4 is row 5 of the spreadsheet. The literal
// columns and the J5 and K5 in the formulas below rest on these values, so they have to move
// together.
constexpr int kTitleRow = 2;
constexpr int kHeaderRow = 4;
constexpr int kFirstColumn = 1;

XlsxFont arial(double size, bool bold)
{
    return XlsxFont{QStringLiteral("Arial"), size, bold};
}

// Works on a copy, so one base style such as amount can be paired with several fonts. The book
// looks at the font only when useFont is set.
XlsxFormatStyle withFont(XlsxFormatStyle style, const XlsxFont& font)
{
    style.useFont = true;
    style.font = font;
    return style;
}

} // namespace

WorkbookOptions WorkbookOptions::fromSettings(const SettingsStore& settings)
{
    WorkbookOptions o;
    o.showUnpaid = settings.get(settingkeys::showUnpaid);
    using namespace settingkeys;
    // The order here is the column order: the text at position i becomes the label of column 1 +
    // i. It has to match the order in which writeWorkbook fills an entry's cells.
    for (const StringSetting* key : {&locDate, &locReceipt, &locDescription, &locNumber, &locCategory, &locAccount,
                                     &locAccountTitle, &locRate, &locAmount, &locNet, &locComment})
        o.header << settings.get(*key);
    o.balance = settings.get(settingkeys::locBalance);
    o.withTaxes = settings.get(settingkeys::locWithTaxes);
    o.withoutTaxes = settings.get(settingkeys::locWithoutTaxes);
    o.openItems = settings.get(settingkeys::locOpenItems);
    return o;
}

Status writeWorkbook(const RecordList& entries, const QString& title, const QString& path,
                     const WorkbookOptions& options, const QLocale& locale)
{
    XlsxBook book(path);
    // save() on a book that did not open returns the constructor's message, so the caller learns
    // the reason.
    if (!book.isOpen())
        return book.save();

    const XlsxFont bold11 = arial(11, true);
    const XlsxFont plain11 = arial(11, false);
    const XlsxFont bold9 = arial(9, true);
    const XlsxFont plain9 = arial(9, false);

    XlsxFormatStyle header;
    header.thinBorders = XlsxFormatStyle::All;
    header.centred = true;
    header.solidFill = 0xC0C0C0; // colour 22 of the standard palette
    XlsxFormatStyle leftLine;
    leftLine.thinBorders = XlsxFormatStyle::Left;
    XlsxFormatStyle amount;
    amount.numberFormat = 40;
    amount.thinBorders = XlsxFormatStyle::Left | XlsxFormatStyle::Right;

    const XlsxFormat* titleFormat = book.addFormat(withFont({}, bold11));
    const XlsxFormat* headerFormat = book.addFormat(withFont(header, bold11));
    const XlsxFormat* textFormat = book.addFormat(withFont(leftLine, plain11));
    const XlsxFormat* openLabelFormat = book.addFormat(withFont(leftLine, plain9));
    const XlsxFormat* openNetLabelFormat = book.addFormat(withFont(leftLine, bold9));
    // No font is set here, so entry amounts and the gross balance appear in the book's default
    // font while the texts beside them use Arial.
    const XlsxFormat* numberFormat = book.addFormat(amount);
    const XlsxFormat* openSumFormat = book.addFormat(withFont(amount, plain9));
    const XlsxFormat* netTotalFormat = book.addFormat(withFont(amount, bold11));
    const XlsxFormat* openNetSumFormat = book.addFormat(withFont(amount, bold9));

    XlsxSheet* sheet = book.addSheet(title);
    if (!sheet)
        return Status::failure(QStringLiteral("Cannot write \"%1\": the workbook has no sheet").arg(path));

    sheet->writeString(kTitleRow, kFirstColumn, title, titleFormat);
    // value(i) gives an empty text past the end of the list, so options with fewer labels leave
    // blank header cells.
    for (int i = 0; i < 11; ++i)
        sheet->writeString(kHeaderRow, kFirstColumn + i, options.header.value(i), headerFormat);

    // Raised before each entry is written, so the first one lands in row 5, the spreadsheet's row
    // 6. Null entries are skipped before that and leave no gap.
    int row = kHeaderRow;
    float openGross = 0.0f;
    float openNet = 0.0f;
    double grossSum = 0.0;
    double netSum = 0.0;
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        ++row;
        const ItemView entry(*e);
        openGross += finiteAmount(entry.openGross());
        openNet += finiteAmount(entry.openNet());

        const QDate date = entryDate(*e);
        const QString title = entry.title();
        const double rate = entry.hasVat() ? double(finiteAmount(entry.taxRate())) : 0.0;
        // The cell and the running sum take the same number, which keeps the stored formula result
        // in step with its column. A number that is not finite would make the whole book fail in
        // writeNumber.
        const double gross = double(finiteAmount(entry.gross()));
        const double net = double(finiteAmount(entry.net()));
        grossSum += gross;
        netSum += net;

        sheet->writeString(row, 1, date.isValid() ? locale.toString(date, QLocale::ShortFormat) : QString(), textFormat);
        sheet->writeString(row, 2, entry.receipt(), textFormat);
        sheet->writeString(row, 3, entry.isUnpaid() ? unpaidDescription(title) : title, textFormat);
        sheet->writeString(row, 4, entry.number(), textFormat);
        sheet->writeString(row, 5, entry.group(), textFormat);
        sheet->writeString(row, 6, entry.accountNumber(), textFormat);
        sheet->writeString(row, 7, entry.account(), textFormat);
        sheet->writeNumber(row, 8, rate, numberFormat);
        sheet->writeNumber(row, 9, gross, numberFormat);
        sheet->writeNumber(row, 10, net, numberFormat);
        sheet->writeString(row, 11, entry.comment(), textFormat);
    }

    // The sums run from the header row (its labels are text) to the last entry.
    const int lastRow = row + 1; // as the spreadsheet counts
    const QString openLabel = QStringLiteral("%1:").arg(options.openItems);
    // With three entries row ends at 7 and lastRow is 8: the gross formula is =SUM(J5:J8) in J10
    // and the net one =SUM(K5:K8) in K11. Without entries both cover only the header cell, whose
    // text counts as nothing, and the stored results are 0.
    sheet->writeString(row + 2, 8, QStringLiteral("%1, %2:").arg(options.balance, options.withTaxes), textFormat);
    sheet->writeFormula(row + 2, 9, QStringLiteral("=SUM(J5:J%1)").arg(lastRow), grossSum, numberFormat);
    sheet->writeString(row + 3, 9, QStringLiteral("%1, %2:").arg(options.balance, options.withoutTaxes), titleFormat);
    sheet->writeFormula(row + 3, 10, QStringLiteral("=SUM(K5:K%1)").arg(lastRow), netSum, netTotalFormat);
    // Written as plain numbers, so unlike the balances they do not follow later edits of the rows.
    // Each label stands in the column left of its sum.
    if (options.showUnpaid) {
        sheet->writeString(row + 5, 8, openLabel, openLabelFormat);
        sheet->writeNumber(row + 5, 9, double(openGross), openSumFormat);
        sheet->writeString(row + 6, 9, openLabel, openNetLabelFormat);
        sheet->writeNumber(row + 6, 10, double(openNet), openNetSumFormat);
    }
    return book.save();
}

Status writeWorkbookForItems(const RecordList& entries, const QString& title, const QString& path,
                             const SettingsStore& settings, const QLocale& locale)
{
    return writeWorkbook(entries, title, path, WorkbookOptions::fromSettings(settings), locale);
}

} // namespace selvano

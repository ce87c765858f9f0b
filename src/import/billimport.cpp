// The Bill import (billimport.h): every line of every invoice becomes an
// income entry of the preview list it shares with the GrandTotal import;
// Import adds them all to the selected tab.
#include "import/billimport.h"

#include "import/billfile.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "import/importshared.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace selvano {

namespace {

// Applies the date choice to the preview rows when every row's invoice can
// give it; otherwise tells the user which cannot and changes no row.
bool applyBillDateChoice(ImportController& core, const RecordList& rows, int tag)
{
    // The whole list is searched before the first date is written, so a refusal for the last row
    // still leaves the earlier rows as they were. The result is a row index, and any value below 0
    // means that every invoice can give the date.
    const qsizetype lacking = firstEntryWithoutBillDate(rows, tag);
    if (lacking < 0) {
        applyBillDate(rows, tag);
        return true;
    }
    const Dict& invoice = ItemView(*rows.at(lacking)).sourceRecord();
    // The user knows an invoice by its number; the title stands in only when the number is empty.
    QString name = invoice.value(QStringLiteral("number")).toString();
    if (name.isEmpty())
        name = invoice.value(QStringLiteral("title")).toString();
    const QString place = core.loc(QStringLiteral("Invoice “%1”")).arg(name);
    QString message;
    // Choice 2 can fail for two reasons, and the status is looked at first. An invoice with status
    // 1 and no paid date is therefore reported as not marked as paid, not as lacking a date.
    if (tag == 2 && invoice.value(QStringLiteral("status")).toInt() != 3) {
        message = core.loc(QStringLiteral("You've selected 'Paid' to be used as the entry date for imported Bill items "
                                          "but some of them were not marked as paid yet. Therefore, you can't use "
                                          "'Paid' as the entry date."))
                  + QLatin1Char(' ') + core.loc(QStringLiteral("%1 is not marked as paid.")).arg(place);
    } else {
        // The last branch serves every tag other than 1 and 2. Both callers pass only tags for
        // which billDateKey gives a key, so here that means 3.
        const char* text = tag == 1 ? "%1 has no due date. Therefore, you can't use 'Due' as the entry date for the "
                                      "imported Bill items."
                           : tag == 2 ? "%1 has no paid date. Therefore, you can't use 'Paid' as the entry date for "
                                        "the imported Bill items."
                                      : "%1 has no sent date. Therefore, you can't use 'Sent' as the entry date for "
                                        "the imported Bill items.";
        message = core.loc(QString::fromUtf8(text)).arg(place);
    }
    core.showError(message);
    return false;
}

} // namespace

BillImport::BillImport(ImportController& core) : m_core(core) {}

// Works in two stages. Everything that can refuse the file runs first and fills only a local list;
// after that the shared preview list is replaced, dated and shown. A step that can fail belongs
// before the replacement, or a refused file would cost the user the previous preview.
void BillImport::createBillDics()
{
    if (!m_core.requireTab())
        return;
    const Services& s = m_core.services();
    if (!m_core.openSheet().isEmpty()) {
        // The open preview waits for the user; it stays as it is.
        Alert a;
        a.style = Alert::Style::Informational;
        a.title = m_core.loc(QStringLiteral("Hint!"));
        a.message = m_core.loc(QStringLiteral("Another import is waiting for your confirmation. Import or cancel it "
                                              "first, then send the Bill invoices again. Nothing was changed."));
        a.buttons = {QStringLiteral("OK")};
        a.cancelButton = 0;
        s.alerts->runModal(a);
        return;
    }
    const QString path = s.settings->get(settingkeys::importFilePath);
    const Result<Array> invoices = readBillFile(path, s.localizer);
    if (!invoices) {
        if (s.log)
            s.log->line(QStringLiteral("Bill import refused: ") + path);
        m_core.showError(invoices.error());
        return;
    }
    // The rows of all invoices gather here. If the third of five invoices is refused, the rows of
    // the first two are dropped with this list and no sheet opens.
    RecordList rows;
    for (qsizetype i = 0; i < invoices->size(); ++i)
        if (!importItemsFromDictionary(invoices->at(i).toDict(), i, rows))
            return;

    // Only now is the preview list replaced: entries imported earlier stay in their tabs.
    ImportPreview& preview = m_core.preview();
    ArrayController* list = preview.importArrayController();
    *list->content() = rows;
    // The content was written through its pointer, so the controller has to be told. The
    // rearranging must come before the date choice below, which works on arrangedObjects and not
    // on the content.
    list->contentDidChange();
    list->rearrangeObjects();
    // The kept date choice dates the rows from the start, when every invoice can give it.
    m_billDateTag = 0;
    // A kept value without an invoice key, such as 0, is passed over without a message: the rows
    // then get no date here and the applied tag stays 0. A kept choice that an invoice cannot give
    // shows its alert before the sheet opens, and the import still goes on.
    const int kept = int(s.settings->get(settingkeys::billImportDate));
    if (!billDateKey(kept).isEmpty()) {
        if (applyBillDateChoice(m_core, list->arrangedObjects(), kept))
            m_billDateTag = kept;
        else
            preview.scheduleZeroTag();
    }
    if (s.log)
        s.log->line(QStringLiteral("Bill import: %1 invoices, %2 rows in the preview").arg(invoices->size()).arg(rows.size()));
    emit preview.previewChanged();
    openBillImportSheet();
}

// Converts one invoice completely before anything is appended, so a refused line leaves the list
// as it was. The caller has to stop at false, because the message has already been shown.
bool BillImport::importItemsFromDictionary(const Dict& invoice, qsizetype index, RecordList& into)
{
    const Services& s = m_core.services();
    m_billDictionary = invoice;
    const QString file = QFileInfo(s.settings->get(settingkeys::importFilePath)).fileName();
    // Rates, account and category are read from the settings again for each invoice. Entries come
    // from the controller's newEntry through the callback.
    const Result<RecordList> made = billInvoiceEntries(
        invoice, index, configuredRates(*s.settings), [this] { return m_core.newEntry(); },
        previewChoice(*s.settings, settingkeys::billImportAccount),
        previewChoice(*s.settings, settingkeys::billImportCategory), file, s.localizer);
    if (!made) {
        m_core.showError(made.error());
        return false;
    }
    into += *made;
    return true;
}

void BillImport::openBillImportSheet()
{
    m_core.beginSheet(ImportController::kBillImportSheet);
}

// Reads the choice from the settings, so the sheet has to store it there before calling. The
// setting and m_billDateTag can differ only until this returns or the preview has dealt with the
// scheduled zero: success moves the tag to the setting, and refusal moves the setting back.
void BillImport::applyBillDateAll()
{
    if (!m_core.isSheetOpen(ImportController::kBillImportSheet))
        return;
    SettingsStore& settings = *m_core.services().settings;
    const int tag = int(settings.get(settingkeys::billImportDate));
    if (billDateKey(tag).isEmpty())
        return; // the dates stay as they are
    ImportPreview& preview = m_core.preview();
    // Busy is switched on only after the early returns, and all three outcomes below run into the
    // one line that switches it off.
    preview.setPreviewBusy(true);
    ArrayController* list = preview.importArrayController();
    // Example: the rows carry 1 and the user picks 2, but one invoice has status 1. The rows keep
    // their due dates and the setting returns to 1. Had the rows carried 0, there would be no
    // earlier choice to restore, and the preview is asked to schedule the zero tag instead.
    if (applyBillDateChoice(m_core, list->arrangedObjects(), tag)) {
        m_billDateTag = tag;
        list->rearrangeObjects();
        emit preview.previewChanged();
    } else if (m_billDateTag == 0) {
        preview.scheduleZeroTag();
    } else {
        // Back to the choice the rows carry.
        settings.set(settingkeys::billImportDate, m_billDateTag);
    }
    preview.setPreviewBusy(false);
}

bool BillImport::doTheBillImport()
{
    if (!m_core.isSheetOpen(ImportController::kBillImportSheet) || !m_core.requireTab())
        return false;
    ImportPreview& preview = m_core.preview();
    preview.setPreviewBusy(true);
    // This return lies between the two busy calls, so it has to clear the busy state itself. Any
    // further early return added below needs the same.
    if (!preview.getAccountNumberForBillImport()) {
        preview.setPreviewBusy(false);
        return false; // the sheet stays open for another choice
    }
    // The amount step has to run before the rows are fetched and added, since the entries go into
    // the tab as they stand at that moment.
    preview.doTheMathForBillImport();
    const RecordList rows = preview.importArrayController()->arrangedObjects();
    // An empty preview skips the adding, but the sheet still ends and the result is true.
    if (!rows.isEmpty())
        m_core.addImportedEntries(rows);
    if (Log* log = m_core.services().log)
        log->line(QStringLiteral("Bill import: %1 entries added").arg(rows.size()));
    preview.setPreviewBusy(false);
    m_core.didEndSheet(ImportController::kBillImportSheet);
    return true;
}

// Only the sheet ends here. The preview list is not emptied; the next createBillDics that gets
// through its checks replaces it.
void BillImport::cancelBillSheet()
{
    m_core.didEndSheet(ImportController::kBillImportSheet);
}

void BillImport::openBillImportSheetAction()
{
    Alert a;
    a.style = Alert::Style::Informational;
    a.title = m_core.loc(QStringLiteral("Bill Import"));
    a.message = m_core.loc(QStringLiteral("The import from Bill works without having to move files all over the "
                                          "place. All you have to do is use the menu command 'Send Invoices To "
                                          "brevalo 2014' in Bill and select the appropriate time period."));
    a.buttons = {QStringLiteral("OK")};
    a.cancelButton = 0;
    m_core.services().alerts->runModal(a);
}

} // namespace selvano

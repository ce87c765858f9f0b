// The Bill import (files handed over as ".brevobill"): every line of every
// invoice becomes an income entry of the preview list it shares with the
// GrandTotal import; Import adds them all to the selected tab. There is no
// duplicate check: a file handed over twice is there twice.
#include "import/billfile.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "import/importshared.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace selvano {

const QString ImportController::kBillImportSheet = QStringLiteral("BillImportAlert");

namespace {

// Applies the date choice to the preview rows when every row's invoice can
// give it; otherwise tells the user which cannot and changes no row.
bool applyBillDateChoice(ImportController& core, const RecordList& rows, int tag)
{
    const qsizetype lacking = firstEntryWithoutBillDate(rows, tag);
    if (lacking < 0) {
        applyBillDate(rows, tag);
        return true;
    }
    const Dict& invoice = ItemView(*rows.at(lacking)).sourceRecord();
    QString name = invoice.value(QStringLiteral("number")).toString();
    if (name.isEmpty())
        name = invoice.value(QStringLiteral("title")).toString();
    const QString place = core.loc(QStringLiteral("Invoice “%1”")).arg(name);
    QString message;
    if (tag == 2 && invoice.value(QStringLiteral("status")).toInt() != 3) {
        message = core.loc(QStringLiteral("You've selected 'Paid' to be used as the entry date for imported Bill items "
                                          "but some of them were not marked as paid yet. Therefore, you can't use "
                                          "'Paid' as the entry date."))
                  + QLatin1Char(' ') + core.loc(QStringLiteral("%1 is not marked as paid.")).arg(place);
    } else {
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

void ImportController::createBillDics()
{
    if (!requireTab())
        return;
    if (!m_openSheet.isEmpty()) {
        // The open preview waits for the user; it stays as it is.
        Alert a;
        a.style = Alert::Style::Informational;
        a.title = loc(QStringLiteral("Hint!"));
        a.message = loc(QStringLiteral("Another import is waiting for your confirmation. Import or cancel it first, "
                                       "then send the Bill invoices again. Nothing was changed."));
        a.buttons = {QStringLiteral("OK")};
        a.cancelButton = 0;
        m_s.alerts->runModal(a);
        return;
    }
    const QString path = m_s.settings->stringValue(QStringLiteral("importFilePath"));
    const Result<Array> invoices = readBillFile(path, m_s.localizer);
    if (!invoices) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Bill import refused: ") + path);
        showError(invoices.error());
        return;
    }
    RecordList rows;
    for (qsizetype i = 0; i < invoices->size(); ++i)
        if (!importItemsFromDictionary(invoices->at(i).toDict(), i, rows))
            return;

    // Only now is the preview list replaced: entries imported earlier stay in their tabs.
    ArrayController* list = importArrayController();
    *list->content() = rows;
    list->contentDidChange();
    list->rearrangeObjects();
    // The kept date choice dates the rows from the start, when every invoice can give it.
    m_billDateTag = 0;
    const int kept = int(m_s.settings->integerValue(importpreview::kBillDateSetting));
    if (!billDateKey(kept).isEmpty()) {
        if (applyBillDateChoice(*this, list->arrangedObjects(), kept))
            m_billDateTag = kept;
        else
            scheduleZeroTag();
    }
    if (m_s.log)
        m_s.log->line(QStringLiteral("Bill import: %1 invoices, %2 rows in the preview").arg(invoices->size()).arg(rows.size()));
    emit previewChanged();
    openBillImportSheet();
}

bool ImportController::importItemsFromDictionary(const Dict& invoice, qsizetype index, RecordList& into)
{
    m_billDictionary = invoice;
    const QString file = QFileInfo(m_s.settings->stringValue(QStringLiteral("importFilePath"))).fileName();
    const Result<RecordList> made = billInvoiceEntries(
        invoice, index, configuredRates(*m_s.settings), [this] { return newEntry(); },
        previewChoice(*m_s.settings, importpreview::kAccountSetting),
        previewChoice(*m_s.settings, importpreview::kCategorySetting), file, m_s.localizer);
    if (!made) {
        showError(made.error());
        return false;
    }
    into += *made;
    return true;
}

void ImportController::openBillImportSheet()
{
    beginSheet(kBillImportSheet);
}

void ImportController::applyBillDateAll()
{
    if (!isSheetOpen(kBillImportSheet))
        return;
    const int tag = int(m_s.settings->integerValue(importpreview::kBillDateSetting));
    if (billDateKey(tag).isEmpty())
        return; // the dates stay as they are
    setPreviewBusy(true);
    ArrayController* list = importArrayController();
    if (applyBillDateChoice(*this, list->arrangedObjects(), tag)) {
        m_billDateTag = tag;
        list->rearrangeObjects();
        emit previewChanged();
    } else if (m_billDateTag == 0) {
        scheduleZeroTag();
    } else {
        // Back to the choice the rows carry.
        m_s.settings->setInteger(importpreview::kBillDateSetting, m_billDateTag);
    }
    setPreviewBusy(false);
}

bool ImportController::doTheBillImport()
{
    if (!isSheetOpen(kBillImportSheet) || !requireTab())
        return false;
    setPreviewBusy(true);
    if (!getAccountNumberForBillImport()) {
        setPreviewBusy(false);
        return false; // the sheet stays open for another choice
    }
    doTheMathForBillImport();
    const RecordList rows = importArrayController()->arrangedObjects();
    if (!rows.isEmpty())
        addImportedEntries(rows);
    if (m_s.log)
        m_s.log->line(QStringLiteral("Bill import: %1 entries added").arg(rows.size()));
    setPreviewBusy(false);
    didEndSheet(kBillImportSheet);
    return true;
}

void ImportController::cancelBillSheet()
{
    didEndSheet(kBillImportSheet);
}

void ImportController::openBillImportSheetAction()
{
    Alert a;
    a.style = Alert::Style::Informational;
    a.title = loc(QStringLiteral("Bill Import"));
    a.message = loc(QStringLiteral("The import from Bill works without having to move files all over the place. All "
                                   "you have to do is use the menu command 'Send Invoices To brevalo 2014' in Bill "
                                   "and select the appropriate time period."));
    a.buttons = {QStringLiteral("OK")};
    a.cancelButton = 0;
    m_s.alerts->runModal(a);
}

} // namespace selvano

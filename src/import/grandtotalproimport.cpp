// The newer GrandTotal import (files handed over as ".brevo", or chosen as ".selpro").
#include "import/grandtotalproimport.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "import/importshared.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QLocale>

namespace selvano {

namespace {

// A rate as the user typed it: "19", "7,5" in German, "7.5" in English.
QString rateText(float rate)
{
    // Seven significant digits hide the error of a float widened to double: 7.7 is held as about
    // 7.6999998 and still prints as 7.7, with the locale's decimal separator.
    return QLocale().toString(double(rate), 'g', 7);
}

} // namespace

GrandTotalProImport::GrandTotalProImport(ImportController& core) : m_core(core) {}

// The keys are read as UTF-8 because some hold characters outside ASCII, such as “ and ….
QString GrandTotalProImport::loc(const char* key) const
{
    return m_core.loc(QString::fromUtf8(key));
}

// Reads and checks the file before asking anything, so an unusable file is refused without a
// question. The sheet opens last, once createGTDictionaries has filled the preview.
void GrandTotalProImport::openProImportSheet()
{
    if (!m_core.requireTab())
        return;
    const Services& s = m_core.services();
    // Any open import sheet stops the run, not just this one, because the preview list is shared
    // through the controller and would be overwritten.
    if (!m_core.openSheet().isEmpty()) {
        // The open preview waits for the user; it stays as it is.
        runNotice(s.alerts, Alert::Style::Informational,
                  loc("Hint!"),
                  loc("Another import is waiting for your confirmation. Import or cancel it first, then hand the "
                      "GrandTotal invoices over again. Nothing was changed."));
        return;
    }

    const QString path = s.settings->get(settingkeys::importFilePath);
    auto read = readGTInvoices(path);
    if (auto* problem = std::get_if<GTProblem>(&read)) {
        // Set even though the import is refused, because problemText takes the file name from
        // m_path.
        m_path = path;
        if (s.log)
            s.log->line(QStringLiteral("GrandTotal import refused: %1 %2").arg(path, problem->detail));
        m_core.showError(problemText(*problem));
        return;
    }

    Alert ask;
    ask.style = Alert::Style::Informational;
    ask.title = loc("How do you want brevalo to handle the GrandTotal data?");
    ask.message = loc("Should brevalo create just one single entry for each invoice or do you want brevalo to create "
                      "individual entries for every single item on your invoices?");
    ask.buttons = {loc("Create one invoice…"), loc("Create individual entries…"), loc("Cancel")};
    ask.cancelButton = 2;
    const int answer = s.alerts->runModal(ask);
    // Any answer but the two import buttons leaves here, before a member has changed.
    if (answer != kAlertDefault && answer != kAlertAlternate)
        return;

    // createGTDictionaries works from the members, not from arguments, so the new invoices, kind
    // and path go in first and the old ones are kept for the way back.
    const Array before = std::exchange(m_gtArray, std::get<Array>(std::move(read)));
    const GTImportKind kindBefore = std::exchange(m_kind, answer == kAlertDefault ? GTImportKind::PerInvoice
                                                                                   : GTImportKind::PerLine);
    const QString pathBefore = std::exchange(m_path, path);
    // On failure the error has already been shown and m_previews is untouched. Putting the old
    // array back keeps the two together, since each preview refers to its invoice by index.
    if (!createGTDictionaries()) {
        m_gtArray = before;
        m_kind = kindBefore;
        m_path = pathBefore;
        return;
    }
    if (s.log)
        s.log->line(QStringLiteral("GrandTotal import: %1 invoices, %2 rows in the preview")
                        .arg(m_gtArray.size())
                        .arg(m_previews.size()));
    m_core.beginSheet(ImportController::kGTProImportSheet);
}

bool GrandTotalProImport::createGTDictionaries()
{
    const Services& s = m_core.services();
    GTPreviewSettings settings;
    settings.kind = m_kind;
    settings.rates = configuredRates(*s.settings);
    settings.account = previewChoice(*s.settings, settingkeys::billImportAccount);
    settings.category = previewChoice(*s.settings, settingkeys::billImportCategory);
    // The result is held locally until it is known to be good. On a problem, such as a rate that
    // is not configured, the previews, the list and the date choice stay as they were.
    auto made = makeGTPreviews(m_gtArray, settings, [this] { return m_core.newEntry(); });
    if (auto* problem = std::get_if<GTProblem>(&made)) {
        m_core.showError(problemText(*problem));
        return false;
    }
    m_previews = std::get<std::vector<GTPreview>>(std::move(made));
    // firstInvoiceWithout gives -1 when no invoice lacks the date, so this is true only if every
    // invoice has a "datePaid".
    m_isGTPaid = firstInvoiceWithout(m_gtArray, QStringLiteral("datePaid")) < 0;

    // The list receives the same record pointers that m_previews holds, so a date set through
    // m_previews shows in the list as well.
    RecordList entries;
    entries.reserve(qsizetype(m_previews.size()));
    for (const GTPreview& p : m_previews)
        entries.append(p.entry);
    ArrayController* list = m_core.preview().importArrayController();
    *list->content() = entries;
    // The content was replaced through a pointer, so the controller is told of it by hand before
    // it arranges the rows.
    list->contentDidChange();
    list->rearrangeObjects();
    // Back to 0, for which gtDateKey gives no key: a new preview starts without a date choice.
    // This comes before the signal, so whoever answers it already reads the new setting.
    s.settings->set(settingkeys::grandTotalImportDate, 0);
    emit m_core.preview().previewChanged();
    return true;
}

// Gives every preview entry the date its invoice holds under the chosen key, or changes none of
// them.
void GrandTotalProImport::applyGTDateAll()
{
    const Services& s = m_core.services();
    const qint64 choice = s.settings->get(settingkeys::grandTotalImportDate);
    const QString key = gtDateKey(choice);
    // Leaves before the busy flag is set, so there is nothing to undo.
    if (key.isEmpty() || m_previews.empty())
        return;
    m_core.preview().setPreviewBusy(true);
    // All invoices are checked before the first entry is changed. If the third of five lacks the
    // date, the first two are not altered either.
    const int lacking = firstInvoiceWithout(m_gtArray, key);
    if (lacking >= 0) {
        Alert a;
        a.title = loc("Error!");
        if (choice == 2) {
            a.message = loc("You've selected 'Paid' to be used as the entry date for imported GrandTotal items but "
                            "some of them were not marked as paid yet. Therefore, you can't use 'Paid' as the entry "
                            "date.");
        } else {
            // Due and Sent name the first invoice that lacks the date; the message for Paid speaks
            // of the items in general.
            a.message = (choice == 1 ? loc("%1 has no due date. Therefore, you can't use 'Due' as the entry date for "
                                           "the imported GrandTotal items.")
                                     : loc("%1 has no sent date. Therefore, you can't use 'Sent' as the entry date "
                                           "for the imported GrandTotal items."))
                            .arg(invoicePlace(lacking));
        }
        a.buttons = {QStringLiteral("OK")};
        a.cancelButton = 0;
        s.alerts->runModal(a);
        m_core.preview().scheduleZeroTag();
        // Both ways out must clear the busy flag set above.
        m_core.preview().setPreviewBusy(false);
        return;
    }
    for (const GTPreview& p : m_previews) {
        // The index leads from the entry to its invoice, so all entries made from the lines of one
        // invoice get the same date.
        const Value date = m_gtArray[p.invoice].toDict().value(key);
        ItemEdit entry(*p.entry);
        entry.setDate(date);
        // Replaces the invoice dictionary that makeGTPreviews stored here. Another date choice
        // still works afterwards, because dates are read from m_gtArray and not from the entry.
        entry.setSourceRecord(Value::string(QString()));
    }
    // The entries were edited in place, so the list has to be arranged again.
    m_core.preview().importArrayController()->rearrangeObjects();
    emit m_core.preview().previewChanged();
    m_core.preview().setPreviewBusy(false);
}

// Adds the previewed entries to the tab, except those whose identity it already holds. False means
// that nothing was added and the sheet was not closed; true means that the sheet has ended, even
// if every entry was skipped.
bool GrandTotalProImport::doTheProImport()
{
    if (!m_core.isSheetOpen(ImportController::kGTProImportSheet) || !m_core.requireTab())
        return false;
    const Services& s = m_core.services();
    m_core.preview().setPreviewBusy(true);
    // Comes before the amounts are worked out and before the tab is touched, so a refusal here
    // needs only the busy flag cleared.
    if (!m_core.preview().getAccountNumberForBillImport()) {
        m_core.preview().setPreviewBusy(false);
        return false; // the sheet stays open for another choice
    }
    m_core.preview().doTheMathForBillImport();

    // The identities of every entry of the tab, whatever the list shows.
    m_gtIDSet.clear();
    for (const RecordPtr& entry : ThelistView(*m_core.selectedTab()).entries()) {
        // Entries without an identity are left out of the set and are never skipped below, so
        // importing them twice adds them twice.
        const QString id = gtIdentity(ItemView(*entry).grandTotalUid());
        if (!id.isEmpty())
            m_gtIDSet.insert(id);
    }
    // Taken from the list as it is arranged now, so entries are added in the order shown.
    const RecordList previews = m_core.preview().importArrayController()->arrangedObjects();
    RecordList accepted;
    qsizetype skipped = 0;
    for (const RecordPtr& entry : previews) {
        const QString id = gtIdentity(ItemView(*entry).grandTotalUid());
        // Only what the tab held before: two invoices of one file with the same identity both come in.
        if (!id.isEmpty() && m_gtIDSet.contains(id)) {
            ++skipped;
            continue;
        }
        accepted.append(entry);
    }
    // When everything is already in the tab nothing is added, but the sheet still ends and the
    // notice below says so.
    if (!accepted.isEmpty())
        m_core.addImportedEntries(accepted);
    if (s.log)
        s.log->line(QStringLiteral("GrandTotal import: %1 entries added, %2 already in the tab")
                        .arg(accepted.size())
                        .arg(skipped));
    m_core.preview().setPreviewBusy(false);
    // Ends the sheet before the notice is run. The counts and lists used after this are local, so
    // clearing the members does not affect them.
    endSheet();
    if (skipped > 0) {
        // With five previews of which two were known, the text reads "2 from 5 items".
        runNotice(s.alerts, Alert::Style::Informational,
                  loc("Hinweis!"),
                  loc("%1 from %2 items were not imported since they already existed in the tab. You may want to "
                      "check this to be on the safe side.")
                      .arg(skipped)
                      .arg(previews.size()));
    }
    return true;
}

// Nothing has to be taken back, since entries reach the tab only through doTheProImport.
void GrandTotalProImport::cancelProSheet()
{
    endSheet();
}

void GrandTotalProImport::endSheet()
{
    // The invoices are the sheet's; the rows stay in the preview list until the next import.
    m_gtArray.clear();
    // Cleared together with m_gtArray, because each preview holds an index into that array. An
    // empty m_previews also makes applyGTDateAll return early.
    m_previews.clear();
    m_core.didEndSheet(ImportController::kGTProImportSheet);
}

// Takes the 0-based index that firstInvoiceWithout returns; the 1 is added only for display, so
// index 0 reads as invoice 1.
QString GrandTotalProImport::invoicePlace(int index) const
{
    const QString name = m_gtArray.value(index).toDict().value(QStringLiteral("name")).toString();
    return name.isEmpty() ? loc("Invoice %1 of the file").arg(index + 1) : loc("Invoice “%1”").arg(name);
}

QString GrandTotalProImport::problemText(const GTProblem& p) const
{
    using Kind = GTProblem::Kind;
    // fileName() is empty for a path that ends in a slash; the whole path is shown then.
    const QString file = QFileInfo(m_path).fileName().isEmpty() ? m_path : QFileInfo(m_path).fileName();
    // These three concern the whole file and have no invoice to name, so they return before a
    // place is put together.
    switch (p.kind) {
    case Kind::Unreadable:
        return loc("The GrandTotal file “%1” cannot be read. It may be missing, damaged or incomplete. Nothing was "
                   "imported.")
            .arg(file);
    case Kind::NotAList:
        return loc("The file “%1” holds no list of GrandTotal invoices. Nothing was imported.").arg(file);
    case Kind::NoInvoices:
        return loc("The GrandTotal file “%1” holds no invoices. Nothing was imported.").arg(file);
    default:
        break;
    }
    QString place;
    // A line number above 0 means the fault lies in a line. Line and invoice already count from 1
    // here, unlike the index invoicePlace takes, so nothing is added.
    if (p.line > 0) {
        place = p.invoiceName.isEmpty() ? loc("Line %1 of invoice %2 of the file").arg(p.line).arg(p.invoice)
                                        : loc("Line %1 of invoice “%2”").arg(p.line).arg(p.invoiceName);
    } else {
        place = p.invoiceName.isEmpty() ? loc("Invoice %1 of the file").arg(p.invoice)
                                        : loc("Invoice “%1”").arg(p.invoiceName);
    }
    QString what;
    switch (p.kind) {
    case Kind::InvoiceNotDictionary:
        what = loc("This is not an invoice.");
        break;
    case Kind::LineNotDictionary:
        what = loc("This is not an invoice line.");
        break;
    case Kind::NotAText:
        what = loc("“%1” is not a text.").arg(p.key);
        break;
    case Kind::NotANumber:
        what = loc("“%1” is not a number.").arg(p.key);
        break;
    case Kind::NotADate:
        what = loc("“%1” is not a date.").arg(p.key);
        break;
    case Kind::ItemsNotAList:
        what = loc("“items” is not a list of invoice lines.");
        break;
    case Kind::AbsurdAmount:
        what = loc("“%1” is not a usable amount.").arg(p.key);
        break;
    case Kind::UnknownRate: {
        // The rates are read from the settings again because the problem carries only the rate
        // that failed.
        const auto rates = configuredRates(*m_core.services().settings);
        // Both values go into one arg() call, which fills the markers in a single pass, so percent
        // signs in the inserted list of rates cannot be taken for markers.
        what = loc("The VAT rate %1 % is none of the configured VAT rates (%2).")
                   .arg(rateText(p.rate),
                        QStringLiteral("%1 %, %2 %, %3 %").arg(rateText(rates[0]), rateText(rates[1]), rateText(rates[2])));
        break;
    }
    case Kind::MixedRates:
        what = loc("Its lines carry different VAT rates, or VAT and no VAT, so one entry cannot hold it. Import one "
                   "entry per line instead.");
        break;
    default:
        break;
    }
    // One call with three arguments for the same reason: a file or invoice name that contains "%2"
    // is inserted as it stands.
    return loc("The GrandTotal file “%1” cannot be imported. %2: %3 Nothing was imported.").arg(file, place, what);
}

} // namespace selvano

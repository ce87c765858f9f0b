/*
 * Holds entries between the reading of a file and the confirmed import, and changes them in bulk.
 * A sheet stores a choice in the settings first; the apply operations then read it back, copy it
 * into the arranged rows, rearrange the list and emit previewChanged. The account step checks the
 * titles of all rows before it writes any, so a refusal leaves the rows as they were. The plain
 * functions work on lists and records, while ImportPreview supplies the list, the settings and the
 * signals.
 */
#include "import/importpreview.h"

#include "import/importshared.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace selvano {

ArrayController* makeImportArrayController(QObject* parent)
{
    auto* list = new ArrayController(RecordType::Item, parent);
    list->setObjectName(QStringLiteral("importArrayController"));
    list->setContent(std::make_shared<RecordList>());
    list->setSortDescriptors({{propertyPath(ItemKeys::number()), true}});
    return list;
}

QString previewChoice(const SettingsStore& settings, const StringSetting& key)
{
    return settings.get(key);
}

void setOnEveryEntry(const RecordList& entries, const QString& key, const QString& text)
{
    const Value value = Value::string(text); // one text for all rows
    for (const RecordPtr& entry : entries) {
        // Going back to no choice must also clear what an earlier choice wrote, so the key is
        // removed rather than the row skipped.
        if (text.isEmpty())
            entry->properties().remove(key);
        else
            entry->setValue(key, value);
    }
}

QString accountMissingFromChart(const ArrayController& accounts, const RecordList& entries)
{
    // Without accounts there is nothing to check against, so no title counts as missing.
    if (!accounts.content() || accounts.content()->isEmpty())
        return QString();
    QSet<QString> found; // each title looked up once
    for (const RecordPtr& entry : entries) {
        const QString title = ItemView(*entry).account();
        if (title.isEmpty() || found.contains(title))
            continue;
        if (!accountByTitle(accounts, title))
            return title;
        found.insert(title);
    }
    return QString();
}

void applyAccountsByTitle(const ArrayController& accounts, const RecordList& entries)
{
    if (!accounts.content() || accounts.content()->isEmpty())
        return;
    // Each title looked up once; an account's title and number held once for all its rows.
    QHash<QString, std::pair<Value, Value>> byTitle;
    for (const RecordPtr& entry : entries) {
        const QString title = ItemView(*entry).account();
        if (title.isEmpty())
            continue;
        auto it = byTitle.find(title);
        if (it == byTitle.end()) {
            const RecordPtr account = accountByTitle(accounts, title);
            // A title the chart lacks is kept as a pair of null values, so its further rows skip
            // the chart search too.
            it = byTitle.insert(title, account ? std::pair{Value::string(AccountView(*account).title()),
                                                           Value::string(AccountView(*account).number())}
                                               : std::pair{Value(), Value()});
        }
        if (it->first.isNull())
            continue;
        entry->setValue(ItemKeys::account(), it->first);
        entry->setValue(ItemKeys::accountNumber(), it->second);
    }
}

void applyPreviewAmounts(Record& entry)
{
    const ItemView view(entry);
    const float gross = view.enteredAmount();
    const bool withVat = view.hasVat();
    // Without VAT the rate is forced to 0, so a rate still stored on the entry stays out of the
    // arithmetic.
    const float rate = withVat ? view.taxRate() : 0.0f;
    applyImportedAmounts(entry, 2, withVat, rate, gross);
}

// --- the entries controller's operations on the preview list -------------------

ImportPreview::ImportPreview(const Services& services, ArrayController* accounts, QObject* parent)
    : QObject(parent), m_s(services), m_accounts(accounts), m_importArrayController(makeImportArrayController(this))
{
}

ImportPreview::~ImportPreview() = default;

void ImportPreview::applyBillAccountAll()
{
    ArrayController* list = importArrayController();
    setOnEveryEntry(list->arrangedObjects(), ItemKeys::account(),
                    previewChoice(*m_s.settings, settingkeys::billImportAccount));
    // Comes after the loop, so the rows are not reordered while they are being walked.
    list->rearrangeObjects();
    emit previewChanged();
}

void ImportPreview::applyBillCategoryAll()
{
    ArrayController* list = importArrayController();
    setOnEveryEntry(list->arrangedObjects(), ItemKeys::group(),
                    previewChoice(*m_s.settings, settingkeys::billImportCategory));
    list->rearrangeObjects();
    emit previewChanged();
}

void ImportPreview::delayedZeroTag()
{
    // Both choices are reset, whichever sheet asked for it; a sheet follows through its connection
    // to SettingsStore::changed.
    m_s.settings->set(settingkeys::billImportDate, 0);
    m_s.settings->set(settingkeys::grandTotalImportDate, 0);
}

void ImportPreview::scheduleZeroTag()
{
    // The preview may be destroyed during the delay; the QPointer is then null and the callback
    // does nothing.
    QPointer<ImportPreview> self(this);
    m_s.scheduler->performAfterDelay(importpreview::kZeroTagDelay, [self] {
        if (self)
            self->delayedZeroTag();
    });
}

bool ImportPreview::getAccountNumberForBillImport()
{
    const RecordList& entries = importArrayController()->arrangedObjects();
    const QString missing = accountMissingFromChart(*m_accounts, entries);
    if (!missing.isEmpty()) {
        const auto loc = [this](const QString& key) { return m_s.localizer ? m_s.localizer->text(key) : key; };
        // The title is put in after the lookup, so the localizer key is the same for every
        // account.
        runNotice(m_s.alerts, Alert::Style::Warning, loc(QStringLiteral("Error!")),
                  loc(QStringLiteral("The account “%1” is not in the chart of accounts of this client. Choose "
                                     "another account, or none, and import again. Nothing was imported."))
                      .arg(missing));
        return false;
    }
    applyAccountsByTitle(*m_accounts, entries);
    return true;
}

void ImportPreview::doTheMathForBillImport()
{
    for (const RecordPtr& entry : importArrayController()->arrangedObjects())
        applyPreviewAmounts(*entry);
    // One signal for the whole pass, not one per row.
    emit previewChanged();
}

void ImportPreview::setPreviewBusy(bool busy)
{
    // A repeated state emits nothing. This is a flag and not a counter: a single false ends the
    // spinner even after several calls with true.
    if (m_previewBusy == busy)
        return;
    m_previewBusy = busy;
    emit previewBusyChanged(busy);
}

} // namespace selvano

#include "import/importpreview.h"

#include "import/importcontroller.h"
#include "import/importshared.h"
#include "model/recordviews.h"
#include "platform/mainloop.h"
#include "platform/settings.h"

#include <QPointer>

namespace selvano {

ArrayController* makeImportArrayController(QObject* parent)
{
    auto* list = new ArrayController(RecordType::Item, parent);
    list->setObjectName(QStringLiteral("importArrayController"));
    list->setContent(std::make_shared<RecordList>());
    list->setSortDescriptors({{propertyPath(ItemKeys::number()), true}});
    return list;
}

QString previewChoice(const SettingsStore& settings, const QString& key)
{
    return settings.stringValue(key);
}

void setOnEveryEntry(const RecordList& entries, const QString& key, const QString& text)
{
    for (const RecordPtr& entry : entries) {
        if (text.isEmpty())
            entry->properties().remove(key);
        else
            entry->setValue(key, Value::string(text));
    }
}

QString accountMissingFromChart(const ArrayController& accounts, const RecordList& entries)
{
    if (!accounts.content() || accounts.content()->isEmpty())
        return QString();
    for (const RecordPtr& entry : entries) {
        const QString title = ItemView(*entry).account();
        if (!title.isEmpty() && !accountByTitle(accounts, title))
            return title;
    }
    return QString();
}

void applyAccountsByTitle(const ArrayController& accounts, const RecordList& entries)
{
    if (!accounts.content() || accounts.content()->isEmpty())
        return;
    for (const RecordPtr& entry : entries) {
        const QString title = ItemView(*entry).account();
        if (title.isEmpty())
            continue;
        if (const RecordPtr account = accountByTitle(accounts, title))
            applyAccount(*entry, *account);
    }
}

void applyPreviewAmounts(Record& entry)
{
    const ItemView view(entry);
    const float gross = view.enteredAmount();
    const bool withVat = view.hasVat();
    const float rate = withVat ? view.taxRate() : 0.0f;
    applyImportedAmounts(entry, 2, withVat, rate, gross);
}

// --- the entries controller's operations on the preview list -------------------

void ImportController::applyBillAccountAll()
{
    ArrayController* list = importArrayController();
    setOnEveryEntry(list->arrangedObjects(), ItemKeys::account(),
                    previewChoice(*m_s.settings, importpreview::kAccountSetting));
    list->rearrangeObjects();
    emit previewChanged();
}

void ImportController::applyBillCategoryAll()
{
    ArrayController* list = importArrayController();
    setOnEveryEntry(list->arrangedObjects(), ItemKeys::group(),
                    previewChoice(*m_s.settings, importpreview::kCategorySetting));
    list->rearrangeObjects();
    emit previewChanged();
}

void ImportController::delayedZeroTag()
{
    m_s.settings->setInteger(importpreview::kBillDateSetting, 0);
    m_s.settings->setInteger(importpreview::kGTDateSetting, 0);
}

void ImportController::scheduleZeroTag()
{
    QPointer<ImportController> self(this);
    m_s.scheduler->performAfterDelay(importpreview::kZeroTagDelay, [self] {
        if (self)
            self->delayedZeroTag();
    });
}

bool ImportController::getAccountNumberForBillImport()
{
    const RecordList& entries = importArrayController()->arrangedObjects();
    const QString missing = accountMissingFromChart(*m_ctl.accountController, entries);
    if (!missing.isEmpty()) {
        showError(loc(QStringLiteral("The account “%1” is not in the chart of accounts of this client. Choose another "
                                     "account, or none, and import again. Nothing was imported."))
                      .arg(missing));
        return false;
    }
    applyAccountsByTitle(*m_ctl.accountController, entries);
    return true;
}

void ImportController::doTheMathForBillImport()
{
    for (const RecordPtr& entry : importArrayController()->arrangedObjects())
        applyPreviewAmounts(*entry);
    emit previewChanged();
}

void ImportController::setPreviewBusy(bool busy)
{
    if (m_previewBusy == busy)
        return;
    m_previewBusy = busy;
    emit previewBusyChanged(busy);
}

} // namespace selvano

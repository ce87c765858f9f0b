/*
 * Gathers the entries the exports write and hands them to the shared list writers and the DATEV
 * batch writer. The text methods read the controllers at the moment they are called, so a text
 * reflects the selection of that moment and nothing is cached between calls. For DATEV,
 * checkDatevNumbers can refuse before a path is chosen, and writeDatevBatchForItems then sorts,
 * formats, encodes and writes the batch.
 */
#include "export/exportwriters.h"

#include "export/datevbatch.h"
#include "export/entrylists.h"
#include "export/entryvalues.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace selvano {

ExportWriters::ExportWriters(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
}

QString ExportWriters::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

RecordList ExportWriters::tabEntries() const
{
    return m_ctl.itemsController ? m_ctl.itemsController->arrangedObjects() : RecordList();
}

QString ExportWriters::csvString() const
{
    return entryListCsv(tabEntries(), UnpaidPrefix::Yes, m_locale);
}

QString ExportWriters::csvStringMac() const
{
    return entryListCsvMac(tabEntries(), UnpaidPrefix::Yes, m_locale);
}

QString ExportWriters::xmlString() const
{
    return entryListXml(tabEntries(), UnpaidPrefix::Yes, m_locale);
}

RecordPtr ExportWriters::selectedYear() const
{
    return m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
}

QString ExportWriters::yearCsvString() const
{
    const RecordPtr year = selectedYear();
    // Without a selected year the list writer is not called at all.
    return year ? entryListCsv(yearEntries(*year), UnpaidPrefix::No, m_locale) : QString();
}

QString ExportWriters::yearCsvStringMac() const
{
    const RecordPtr year = selectedYear();
    return year ? entryListCsvMac(yearEntries(*year), UnpaidPrefix::No, m_locale) : QString();
}

QString ExportWriters::yearXmlString() const
{
    const RecordPtr year = selectedYear();
    return year ? entryListXml(yearEntries(*year), UnpaidPrefix::No, m_locale) : QString();
}

// Shows the alert itself, so a caller that gets false has nothing more to report; without an alert
// service the answer is still false.
bool ExportWriters::checkDatevNumbers() const
{
    if (m_s.settings && DatevSettings::from(*m_s.settings).hasNumbers())
        return true;
    if (m_s.alerts) {
        Alert a;
        a.style = Alert::Style::Warning;
        a.title = loc("Error!");
        a.message = loc(kDatevNumbersMissingMessage);
        a.buttons = {loc("OK")};
        m_s.alerts->runModal(a);
    }
    return false;
}

Status ExportWriters::writeDatevBatchForItems(const RecordList& items, const RecordPtr& year, const QString& path) const
{
    const DatevSettings settings = m_s.settings ? DatevSettings::from(*m_s.settings) : DatevSettings();
    // Checked again here because this method can be called without checkDatevNumbers having run; a
    // failure at this point leaves the disk untouched.
    if (!settings.hasNumbers())
        return Status::failure(loc(kDatevNumbersMissingMessage));

    // Sorting comes first because the logged begin and end dates are taken from the first and last
    // entries.
    const RecordList sorted = sortedByDate(items);
    if (m_s.log && !sorted.isEmpty()) {
        m_s.log->line(QStringLiteral("beginDate: %1").arg(entryDateTime(*sorted.first()).toString(Qt::ISODate)));
        m_s.log->line(QStringLiteral("endDate: %1").arg(entryDateTime(*sorted.last()).toString(Qt::ISODate)));
    }
    // The year is optional: without one the batch is built with an empty year text.
    const QString yearText = year ? YearView(*year).yearText() : QString();
    const QString text = datevBatchText(sorted, yearText, settings, Date::now().toDateTime());
    const QString target = datevTargetPath(path);
    const Status written = writeFileAtomically(target, datevBatchBytes(text));
    if (m_s.log) {
        m_s.log->line(QStringLiteral("DATEV: %1 bookings to %2").arg(sorted.size()).arg(target));
        m_s.log->line(QStringLiteral("error: %1").arg(written.error));
    }
    return written;
}

} // namespace selvano

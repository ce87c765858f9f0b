#pragma once
// The entry-list writers and the DATEV batch file as the tab export and the
// year export call them. The tab variants (the main window controller's
// csvString, csvStringMac and xmlString) write the entries the entries table
// presents, in its order, with the unpaid prefix; the year variants (the
// annual-report controller's) write the selected year's tabs in stored order,
// each tab by date, without it. Both go through the same writers
// (export/entrylists.h, export/datevbatch.h).
//
// The composition root makes one object for the whole run; the export
// dispatchers use it.
#include "model/record.h"
#include "model/sharedcontrollers.h"
#include "platform/result.h"
#include "platform/services.h"

#include <QLocale>
#include <QObject>
#include <QString>

namespace selvano {

class ExportWriters : public QObject {
    Q_OBJECT
public:
    ExportWriters(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);

    // The locale of dates and amounts; the system's unless set.
    void setLocale(const QLocale& locale) { m_locale = locale; }
    const QLocale& locale() const { return m_locale; }

    // ---- Tab variants: the entries table's entries, with the unpaid prefix.
    QString csvString() const;
    QString csvStringMac() const;
    QString xmlString() const;
    RecordList tabEntries() const;

    // ---- Year variants: the selected year's entries, without the prefix;
    // the empty text when no year is selected.
    QString yearCsvString() const;
    QString yearCsvStringMac() const;
    QString yearXmlString() const;
    RecordPtr selectedYear() const;

    // ---- DATEV
    // The number check before the save panel: with a consultant or client
    // number missing, the alert "Error!" / "Please provide valid DATEV numbers
    // in the Preferences." / "OK", and false.
    bool checkDatevNumbers() const;
    // Writes the batch file of the entries for the path chosen in the save
    // panel, as "EXTF_" + the chosen name beside it (datevTargetPath),
    // atomically. Fails without writing when a DATEV number is missing, and when
    // the file cannot be written (the message names the file and the reason).
    Status writeDatevBatchForItems(const RecordList& items, const RecordPtr& year, const QString& path) const;

private:
    QString loc(const char* key) const;

    Services m_s;
    SharedControllers m_ctl;
    QLocale m_locale;
};

} // namespace selvano

#pragma once
// A client with a chart of accounts, the year 2014 with two tabs of entries, an
// entry editor and an AllowanceController over scripted services, for the
// depreciation tests.
#include "editing/addcontroller.h"
#include "ledgers/depreciation.h"
#include "ledgers/depreciationcontroller.h"
#include "model/appdelegate.h"
#include "model/sharedcontrollers.h"
#include "platform/settingkeys.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/scriptedpanels.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstring>
#include <iomanip>
#include <memory>

#include "support/samebits.h"
#include "support/pdfprintpanel.h"
#include "support/servicesfixture.h"

namespace depreciationfixture {

using namespace selvano;

inline QString k(const char* key) { return QString::fromUtf8(key); }

using testsupport::sameBits;

inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }

// Noon of that day in the local time zone.
inline Date noon(int y, int m, int d)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(12, 0)));
}

struct NewEntry {
    QString title = QStringLiteral("Laptop");
    int kind = 1;                   // 1 expense, 2 income, 0 none
    float expenseWithout = -1200.0f; // net, stored negative
    float taxFee = 228.0f;
    Date date = noon(2014, 7, 15);
};

struct DepreciationWorld : testsupport::TestServices {
    explicit DepreciationWorld(const QLocale& locale = english())
    {
        clearDataFolders();
        writeInterfaceFirstStartSettings(settings); // rates 20, 10 and 5
        settings.setString(k("locBalancingItem"), QStringLiteral("Balancing Item"));
        settings.setString(k("locDepreciation"), QStringLiteral("Depreciation"));
        services.localizer = &localizer;
        services.panels = &panels;
        ctl = makeSharedControllers(&owner);
        client = makeClient(QStringLiteral("Muster"));
        year = client->records(k("theYears")).first();
        tab = year->records(k("thelists")).first();
        otherTab = year->records(k("thelists")).last();
        clients = std::make_shared<RecordList>(RecordList{client});
        ctl.clientController->setContent(clients);
        ctl.clientController->setSelectionIndex(0);
        ctl.yearController->setSelectionIndex(0);
        ctl.listController->setSelectionIndex(0);

        editor = std::make_unique<AddController>(services, ctl);
        editor->entries().setAmountLocale(locale.name());
        editor->awakeEntryEditor();

        printPanel.outputPath = QDir(testsupport::home()).filePath(QStringLiteral("depreciations.pdf"));
        QFile::remove(printPanel.outputPath);
        controller = std::make_unique<AllowanceController>(services, ctl);
        controller->setLocale(locale);
        controller->setPrintPanel(&printPanel);
        controller->setEntryEditor(editor.get());
    }

    // A client with a chart of one account and the year 2014 of two tabs.
    static RecordPtr makeClient(const QString& company)
    {
        auto c = Record::create(RecordType::Client);
        c->setValue(k("company"), Value::string(company));
        auto account = Record::create(RecordType::Account);
        account->setValue(k("number"), Value::string(QStringLiteral("0420")));
        account->setValue(k("title"), Value::string(QStringLiteral("Büroeinrichtung")));
        c->mutableRecords(k("accounts")).append(account);
        auto y = Record::create(RecordType::Year);
        y->setValue(k("dateValue"), Value::string(QStringLiteral("2014")));
        for (const char* title : {"Juli", "August"}) {
            auto t = Record::create(RecordType::Thelist);
            t->setValue(k("title"), Value::string(k(title)));
            y->mutableRecords(k("thelists")).append(t);
        }
        c->mutableRecords(k("theYears")).append(y);
        return c;
    }

    // An entry of the current tab, selected as the entry window shows it.
    RecordPtr addEntry(const NewEntry& e = {})
    {
        auto entry = Record::create(RecordType::Item);
        entry->setValue(k("title"), Value::string(e.title));
        entry->setValue(k("kind"), Value::int32(e.kind));
        entry->setValue(k("expenseWithout"), Value::float32(e.expenseWithout));
        entry->setValue(k("expenseWith"), Value::float32(e.expenseWithout - e.taxFee));
        entry->setValue(k("taxFee"), Value::float32(e.taxFee));
        entry->setValue(k("taxBool"), Value::boolean(e.taxFee > 0.0f));
        entry->setValue(k("date"), Value::date(e.date));
        ctl.itemsController->addObject(entry);
        return entry;
    }

    // The add sheet's feature of the controller.
    AssetAdding& adding() const { return controller->adding(); }

    // Opens the sheet on the selected entry, the first set-up already done.
    void openSheet()
    {
        settings.set(settingkeys::firstDepreciationSetupDone, true);
        adding().openAllowanceAddSheet();
    }

    // Opens the sheet, chooses life and month and adds; the balancing entry
    // follows when the scheduler has moved on.
    bool depreciate(qint64 life, qint64 split)
    {
        openSheet();
        adding().setLife(life);
        adding().setSplit(split);
        return adding().addAllowanceItem();
    }

    RecordList tabEntries(const RecordPtr& t) const { return t->records(k("items")); }
    RecordList assets() const { return client->records(k("allowances")); }
    // The entries of the tab titled as balancing entries are.
    RecordList balancingEntries(const RecordPtr& t) const
    {
        RecordList found;
        for (const RecordPtr& e : tabEntries(t))
            if (e->text(k("accountNumber")) == QLatin1String(depreciation::kBalancingAccountNumber))
                found << e;
        return found;
    }
    bool shown(const QString& message) const
    {
        for (const auto& s : alerts.shown())
            if (s.alert.message == message)
                return true;
        return false;
    }

    QObject owner;
    RecordingLocalizer localizer;
    ScriptedPanels panels;
    SharedControllers ctl;
    RecordPtr client, year, tab, otherTab;
    RecordListPtr clients;
    testsupport::PdfPrintPanel printPanel;
    std::unique_ptr<AddController> editor;
    std::unique_ptr<AllowanceController> controller;
};

} // namespace depreciationfixture

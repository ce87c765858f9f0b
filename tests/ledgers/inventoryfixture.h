/*
 * Builds the world that the inventory tests share: a client record holding the year 2014 and one
 * tab, the shared controllers pointed at them, and an InventoryController whose localizer, file
 * panels and print panel are test doubles. A test constructs InventoryWorld, fills it with
 * addEntry, addItem and setLabels, queues answers in panels or alerts, and then calls the
 * controller. Results are read back from the records, the recorded alerts and panels, or the files
 * written below the test home.
 */
#pragma once
// A client with a year and a tab of entries, its inventory and an
// InventoryController over scripted services, for the inventory tests. The
// clock stands at 2015-06-15 10:00 UTC (12:00 in Berlin).
#include "ledgers/inventory.h"
#include "ledgers/inventorycontroller.h"
#include "model/sharedcontrollers.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/scriptedpanels.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <memory>

#include "support/pdfprintpanel.h"
#include "support/servicesfixture.h"

namespace inventoryfixture {

using namespace selvano;

inline QString k(const char* key) { return QString::fromLatin1(key); }

inline QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }
inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// The date and time are taken as local wall-clock time, because QDateTime gets no zone here.
inline Value dateValue(const QDate& date, const QTime& time = QTime(12, 0))
{
    return Value::date(Date::fromDateTime(QDateTime(date, time)));
}

// Describes an entry for addEntry; an empty brace list gives an expense of 119.00 gross at 19
// percent. The rate is not stored in the entry and serves only to work out its net amount.
struct NewEntry {
    int kind = 1; // 1 expense, 2 income, 0 none
    float gross = 119.0f;
    float rate = 19.0f;
    QString title = QStringLiteral("Laptop");
    QDateTime date = QDateTime(QDate(2014, 3, 5), QTime(9, 30));
};

// Gross and net are independent here, so a test can pair amounts that fit no tax rate, such as
// 1000.01 with 0.
struct NewItem {
    QString title = QStringLiteral("Laptop");
    float gross = 119.0f;
    float net = 100.0f;
    QDateTime date = QDateTime(QDate(2014, 3, 5), QTime(9, 30));
    QString category = QStringLiteral("IT");
    QString comment;
};

struct InventoryWorld : testsupport::TestServices {
    explicit InventoryWorld(const QLocale& locale = english())
    {
        clearDataFolders();
        services.localizer = &localizer;
        services.panels = &panels;
        ctl = makeSharedControllers(&owner);
        client = Record::create(RecordType::Client);
        auto year = Record::create(RecordType::Year);
        year->setValue(k("dateValue"), Value::string(QStringLiteral("2014")));
        client->mutableRecords(k("theYears")).append(year);
        tab = Record::create(RecordType::Thelist);
        year->mutableRecords(k("thelists")).append(tab);
        clients = std::make_shared<RecordList>(RecordList{client});
        // The record tree is complete before the controllers get it, and the content is set before
        // a year and a tab are selected by index, from the outer level to the inner.
        ctl.clientController->setContent(clients);
        ctl.yearController->setSelectionIndex(0);
        ctl.listController->setSelectionIndex(0);

        printPanel.outputPath = QDir(testsupport::home()).filePath(QStringLiteral("inventory.pdf"));
        // A PDF left by an earlier test would otherwise pass for the output of this one.
        QFile::remove(printPanel.outputPath);
        controller = std::make_unique<InventoryController>(services, ctl);
        controller->setLocale(locale);
        controller->setPrintPanel(&printPanel);
    }

    // An entry of the tab, selected as the entry window shows it, with the
    // amount keys the entry editor gives it.
    RecordPtr addEntry(const NewEntry& e)
    {
        auto entry = Record::create(RecordType::Item);
        // Takes the tax out of the gross amount: 100 * 119 / (100 + 19) gives 100 for the
        // defaults.
        const float net = 100.0f * e.gross / (100.0f + e.rate);
        entry->setValue(k("kind"), Value::int32(e.kind));
        entry->setValue(k("amount"), Value::float32(e.gross));
        entry->setValue(k("title"), Value::string(e.title));
        entry->setValue(k("date"), Value::date(Date::fromDateTime(e.date)));
        // Expenses are stored negative and income positive, while "amount" keeps the gross as
        // given. An entry of kind 0 gets neither pair of keys.
        if (e.kind == 1) {
            entry->setValue(k("expenseWith"), Value::float32(-e.gross));
            entry->setValue(k("expenseWithout"), Value::float32(-net));
        } else if (e.kind == 2) {
            entry->setValue(k("incomeWith"), Value::float32(e.gross));
            entry->setValue(k("incomeWithout"), Value::float32(net));
        }
        ctl.itemsController->addObject(entry);
        return entry;
    }

    // An item of the inventory, as if added earlier.
    RecordPtr addItem(const NewItem& i)
    {
        auto item = Record::create(RecordType::InventoryItem);
        item->setValue(k("title"), Value::string(i.title));
        item->setValue(k("brutto"), Value::float32(i.gross));
        item->setValue(k("netto"), Value::float32(i.net));
        item->setValue(k("date"), Value::date(Date::fromDateTime(i.date)));
        item->setValue(k("category"), Value::string(i.category));
        item->setValue(k("comment"), Value::string(i.comment));
        // The item goes straight to the shared controller, so no sheet opens and no entry is
        // marked as inventory.
        ctl.inventoryController->addObject(item);
        return item;
    }

    // The report labels as the label texts of the program give them, and the company.
    void setLabels(const QString& company = QStringLiteral("Muster"))
    {
        const std::pair<const char*, const char*> labels[] = {
            {"locPage", "Page"},           {"locDate", "Date"},       {"locTaxNumber", "Tax number"},
            {"locInventory", "Inventory"}, {"locAge", "Age"},         {"locDescription", "Description"},
            {"locGros", "Gross"},          {"loc(net)", "(net)"},     {"locCategory", "Category"},
            {"locComment", "Comment"},     {"locYear", "year"},       {"locYears", "years"},
        };
        // Labels are read from the settings, not from the localizer, so a test that checks
        // headings or age words has to call setLabels first.
        for (const auto& [key, text] : labels)
            settings.setString(k(key), QString::fromUtf8(text));
        settings.setString(k("prefsCompany"), company);
        settings.setString(k("prefsTaxID"), QStringLiteral("123/456/78901"));
    }

    // items() is the list as the controller arranges it, clientItems() what is stored in the
    // client record itself.
    RecordList items() const { return ctl.inventoryController->arrangedObjects(); }
    RecordList clientItems() const { return client->records(k("inventorys")); }

    // Members are destroyed from the bottom up. The InventoryController stands last so that it
    // goes before the print panel, the scripted panels and the localizer it was given pointers to.
    QObject owner;
    RecordingLocalizer localizer;
    ScriptedPanels panels;
    SharedControllers ctl;
    RecordPtr client, tab;
    RecordListPtr clients;
    testsupport::PdfPrintPanel printPanel;
    std::unique_ptr<InventoryController> controller;
};

} // namespace inventoryfixture

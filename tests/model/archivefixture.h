#pragma once
// What the archive and migration tests share: a started application delegate
// on scripted services with one "New Company" client, a full client tree to
// carry around, and version-1 databases written with the keyed archiver.
#include "model/appdelegate.h"
#include "model/archive.h"
#include "model/record.h"
#include "platform/keyedarchive.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptedpanels.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"
#include "support/testsupport.h"

namespace archivefixture {

using namespace selvano;

inline QString q(const char* s)
{
    return QString::fromUtf8(s);
}

inline RecordPtr recordWith(RecordType type, std::initializer_list<std::pair<const char*, Value>> values)
{
    RecordPtr r = Record::create(type);
    for (const auto& [k, v] : values)
        r->setValue(q(k), v);
    return r;
}

inline RecordPtr entry(const char* title, float amount, const char* tab, const char* year)
{
    return recordWith(RecordType::Item, {{"title", Value::string(q(title))},
                                         {"amount", Value::float32(amount)},
                                         {"expenseWith", Value::float32(amount)},
                                         {"accountNumber", Value::string(q("4930"))},
                                         {"account", Value::string(q("Bürobedarf"))},
                                         {"parentTab", Value::string(q(tab))},
                                         {"parentYear", Value::string(q(year))}});
}

inline RecordPtr tab(const char* title, const char* year, int entries)
{
    RecordPtr t = recordWith(RecordType::Thelist, {{"title", Value::string(q(title))}});
    for (int i = 0; i < entries; ++i)
        t->mutableRecords(q("items")).append(entry(i % 2 ? "Papier" : "Toner", 10.5f + float(i), title, year));
    t->mutableRecords(q("files")).append(recordWith(RecordType::File, {{"fileTitle", Value::string(q("beleg.pdf"))}}));
    return t;
}

inline RecordPtr year(const char* text)
{
    RecordPtr y = recordWith(RecordType::Year, {{"dateValue", Value::string(q(text))}});
    y->mutableRecords(q("thelists")).append(tab("Januar", text, 3));
    y->mutableRecords(q("thelists")).append(tab("1. Kalendervierteljahr", text, 2));
    return y;
}

inline RecordList accounts(std::initializer_list<std::pair<const char*, const char*>> numbersAndTitles)
{
    RecordList list;
    for (const auto& [number, title] : numbersAndTitles)
        list.append(recordWith(RecordType::Account, {{"number", Value::string(q(number))}, {"title", Value::string(q(title))}}));
    return list;
}

// A client with something in every list: years with tabs and entries, accounts,
// categories, a cash book with lines, an asset, an inventory item and a template.
inline RecordPtr fullClient(const char* company)
{
    RecordPtr c = recordWith(RecordType::Client, {{"company", Value::string(q(company))},
                                                  {"taxNumber", Value::string(q("21/815/08150"))}});
    c->mutableRecords(q("theYears")).append(year("2014"));
    c->mutableRecords(q("theYears")).append(year("2015"));
    c->mutableRecords(q("accounts")) = accounts({{"4930", "Bürobedarf"}, {"8400", "Erlöse 19 %"}});
    c->mutableRecords(q("groups")).append(recordWith(RecordType::Group, {{"title", Value::string(q("Büro"))}}));
    RecordPtr book = recordWith(RecordType::Cashbook, {{"title", Value::string(q("Kasse"))}});
    for (int i = 1; i <= 3; ++i)
        book->mutableRecords(q("items")).append(recordWith(RecordType::CashBookItem, {{"nummer", Value::int32(i)},
                                                                                      {"vorfall", Value::string(q("Bar"))}}));
    c->mutableRecords(q("cashbooks")).append(book);
    c->mutableRecords(q("allowances")).append(recordWith(RecordType::Allowance, {{"titel", Value::string(q("Laptop"))}}));
    c->mutableRecords(q("inventorys")).append(recordWith(RecordType::InventoryItem, {{"title", Value::string(q("Drucker"))}}));
    c->mutableRecords(q("arrayOne")).append(entry("Miete", 500.0f, "", ""));
    return c;
}

// The keyed archive of a version-1 database: a dictionary of the given lists.
inline QByteArray versionOneDatabase(const std::vector<std::pair<QString, RecordList>>& lists)
{
    KeyedArchiver a;
    std::vector<std::pair<QString, KeyedArchiver::Uid>> entries;
    for (const auto& [key, records] : lists) {
        std::vector<KeyedArchiver::Uid> uids;
        for (const RecordPtr& r : records)
            uids.push_back(encodeRecord(a, *r));
        entries.emplace_back(key, a.encodeArrayOfUids(uids));
    }
    return a.finish(a.encodeDictOfUids(entries));
}

// The seven lists of a version-1 database, or all but `without`.
inline std::vector<std::pair<QString, RecordList>> oldLists(const char* without = "")
{
    const RecordPtr c = fullClient("old");
    RecordList items{entry("Altposten", 3.0f, "", "")};
    std::vector<std::pair<QString, RecordList>> lists = {
        {q("years"), c->records(q("theYears"))},   {q("groups"), c->records(q("groups"))},
        {q("accounts"), c->records(q("accounts"))}, {q("items"), items},
        {q("cashbooks"), c->records(q("cashbooks"))}, {q("allowances"), c->records(q("allowances"))},
        {q("inventorys"), c->records(q("inventorys"))}};
    std::erase_if(lists, [without](const auto& l) { return l.first == q(without); });
    return lists;
}

// A started delegate (a program that ran before, no database file yet) with
// its one "New Company" client, panels and a marking localizer.
class Started : public ::testing::Test, protected testsupport::TestServices {
protected:
    Started()
    {
        clearDataFolders();
        markStartedBefore();
        services.panels = &panels;
        services.localizer = &localizer;
        services.workspace = &workspace;
    }

    // Starts the delegate; a database file written before is loaded.
    void start()
    {
        controllers = makeSharedControllers(&owner);
        delegate = std::make_unique<SelvanoAppDelegate>(services, controllers);
        delegate->setWindows(&windows);
        delegate->startUp().awakeFromNib();
        scheduler.advance(1.0);
        alerts.clear();
    }

    // The whole tree in memory as the database file would hold it.
    QByteArray tree() const { return archiveRecordList(q("clients"), *delegate->clientList().clients()); }
    qsizetype clientCount() const { return delegate->clientList().clients()->size(); }
    RecordPtr clientAt(qsizetype i) const { return delegate->clientList().clients()->at(i); }
    // Selects a client, and in it the year and tab at the indexes.
    void select(const RecordPtr& client, qsizetype yearIndex = 0, qsizetype tabIndex = 0)
    {
        controllers.clientController->setSelectedObjects({client});
        controllers.yearController->setSelectionIndex(yearIndex);
        controllers.listController->setSelectionIndex(tabIndex);
    }
    QString file(const char* name) const { return QDir(testsupport::home()).filePath(q(name)); }

    ScriptedPanels panels;
    RecordingLocalizer localizer{true};
    RecordingWorkspace workspace;
    testsupport::FakeAppWindows windows;
    QObject owner;
    SharedControllers controllers;
    std::unique_ptr<SelvanoAppDelegate> delegate;
};

} // namespace archivefixture

#pragma once
// A client with one year and two tabs behind the shared list controllers, and
// an AddController on scripted services, for the entry editor's tests.
#include "editing/addcontroller.h"
#include "model/appdelegate.h"
#include "platform/testing/recordinglocalizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <memory>

#include "support/samebits.h"
#include "support/servicesfixture.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace selvano::testing {

inline QString k(const char* key) { return QString::fromUtf8(key); }

using testsupport::sameBits;

class EntryFixture : public ::testing::Test, protected testsupport::TestServices {
protected:
    EntryFixture() : localizer(true)
    {
        writeInterfaceFirstStartSettings(settings); // rates 20, 10 and 5
        services.localizer = &localizer;

        client = Record::create(RecordType::Client);
        year = Record::create(RecordType::Year);
        year->setValue(k("dateValue"), Value::string(k("2015")));
        tab = Record::create(RecordType::Thelist);
        tab->setValue(k("title"), Value::string(k("Juni")));
        otherTab = Record::create(RecordType::Thelist);
        otherTab->setValue(k("title"), Value::string(k("Juli")));
        year->mutableRecords(k("thelists")) = {tab, otherTab};
        client->mutableRecords(k("theYears")).append(year);
        ctl = makeSharedControllers(&owner);
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));

        controller = std::make_unique<AddController>(services, ctl);
        controller->entries().setAmountLocale(k("de_DE"));
        controller->awakeEntryEditor();
    }

    AddController& c() { return *controller; }
    const AddController::ItemWindowState& window() const { return controller->entries().itemWindow(); }
    RecordPtr selected() const { return ctl.itemsController->selectedObject(); }
    const RecordList& tabEntries() const { return tab->records(k("items")); }

    // A text as the marking localizer gives it: looked up.
    static QString L(const char* key) { return QStringLiteral("«") + k(key) + QStringLiteral("»"); }

    // An entry already in the current tab, selected.
    RecordPtr existingEntry(const QString& title, int kind = 1, const char* amount = "10")
    {
        auto e = Record::create(RecordType::Item);
        e->setValue(k("title"), Value::string(title));
        e->setValue(k("kind"), Value::int32(kind));
        e->setValue(k("amount"), Value::float32(QString::fromLatin1(amount).toFloat()));
        ctl.itemsController->addObject(e);
        return e;
    }

    void select(const RecordPtr& e) { ctl.itemsController->setSelectedObjects({e}); }

    // Types an amount into the window's field and leaves it.
    void typeAmount(const QString& text)
    {
        controller->entries().setSumFieldText(text);
        controller->entries().sumFieldEditingEnded();
    }

    void setEntry(const char* key, const Value& v) { controller->entries().setEntryValue(k(key), v); }

    RecordingLocalizer localizer;
    QObject owner;
    SharedControllers ctl;
    RecordPtr client, year, tab, otherTab;
    std::unique_ptr<AddController> controller;
};

} // namespace selvano::testing

#pragma once
// A headless AddController over one client: memory-only settings, scripted
// alerts, a marking localizer (looked-up texts show as «key»).
#include "editing/addcontroller.h"
#include "model/sharedcontrollers.h"
#include "platform/testing/recordinglocalizer.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/servicesfixture.h"

namespace selvano::testing_yearstabs {

class YearsTabsFixture : public ::testing::Test, protected testsupport::TestServices {
protected:
    YearsTabsFixture()
    {
        services.localizer = &localizer;
        ctl = makeSharedControllers(&owner);
        client = Record::create(RecordType::Client);
        clients = std::make_shared<RecordList>(RecordList{client});
        ctl.clientController->setContent(clients);
        add = std::make_unique<AddController>(services, ctl);
    }

    // A year of the client (appended behind the controller's back, then announced).
    RecordPtr year(const QString& dateValue)
    {
        auto y = Record::create(RecordType::Year);
        y->setValue(QStringLiteral("dateValue"), Value::string(dateValue));
        client->mutableRecords(QStringLiteral("theYears")).append(y);
        ctl.yearController->contentDidChange();
        return y;
    }

    // A tab of the year.
    RecordPtr tab(const RecordPtr& year, const QString& title)
    {
        auto t = Record::create(RecordType::Thelist);
        t->setValue(QStringLiteral("title"), Value::string(title));
        year->mutableRecords(QStringLiteral("thelists")).append(t);
        ctl.listController->contentDidChange();
        return t;
    }

    void select(ArrayController* c, const RecordPtr& r) { ASSERT_TRUE(c->setSelectedObjects({r})); }

    static QString m(const char* key) { return QStringLiteral("«") + QString::fromUtf8(key) + QStringLiteral("»"); }

    RecordingLocalizer localizer{true};
    QObject owner;
    SharedControllers ctl;
    RecordPtr client;
    RecordListPtr clients;
    std::unique_ptr<AddController> add;
};

} // namespace selvano::testing_yearstabs

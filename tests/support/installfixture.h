#pragma once
// The fixture of the tests of a library's installer: the scripted services (with
// a localizer, panels, a workspace and a clipboard), a client with a year and a
// tab behind the shared list controllers, and a fake window host whose buttons,
// tables, menus and preferences commands the installer connects to.
#include "model/record.h"
#include "model/sharedcontrollers.h"
#include "platform/testing/fakewindowhost.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptedpanels.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "support/servicesfixture.h"

namespace testsupport {

class InstallFixture : public ::testing::Test, protected TestServices {
protected:
    InstallFixture() : localizer(true)
    {
        services.localizer = &localizer;
        services.panels = &panels;
        services.workspace = &workspace;
        services.clipboard = &clipboard;
        using namespace selvano;
        client = Record::create(RecordType::Client);
        year = Record::create(RecordType::Year);
        year->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2015")));
        tab = Record::create(RecordType::Thelist);
        tab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Juni")));
        year->mutableRecords(QStringLiteral("thelists")) = {tab};
        client->mutableRecords(QStringLiteral("theYears")).append(year);
        ctl = makeSharedControllers(&owner);
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
    }

    // What a user would notice of a command: an alert or sheet, a beep, a panel, a window shown.
    int reactions() const
    {
        return alerts.count() + alerts.beeps() + panels.count() + visibleWindows();
    }

    // Clicks a hidden button of the host; true when the click reached a command that showed something.
    bool clickReaches(const char* buttonName)
    {
        const int before = reactions();
        host.hiddenButton(QString::fromLatin1(buttonName))->click();
        return reactions() > before;
    }

    static int visibleWindows()
    {
        int n = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() ? 1 : 0;
        return n;
    }

    selvano::RecordingLocalizer localizer;
    selvano::ScriptedPanels panels;
    selvano::RecordingWorkspace workspace;
    selvano::MemoryClipboard clipboard;
    QObject owner;
    selvano::SharedControllers ctl;
    selvano::RecordPtr client, year, tab;
    // Declared last, so its windows go before the controllers they show.
    selvano::FakeWindowHost host;
};

} // namespace testsupport

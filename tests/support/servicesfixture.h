#pragma once
// The scripted services most tests run their controllers on: a manual clock,
// memory-only settings, notifications, scripted alerts, a log and folders under
// the test HOME. A fixture owns one TestServices (or derives from it) and hands
// `services` to the objects under test, adding the services it needs beyond
// these (localizer, workspace, clipboard, panels).
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/testing/manualscheduler.h"
#include "platform/testing/scriptedalerts.h"

#include "support/testsupport.h"

namespace testsupport {

struct TestServices {
    // The manual scheduler becomes the clock Date::now() reads. The folders
    // are testRoots() unless given.
    TestServices();
    explicit TestServices(const selvano::Paths::Roots& roots);
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    // The folders of a test below `home`: data in ~/.local/share, ~/Documents,
    // ~/Desktop, and the resources named by $SELVANO_RESOURCES.
    static selvano::Paths::Roots testRoots(const QString& home = testsupport::home());

    // Starts without the data of an earlier test: the data and documents
    // folders removed, an empty support folder made.
    void clearDataFolders();

    // The settings of a program that has run before: the disclaimer, the
    // welcome, the newsletter panel and the client set-up are all done.
    void markStartedBefore();

    selvano::ManualScheduler scheduler;
    selvano::SettingsStore settings{QString()};
    selvano::NotificationCenter notifications;
    selvano::ScriptedAlerts alerts;
    selvano::Log log;
    selvano::Paths paths;
    // Points to the doubles above; the others are left for the test to set.
    selvano::Services services;
};

} // namespace testsupport

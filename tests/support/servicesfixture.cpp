#include "servicesfixture.h"

#include <QDir>

namespace testsupport {

TestServices::TestServices() : TestServices(testRoots()) {}

TestServices::TestServices(const selvano::Paths::Roots& roots) : paths(roots)
{
    scheduler.installAsClock();
    // These are addresses of this object's own members, so the table must not be used after the
    // object is gone.
    services.settings = &settings;
    services.scheduler = &scheduler;
    services.notifications = &notifications;
    services.alerts = &alerts;
    services.log = &log;
    services.paths = &paths;
}

selvano::Paths::Roots TestServices::testRoots(const QString& home)
{
    selvano::Paths::Roots r;
    r.home = home;
    r.dataHome = home + QStringLiteral("/.local/share");
    r.documents = home + QStringLiteral("/Documents");
    r.desktop = home + QStringLiteral("/Desktop");
    r.resources = QString::fromUtf8(qgetenv("SELVANO_RESOURCES"));
    return r;
}

void TestServices::clearDataFolders()
{
    QDir(paths.roots().dataHome).removeRecursively();
    QDir(paths.roots().documents).removeRecursively();
    // Comes after the removals, which would otherwise take it away if it lies below either folder.
    QDir().mkpath(paths.supportFolder());
}

void TestServices::markStartedBefore()
{
    for (const char* done : {"veryFirstAlertDone", "isWelcomeerShown", "5StartEver", "firstPrefsLoaded", "isClientSetupDone"})
        settings.setBool(QString::fromLatin1(done), true);
}

} // namespace testsupport

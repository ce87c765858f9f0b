// Shared main of every test program: each test process gets a private HOME and
// private XDG folders, so no test ever touches the real user's files, and the
// Qt application object exists before the first test runs.
#include "platform/numericlocale.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/selvano-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toUtf8();
    const struct { const char* var; const char* sub; } dirs[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_RUNTIME_DIR", "/.runtime"},
    };
    for (const auto& d : dirs) {
        const QByteArray path = root + d.sub;
        QDir().mkpath(QString::fromUtf8(path));
        setenv(d.var, path.constData(), 1);
    }
    QFile::setPermissions(home.path() + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!getenv("SELVANO_RESOURCES"))
        setenv("SELVANO_RESOURCES", SELVANO_SOURCE_RESOURCES, 1);
    if (!getenv("TZ"))
        setenv("TZ", "Europe/Berlin", 1);
    tzset();

    QApplication app(argc, argv);
    // Files are read and written with a decimal point in every session.
    selvano::useCNumbersInCLibrary();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

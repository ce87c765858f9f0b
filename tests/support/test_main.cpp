// Shared main of every test program: each test process gets a private HOME and
// private XDG folders, so no test ever touches the real user's files, and the
// Qt application object exists before the first test runs.
//
// A test program runs on a German desktop (LANG=de_DE.UTF-8, the C library's
// German locale included) unless SELVANO_TEST_LANG names another environment;
// `make test` runs the suite in German and then in English.
#include "platform/numericlocale.h"
#include "testsupport.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    // A record asked for a key its class lacks stops the test (and the programs it starts).
    setenv("SELVANO_UNKNOWN_KEYS_FATAL", "1", 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!getenv("SELVANO_RESOURCES"))
        setenv("SELVANO_RESOURCES", SELVANO_SOURCE_RESOURCES, 1);
    const char* lang = getenv("SELVANO_TEST_LANG");
    if (!lang || !*lang)
        lang = "de_DE.UTF-8";
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LC_TIME", "LC_MONETARY", "LANGUAGE"})
        unsetenv(var);
    setenv("LANG", lang, 1);
    if (std::strncmp(lang, "de", 2) == 0) {
        const QString missing = testsupport::germanDesktopMissing();
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
            return 1;
        }
    }
    if (!getenv("TZ"))
        setenv("TZ", "Europe/Berlin", 1);
    tzset();

    QApplication app(argc, argv);
    // Files are read and written with a decimal point in every session.
    selvano::useCNumbersInCLibrary();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

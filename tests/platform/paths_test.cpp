/*
 * Checks where the program looks for its folders on Linux. The first test builds Paths from the
 * environment and the user's folder file, first with settings present and then without them. The
 * second passes fixed roots, so its results do not depend on the machine, and maps paths written
 * for another platform's folder layout onto them.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The name is kept as a pointer and must outlive the object, as string literals do. Whether
    // the variable was set is noted apart, because qgetenv gives an empty value both for an unset
    // variable and for an empty one.
    ScopedEnv(const char* name, const QString& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        // A null string removes the variable; an empty one that is not null sets it to nothing.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(Paths, FollowsTheXdgFoldersOfTheEnvironment)
{
    const QString home = QDir::homePath();
    // The test run has to set XDG_CONFIG_HOME. Without it the file below would be aimed at the
    // root folder.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(testsupport::writeFile(config + QStringLiteral("/user-dirs.dirs"),
                                       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                       "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"));
    {
        ScopedEnv data("XDG_DATA_HOME", home + QStringLiteral("/elsewhere/share"));
        ScopedEnv resources("SELVANO_RESOURCES", QStringLiteral("/opt/selvano/res"));
        // Built after both variables are set, so that it sees them however early it reads the
        // environment.
        const Paths p;
        EXPECT_EQ(p.homeFolder(), home + QStringLiteral("/"));
        EXPECT_EQ(p.supportFolder(), home + QStringLiteral("/elsewhere/share/brevalo/"));
        EXPECT_EQ(p.applicationSupportFolder(QStringLiteral("Winston")), home + QStringLiteral("/elsewhere/share/Winston/"));
        // $HOME in the folder file is replaced by the home folder, and the result gets a closing
        // slash that the file does not have.
        EXPECT_EQ(p.documentsFolder(), home + QStringLiteral("/Dokumente/"));
        EXPECT_EQ(p.desktopFolder(), home + QStringLiteral("/Schreibtisch/"));
        EXPECT_EQ(p.resourcePath(QStringLiteral("EU_Chart.kmdb")), QStringLiteral("/opt/selvano/res/EU_Chart.kmdb"));
    }
    // Both user folders came from this file, so it must go before the fallback names can show.
    QFile::remove(config + QStringLiteral("/user-dirs.dirs"));
    {
        // Without XDG_DATA_HOME and user folders: the usual places under home.
        ScopedEnv data("XDG_DATA_HOME", QString());
        ScopedEnv resources("SELVANO_RESOURCES", QString());
        const Paths p;
        EXPECT_EQ(p.supportFolder(), home + QStringLiteral("/.local/share/brevalo/"));
        EXPECT_EQ(p.documentsFolder(), home + QStringLiteral("/Documents/"));
        EXPECT_EQ(p.desktopFolder(), home + QStringLiteral("/Desktop/"));
        // Tests run from the build tree, so the source tree's resources.
        EXPECT_EQ(p.resourcesFolder(), QStringLiteral(SELVANO_SOURCE_RESOURCES "/"));
    }
}

TEST(Paths, MapsThePlatformFoldersToLinux)
{
    // One root ends in a slash and the others do not; the results must come out alike.
    const Paths p(Paths::Roots{QStringLiteral("/h"), QStringLiteral("/h/.local/share/"), QStringLiteral("/h/Dokumente"),
                               QStringLiteral("/h/Desktop"), QStringLiteral("/r")});
    // A known folder matches by whole path parts, so ~/Documentsx falls back to plain home and
    // gives /h/Documentsx. A closing slash is kept if there was one and not added if there was
    // none. The tilde counts only at the start and alone in its part: ~other and /data/~/ stay as
    // they are.
    const struct { const char* from; const char* to; } rows[] = {
        {"~/Library/Application Support/brevalo/", "/h/.local/share/brevalo/"},
        {"~/Library/Application Support/brevalo/Documents/", "/h/.local/share/brevalo/Documents/"},
        {"~/Library/Application Support/Planmacher/Planmacher.mdb", "/h/.local/share/Planmacher/Planmacher.mdb"},
        {"~/Library/Application Support/brevalo", "/h/.local/share/brevalo"},
        {"~/Documents/Selvano/Backup/", "/h/Dokumente/Selvano/Backup/"},
        {"~/Documents", "/h/Dokumente"},
        {"~/Desktop/Steuerberater 2015/", "/h/Desktop/Steuerberater 2015/"},
        {"~/Library/Preferences/x.plist", "/h/Library/Preferences/x.plist"},
        {"~/Documentsx/a", "/h/Documentsx/a"},
        {"~/", "/h/"},
        {"~", "/h"},
        {"~other/Documents/a", "~other/Documents/a"},
        {"/data/~/Documents/", "/data/~/Documents/"},
        {"relative/path", "relative/path"},
        {"", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(p.mapPlatformPath(QString::fromUtf8(r.from)), QString::fromUtf8(r.to)) << r.from;
        // expandTilde must give the same result in every row, including the mapped Library and
        // Documents folders, and not merely put home in place of the tilde.
        EXPECT_EQ(p.expandTilde(QString::fromUtf8(r.from)), QString::fromUtf8(r.to)) << r.from;
    }
    // The folder helpers agree with the mapping.
    EXPECT_EQ(p.supportFolder(), p.mapPlatformPath(QStringLiteral("~/Library/Application Support/brevalo/")));
    EXPECT_EQ(p.applicationSupportFolder(QStringLiteral("Winston")), QStringLiteral("/h/.local/share/Winston/"));
    EXPECT_EQ(p.documentsFolder(), QStringLiteral("/h/Dokumente/"));
    EXPECT_EQ(p.desktopFolder(), QStringLiteral("/h/Desktop/"));
    EXPECT_EQ(p.resourcePath(QStringLiteral("chart.html")), QStringLiteral("/r/chart.html"));
}

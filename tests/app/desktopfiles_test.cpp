// The desktop entry and the file types that let a file manager offer Selvano
// for GrandTotal and Bill invoices, checked with the desktop's own tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeDatabase>

#include "support/testsupport.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }
QString desktopFolder() { return q(SELVANO_SOURCE_RESOURCES) + q("/desktop"); }

} // namespace

TEST(DesktopFiles, TheDesktopEntryIsValidAndOpensBothFileTypes)
{
    QByteArray out;
    const QString entry = desktopFolder() + q("/selvano.desktop");
    EXPECT_EQ(testsupport::runProgram(q("desktop-file-validate"), {entry}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.trimmed().isEmpty()) << "warnings: " << out.toStdString();

    const QByteArray text = testsupport::readFile(entry);
    EXPECT_TRUE(text.contains("\nExec=selvano %F\n"));
    EXPECT_TRUE(text.contains("\nMimeType=application/x-selvano-grandtotal;application/x-selvano-bill;\n"));
}

TEST(DesktopFiles, TheMimeDatabaseNamesTheHandOverFiles)
{
    // Installed into this test's own data folder, as a user registers it.
    const QString mime = QDir::homePath() + q("/.local/share/mime");
    ASSERT_EQ(qgetenv("XDG_DATA_HOME"), (QDir::homePath() + q("/.local/share")).toUtf8());
    QDir().mkpath(mime + q("/packages"));
    QFile::remove(mime + q("/packages/selvano.xml"));
    ASSERT_TRUE(QFile::copy(desktopFolder() + q("/selvano.xml"), mime + q("/packages/selvano.xml")));
    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(q("update-mime-database"), {mime}, &out), 0) << out.toStdString();
    ASSERT_TRUE(QFile::exists(mime + q("/mime.cache")));

    const QMimeDatabase db;
    const struct { const char* file; const char* type; } cases[] = {
        {"x.brevo", "application/x-selvano-grandtotal"},
        {"/home/u/März 2026.brevo", "application/x-selvano-grandtotal"},
        {"x.brevobill", "application/x-selvano-bill"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.mimeTypeForFile(q(c.file), QMimeDatabase::MatchExtension).name(), q(c.type)) << c.file;
    // The program takes these extensions as written only, and so does the file manager.
    for (const char* other : {"x.BREVO", "x.Brevobill", "x.brevo.pdf"}) {
        const QString name = db.mimeTypeForFile(q(other), QMimeDatabase::MatchExtension).name();
        EXPECT_FALSE(name.startsWith(q("application/x-selvano"))) << other << " is " << name.toStdString();
    }
    EXPECT_EQ(db.mimeTypeForName(q("application/x-selvano-bill")).comment().isEmpty(), false);
}

/*
 * Small folder trees are built in a temporary directory, packed by zipFolder or by a ZipWriter
 * driven by hand, and read back through ZipReader or Python's zipfile as a second opinion. The
 * writer is used in the order open, add, commit; without the commit no archive appears under the
 * target name. The tests also look at the folder around the target, because a failed or abandoned
 * run has to leave it as it was.
 */
#include "platform/zipwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// What Python's zipfile finds: the first line is testzip()'s answer ("None" when
// every entry is sound), then one entry name a line.
QStringList pythonZipListing(const QString& path)
{
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(z.testzip())\n"
        "for n in z.namelist(): print(n)\n");
    QByteArray out;
    // zipfile raises on an archive it can't open, and Python then exits non-zero. The text
    // returned for that differs from "None", so a caller's comparison fails with a readable
    // message.
    if (testsupport::runProgram(QStringLiteral("python3"), {QStringLiteral("-c"), script, path}, &out) != 0)
        return {QStringLiteral("python could not read the zip")};
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// GoogleTest builds a new fixture for each test, so each starts with an empty directory, which
// QTemporaryDir removes again with its contents.
class Zip : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // The assertion returns from this helper alone: after a failed write the test counts as
    // failed, but its body runs on.
    void write(const QString& relative, const QByteArray& bytes) { ASSERT_TRUE(testsupport::writeFile(path(relative), bytes)); }
    QStringList filesIn(const QString& relative) const { return testsupport::filesIn(path(relative)); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(Zip, FolderIsStoredUnderItsOwnNameAndReadsBackByteForByte)
{
    const QByteArray database = testsupport::pseudoRandomBytes(300000, 7);
    write(QStringLiteral("brevalo/brevalo.kxdb4"), database);
    write(QStringLiteral("brevalo/Documents/Beleg März.pdf"), "receipt");
    write(QStringLiteral("brevalo/.hidden"), "dot file");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("brevalo/Empty"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))));

    const QString target = path(QStringLiteral("out/backup.zip"));
    const FolderZipResult r = zipFolder(path(QStringLiteral("brevalo/")), target); // a trailing "/" changes nothing
    ASSERT_TRUE(r.status) << r.status.error.toStdString();
    // The files are the database, the PDF and the dot file. The folders are Documents, Empty and
    // brevalo itself, so the packed folder counts too.
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(r.folders, 3);

    const QStringList listing = pythonZipListing(target);
    ASSERT_FALSE(listing.isEmpty());
    EXPECT_EQ(listing.first(), QStringLiteral("None")) << listing.join(QLatin1Char('\n')).toStdString();
    // The order is part of the check: names go by character code, so "." comes before "D" and "E",
    // and these before the small "b", and each folder precedes its contents. Empty has an entry of
    // its own, or unpacking would lose it.
    const QStringList expected{QStringLiteral("brevalo/"), QStringLiteral("brevalo/.hidden"), QStringLiteral("brevalo/Documents/"),
                               QStringLiteral("brevalo/Documents/Beleg März.pdf"), QStringLiteral("brevalo/Empty/"),
                               QStringLiteral("brevalo/brevalo.kxdb4")};
    EXPECT_EQ(listing.mid(1), expected);

    ZipReader reader;
    ASSERT_TRUE(reader.open(target));
    EXPECT_TRUE(reader.verify());
    auto bytes = reader.read(QStringLiteral("brevalo/brevalo.kxdb4"));
    ASSERT_TRUE(bytes) << bytes.error().toStdString();
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two buffers of 300000 bytes.
    EXPECT_TRUE(*bytes == database);
    EXPECT_EQ(*reader.read(QStringLiteral("brevalo/Documents/Beleg März.pdf")), QByteArray("receipt"));
    EXPECT_FALSE(reader.read(QStringLiteral("brevalo/missing")));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{QStringLiteral("backup.zip")});
}

TEST_F(Zip, FailedWritingKeepsTheOldArchiveAndLeavesNoTemporaryFile)
{
    // Large enough that the check is asked more than three times before the archive is done.
    write(QStringLiteral("data/big.bin"), testsupport::pseudoRandomBytes(2000000, 3));
    write(QStringLiteral("data/small.txt"), "small");
    write(QStringLiteral("out/backup.zip"), "the previous backup");

    // Counts the calls of stopCheck. The first three return an empty string, which lets the work
    // go on; the fourth returns a text, which ends it and becomes part of the error.
    int asked = 0;
    FolderZipOptions options;
    // Fails half-way, once libzip is busy writing, as a full disk would.
    options.stopCheck = [&] { return ++asked > 3 ? QStringLiteral("No space left on device") : QString(); };
    const FolderZipResult r = zipFolder(path(QStringLiteral("data")), path(QStringLiteral("out/backup.zip")), options);
    EXPECT_FALSE(r.status);
    EXPECT_TRUE(r.status.error.contains(QStringLiteral("No space left on device"))) << r.status.error.toStdString();
    EXPECT_GT(asked, 3);
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("out/backup.zip"))), QByteArray("the previous backup"));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{QStringLiteral("backup.zip")});
}

TEST_F(Zip, BadTargetsAndFoldersGiveClearMessages)
{
    write(QStringLiteral("data/a.txt"), "a");
    // In turn: the target's parent folder is missing, the source folder is missing, and the target
    // is the name of an existing folder.
    const struct {
        const char* folder;
        const char* target;
        const char* message;
    } cases[] = {
        {"data", "missing/backup.zip", "does not exist"},
        {"nothing-here", "backup.zip", "does not exist"},
        {"data", "data", "A folder has this name"},
    };
    for (const auto& c : cases) {
        const FolderZipResult r = zipFolder(path(QString::fromUtf8(c.folder)), path(QString::fromUtf8(c.target)));
        EXPECT_FALSE(r.status) << c.folder << " " << c.target;
        EXPECT_TRUE(r.status.error.contains(QString::fromUtf8(c.message))) << r.status.error.toStdString();
    }
    // data/a.txt is still there, so filesIn reports just what lies directly in the folder; the
    // empty list means no archive or temporary file was left.
    EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList());
}

TEST_F(Zip, LinksAreFollowedWithoutLoopsAndSpecialFilesAreLeftOut)
{
    write(QStringLiteral("outside/shared.txt"), "shared");
    write(QStringLiteral("data/sub/own.txt"), "own");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("data/linked"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/shared.txt")), path(QStringLiteral("data/file-link.txt"))));
    // This link and the next lead back into the tree: one to data itself, the other to the
    // directory that holds data. Followed blindly, both would reach data/sub again and again.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("data")), path(QStringLiteral("data/sub/back-to-top"))));
    ASSERT_TRUE(QFile::link(dir.path(), path(QStringLiteral("data/sub/above"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("data/broken"))));
    // Opening a FIFO for reading blocks until something opens it for writing, so packing it like a
    // file would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("data/pipe"))).constData(), 0600), 0);

    const QString target = path(QStringLiteral("data.zip"));
    const FolderZipResult r = zipFolder(path(QStringLiteral("data")), target);
    ASSERT_TRUE(r.status) << r.status.error.toStdString();
    ZipReader reader;
    ASSERT_TRUE(reader.open(target));
    QStringList names = reader.entryNames();
    names.sort();
    // Both working links are stored under their own names, with the contents of what they point
    // to.
    const QStringList expected{QStringLiteral("data/"), QStringLiteral("data/file-link.txt"), QStringLiteral("data/linked/"),
                               QStringLiteral("data/linked/shared.txt"), QStringLiteral("data/sub/"), QStringLiteral("data/sub/own.txt")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(*reader.read(QStringLiteral("data/file-link.txt")), QByteArray("shared"));
    const QString notes = r.notes.join(QLatin1Char('\n'));
    for (const char* named : {"back-to-top", "above", "broken", "pipe"})
        EXPECT_TRUE(notes.contains(QString::fromLatin1(named))) << named << "\n" << notes.toStdString();
}

TEST_F(Zip, ExcludedEntriesAreLeftOut)
{
    write(QStringLiteral("data/keep.txt"), "keep");
    write(QStringLiteral("data/skip.txt"), "skip");
    write(QStringLiteral("data/skipped-folder/inner.txt"), "inner");
    FolderZipOptions options;
    // A folder that matches is dropped with everything below it: inner.txt doesn't start with
    // "skip" itself, yet is absent from the result.
    options.exclude = [](const QFileInfo& found, const QString&) { return found.fileName().startsWith(QStringLiteral("skip")); };
    const QString target = path(QStringLiteral("data.zip"));
    ASSERT_TRUE(zipFolder(path(QStringLiteral("data")), target, options).status);
    ZipReader reader;
    ASSERT_TRUE(reader.open(target));
    EXPECT_EQ(reader.entryNames(), (QStringList{QStringLiteral("data/"), QStringLiteral("data/keep.txt")}));
}

TEST_F(Zip, WriterOfSingleEntriesAndAnEmptyArchive)
{
    {
        ZipWriter w(path(QStringLiteral("made.zip")));
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.addDirectory(QStringLiteral("Folder")));
        ASSERT_TRUE(w.addData(QStringLiteral("Folder/notes.txt"), "notes"));
        EXPECT_FALSE(w.addData(QStringLiteral("Folder/notes.txt"), "twice")); // one name, one entry
        // The refused duplicate doesn't spoil the archive: commit succeeds and the first contents,
        // "notes", are kept.
        ASSERT_TRUE(w.commit());
    }
    ZipReader reader;
    ASSERT_TRUE(reader.open(path(QStringLiteral("made.zip"))));
    EXPECT_EQ(reader.entryNames(), (QStringList{QStringLiteral("Folder/"), QStringLiteral("Folder/notes.txt")}));
    EXPECT_EQ(*reader.read(QStringLiteral("Folder/notes.txt")), QByteArray("notes"));

    {
        ZipWriter w(path(QStringLiteral("empty.zip")));
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.commit());
    }
    // An archive without entries is still a valid file, so the listing is just testzip's answer.
    EXPECT_EQ(pythonZipListing(path(QStringLiteral("empty.zip"))), QStringList{QStringLiteral("None")});

    {
        // Abandoned: nothing is left behind.
        ZipWriter w(path(QStringLiteral("abandoned.zip")));
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.addData(QStringLiteral("a.txt"), "a"));
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("abandoned.zip"))));
    EXPECT_EQ(testsupport::filesIn(dir.path()), (QStringList{QStringLiteral("empty.zip"), QStringLiteral("made.zip")}));

    ZipReader broken;
    // Starts with the letters of a zip signature but has no zip structure behind them, so open has
    // to look further than the first two bytes.
    write(QStringLiteral("broken.zip"), "PK but not a zip");
    EXPECT_FALSE(broken.open(path(QStringLiteral("broken.zip"))));
}

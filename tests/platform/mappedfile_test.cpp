/*
 * Checks reading a file through a memory map while the file stays as it is, is cut short or is
 * replaced on disk. The tests open a map, compare its bytes with what was written, and use
 * dropPages so that later reads have to go to the file again. That step is what brings a change on
 * disk to light. The death test covers bus errors that do not come from such a map.
 */
#include "platform/mappedfile.h"

#include "platform/fileio.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/mman.h>
#include <unistd.h>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// A fixed seed gives the same bytes for the same size, so a test can compare without a stored
// sample. The top byte of the state is taken because the low bits of such a generator repeat after
// a short cycle.
QByteArray patternBytes(int size)
{
    QByteArray b(size, '\0');
    quint32 seed = 7;
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = char((seed >> 24) | 1); // never zero: a zero tells a page that went missing
    }
    return b;
}

// The sum of every byte, read one by one through the map.
quint64 byteSum(const QByteArray& bytes)
{
    quint64 sum = 0;
    // volatile makes the compiler do each read, so every page in the range is really touched.
    const volatile char* p = bytes.constData();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        sum += quint8(p[i]);
    return sum;
}

class MappedFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(MappedFileTest, ReadsTheFileAsItIsAlsoAfterItsPagesWentBack)
{
    // The extra 123 bytes leave the last page partly filled, so the size has to come from the file
    // and not from whole pages.
    const QByteArray content = patternBytes(3 * 1024 * 1024 + 123);
    ASSERT_TRUE(testsupport::writeFile(path("big"), content));
    // The count may already hold reads made earlier in the process, so the test compares a
    // difference.
    const qint64 countedBefore = wholeFileBytesRead();
    auto file = MappedFile::open(path("big"));
    ASSERT_TRUE(file.ok()) << file.error().toStdString();
    MappedFile& m = **file;
    EXPECT_TRUE(m.isMapped());
    EXPECT_EQ(m.size(), content.size());
    EXPECT_EQ(wholeFileBytesRead() - countedBefore, content.size());
    EXPECT_EQ(m.bytes(), content);
    m.dropPages();
    EXPECT_EQ(m.bytes(), content) << "the pages come back from the file";
    EXPECT_FALSE(m.changedWhileRead());
}

TEST_F(MappedFileTest, FilesThatCannotBeMappedAreReadOrRefused)
{
    // mmap refuses a length of zero, so an empty file needs a way of its own and must still open
    // without an error.
    ASSERT_TRUE(testsupport::writeFile(path("empty"), QByteArray()));
    auto empty = MappedFile::open(path("empty"));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE((*empty)->bytes().isEmpty());
    EXPECT_FALSE((*empty)->changedWhileRead());

    auto missing = MappedFile::open(path("missing"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(path("missing"))) << missing.error().toStdString();

    ASSERT_TRUE(testsupport::writeFile(path("large"), patternBytes(5000)));
    // The limit is one byte below the file's 5000.
    auto large = MappedFile::open(path("large"), 4999);
    ASSERT_FALSE(large.ok());
    EXPECT_TRUE(large.error().contains(QStringLiteral("too large"))) << large.error().toStdString();
}

TEST_F(MappedFileTest, AFileShortenedWhileMappedReadsAsZerosAndIsToldNotACrash)
{
    const int size = 1024 * 1024;
    const QByteArray content = patternBytes(size);
    ASSERT_TRUE(testsupport::writeFile(path("db"), content));
    auto file = MappedFile::open(path("db"));
    ASSERT_TRUE(file.ok());
    MappedFile& m = **file;
    // 102417 bytes end 17 bytes into a page of 4096. The rest of that page still reads as zeros
    // without a signal, so the test must look further on to meet a missing page.
    const qint64 kept = 100 * 1024 + 17;
    EXPECT_EQ(byteSum(m.bytes().left(4096)), byteSum(content.left(4096)));
    // Another program cuts the file short, and the pages read so far go back.
    ASSERT_EQ(::truncate(QFile::encodeName(path("db")).constData(), kept), 0);
    m.dropPages();
    const char* p = m.bytes().constData();
    EXPECT_EQ(p[kept - 1], content[kept - 1]) << "the part the file still has reads as before";
    EXPECT_FALSE(m.changedWhileRead()) << "nothing past the end was touched yet";
    // kept + 8192 = 110609 lies beyond the last page the file still backs. mid copies the bytes,
    // so the missing pages are already met during that copy. As patternBytes holds no zero, a sum
    // of 0 means that none of the old content is left.
    EXPECT_EQ(byteSum(m.bytes().mid(kept + 8192)), 0u) << "what the file lost reads as zeros";
    EXPECT_TRUE(m.changedWhileRead());

    // Another map of another file is not touched by it.
    ASSERT_TRUE(testsupport::writeFile(path("other"), content));
    auto other = MappedFile::open(path("other"));
    ASSERT_TRUE(other.ok());
    EXPECT_EQ((*other)->bytes(), content);
    EXPECT_FALSE((*other)->changedWhileRead());
}

// The rename gives the name to a new file, while the map keeps the old one alive. Dropped pages
// therefore come back with the old bytes, and nothing counts as changed.
TEST_F(MappedFileTest, AFileReplacedWhileMappedKeepsTheBytesItHadWhenOpened)
{
    const QByteArray before = patternBytes(256 * 1024);
    ASSERT_TRUE(testsupport::writeFile(path("db"), before));
    auto file = MappedFile::open(path("db"));
    ASSERT_TRUE(file.ok());
    // A save writes a new file and renames it over the old one.
    ASSERT_TRUE(writeFileAtomically(path("db"), QByteArray("bplist00 something else")));
    (*file)->dropPages();
    EXPECT_EQ((*file)->bytes(), before);
    EXPECT_FALSE((*file)->changedWhileRead());
}

TEST(MappedFileDeathTest, ABusErrorOutsideTheMapsStillEndsTheProgram)
{
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, so the child maps the file itself before it reaches the statement under test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("own"));
    ASSERT_TRUE(testsupport::writeFile(p, QByteArray(64 * 1024, 'x')));
    // The handler is in place once a file was mapped.
    auto file = MappedFile::open(p);
    ASSERT_TRUE(file.ok());
    // The exit codes tell the failures apart: 3 for a setup that did not work, 4 for a read that
    // still gave the old byte, 5 for a read that gave another one. Each of them fails the test,
    // which accepts nothing but death by SIGBUS.
    EXPECT_EXIT(
        {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly))
                ::_exit(3);
            auto* map = static_cast<const volatile char*>(::mmap(nullptr, 64 * 1024, PROT_READ, MAP_PRIVATE, f.handle(), 0));
            if (map == MAP_FAILED || ::truncate(QFile::encodeName(p).constData(), 0) != 0)
                ::_exit(3);
            const char c = map[40000]; // past the end of a map nobody watches
            ::_exit(c == 'x' ? 4 : 5);
        },
        ::testing::KilledBySignal(SIGBUS), "");
    // So does the signal sent by another program.
    EXPECT_EXIT(
        {
            ::raise(SIGBUS);
            ::_exit(4);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

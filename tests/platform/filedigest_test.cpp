#include "platform/filedigest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/testsupport.h"

using namespace selvano;

namespace {

quint64 digestOf(const QByteArray& bytes)
{
    ContentDigest d;
    d.add(bytes.constData(), size_t(bytes.size()));
    return d.result();
}

QByteArray patternBytes(int size)
{
    QByteArray b(size, '\0');
    quint32 seed = 11;
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = char(seed >> 24);
    }
    return b;
}

} // namespace

// The published XXH64 values (seed 0), and the same digest however the bytes are cut.
TEST(ContentDigest, IsXxh64AndDoesNotDependOnHowTheBytesAreFedIn)
{
    EXPECT_EQ(digestOf(QByteArray()), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(digestOf(QByteArrayLiteral("abc")), 0x44BC2CF5AD770999ull);
    const QByteArray bytes = patternBytes(100003);
    const quint64 whole = digestOf(bytes);
    for (int part : {1, 3, 31, 32, 33, 4096, 65537}) {
        SCOPED_TRACE(part);
        ContentDigest d;
        for (qsizetype at = 0; at < bytes.size(); at += part)
            d.add(bytes.constData() + at, size_t(std::min<qsizetype>(part, bytes.size() - at)));
        EXPECT_EQ(d.result(), whole);
    }
    // One bit anywhere, or one byte more or less, is another digest.
    for (qsizetype at : {qsizetype(0), qsizetype(31), qsizetype(50000), bytes.size() - 1}) {
        QByteArray other = bytes;
        other[at] = char(other[at] ^ 0x01);
        EXPECT_NE(digestOf(other), whole) << at;
    }
    EXPECT_NE(digestOf(bytes.left(bytes.size() - 1)), whole);
    EXPECT_NE(digestOf(bytes + '\0'), whole);
}

// A file's content: its stamp with the digest of its bytes; the same bytes give the same digest
// under any stamp (touched, written again, a new inode), and a missing file gives nothing.
TEST(FileContent, GivesTheStampAndTheDigestOfTheBytes)
{
    QTemporaryDir dir(testsupport::home() + QStringLiteral("/filecontent-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("brevalo.kxdb4"));
    const QByteArray bytes = patternBytes(3 * (1 << 20) + 17); // more than one part of a read
    ASSERT_TRUE(testsupport::writeFile(path, bytes));
    const auto first = fileContent(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->digest, digestOf(bytes));
    EXPECT_EQ(first->stamp, *fileStamp(path));

    // Touched, and written again as a new file: another stamp, the same digest.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0), 0);
    const auto touched = fileContent(path);
    ASSERT_TRUE(touched);
    EXPECT_EQ(touched->digest, first->digest);
    const QString copy = dir.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(testsupport::writeFile(copy, bytes));
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
    const auto renamed = fileContent(path);
    ASSERT_TRUE(renamed);
    EXPECT_NE(renamed->stamp.inode, first->stamp.inode);
    EXPECT_EQ(renamed->digest, first->digest);

    // Read through a descriptor, from its start, whatever its offset.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 1000, SEEK_SET), 1000);
    EXPECT_EQ(digestOfOpenFile(fd), std::optional<quint64>(first->digest));
    ::close(fd);

    QFile::remove(path);
    EXPECT_FALSE(fileContent(path));
}

#include "platform/bplist.h"
#include "platform/fileio.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <cstring>
#include <limits>
#include <optional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace selvano;

namespace {
// The size of the references a binary property list uses, from its trailer.
int referenceSize(const QByteArray& bplist)
{
    return int(quint8(bplist.at(bplist.size() - 32 + 7)));
}
} // namespace

TEST(BinaryPlistWriter, EveryReferenceSizeReadsBackAndFinishingTwiceGivesTheSameBytes)
{
    // Files of under 256, under 65536 and more objects use references of 1, 2 and 4 bytes.
    struct Case { int strings; int refSize; };
    for (const Case c : {Case{10, 1}, Case{400, 2}, Case{70000, 4}}) {
        BinaryPlistWriter w;
        std::vector<BinaryPlistWriter::Ref> refs;
        Array expected;
        for (int i = 0; i < c.strings; ++i) {
            const QString s = QStringLiteral("s%1").arg(i);
            refs.push_back(w.addString(s));
            expected.append(Value::string(s));
        }
        // Equal leaves are stored once; the list holds them twice.
        refs.push_back(w.addString(QStringLiteral("s0")));
        expected.append(Value::string(QStringLiteral("s0")));
        EXPECT_EQ(refs.back(), refs.front());
        const auto top = w.addDict({w.addString(QStringLiteral("list")), w.addString(QStringLiteral("n"))},
                                   {w.addArray(refs), w.addInt(-7)});
        const QByteArray finished = w.finish(top);
        EXPECT_EQ(referenceSize(finished), c.refSize) << c.strings;
        EXPECT_EQ(w.finish(top), finished) << c.strings;
        EXPECT_EQ(w.take(top), finished) << c.strings;
        auto back = readBinaryPlist(finished);
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(*back, Value::dict(Dict{{QStringLiteral("list"), Value::array(expected)}, {QStringLiteral("n"), Value::int32(-7)}}));
    }
}

namespace {
// Fills a writer with `strings` texts (each given twice) and, when asked, blobs of data of a
// megabyte each; the top object.
BinaryPlistWriter::Ref fill(BinaryPlistWriter& w, int strings, int megabytes)
{
    std::vector<BinaryPlistWriter::Ref> refs;
    for (int i = 0; i < strings; ++i)
        refs.push_back(w.addString(QStringLiteral("s%1").arg(i)));
    for (int i = 0; i < strings; i += 7)
        refs.push_back(w.addString(QStringLiteral("s%1").arg(i))); // shared with one written long before
    for (int i = 0; i < megabytes; ++i)
        refs.push_back(w.addData(QByteArray(1 << 20, char('a' + i % 26))));
    return w.addDict({w.addString(QStringLiteral("list"))}, {w.addArray(refs)});
}

QByteArray inMemory(int strings, int megabytes)
{
    BinaryPlistWriter w;
    const auto top = fill(w, strings, megabytes);
    return w.take(top);
}
} // namespace

TEST(BinaryPlistWriter, AWriterGivenAFileLeavesInItTheBytesItWouldHaveGiven)
{
    // Small files (narrowed references), one of four-byte references, and one far larger
    // than the steps the file grows by, whose early pages go to the file cache while leaves
    // written at the start are still shared.
    struct Case { int strings; int megabytes; };
    const QTemporaryDir dir;
    for (const Case c : {Case{10, 0}, Case{400, 1}, Case{70000, 0}, Case{70000, 40}}) {
        SCOPED_TRACE(testing::Message() << c.strings << " texts, " << c.megabytes << " MB");
        const QString path = dir.filePath(QStringLiteral("out.plist"));
        QFile::remove(path);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        BinaryPlistWriter w;
        ASSERT_TRUE(w.mapToFile(fd));
        const auto top = fill(w, c.strings, c.megabytes);
        const Status done = w.finishFile(top);
        ::close(fd);
        ASSERT_TRUE(done.ok) << done.error.toStdString();
        const QByteArray expected = inMemory(c.strings, c.megabytes);
        const QByteArray written = testsupport::readFile(path);
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
        EXPECT_TRUE(readBinaryPlist(written).ok());
    }
}

namespace {
// The bytes of the file at `path` that the process holds in its memory through a mapping.
qint64 residentBytesOfMapping(const QString& path)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray target = QFile::encodeName(path);
    const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ "));
    qint64 resident = 0;
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (header.match(QString::fromLatin1(line)).hasMatch())
            inside = line.endsWith(target);
        else if (inside && line.startsWith("Rss:"))
            resident += line.mid(4).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return resident;
}
} // namespace

TEST(BinaryPlistWriter, AWriterGivenAFileHoldsOnlyItsLastFewMegabytesInMemory)
{
    // Texts of a kilobyte, 40 megabytes of them, some given again from far back: at no point
    // does the process hold more than the last two or three megabytes of the file, however far
    // the file has grown, and the file holds the bytes the writer gives in memory.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.plist"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const auto write = [](BinaryPlistWriter& w, const std::function<void(int)>& after) {
        std::vector<BinaryPlistWriter::Ref> refs;
        for (int i = 0; i < 40 * 1024; ++i) {
            refs.push_back(w.addString(QStringLiteral("%1 ").arg(i).repeated(1024 / (QString::number(i).size() + 1) + 1).left(1024)));
            if (i % 100 == 99)
                refs.push_back(w.addString(QStringLiteral("%1 ").arg(i / 2).repeated(1024 / (QString::number(i / 2).size() + 1) + 1).left(1024)));
            if (after)
                after(i);
        }
        return w.addArray(refs);
    };
    BinaryPlistWriter inFile;
    ASSERT_TRUE(inFile.mapToFile(fd));
    qint64 most = 0;
    const auto top = write(inFile, [&](int i) {
        if (i % 512 == 0)
            most = std::max(most, residentBytesOfMapping(path));
    });
    EXPECT_GT(most, 0); // the mapping was seen
    EXPECT_LE(most, qint64(3) << 20);
    const Status done = inFile.finishFile(top);
    ::close(fd);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    BinaryPlistWriter inMemory;
    const QByteArray bytes = inMemory.take(write(inMemory, {}));
    EXPECT_TRUE(testsupport::readFile(path) == bytes);
}

TEST(BinaryPlistWriter, LeavesAddedAgainLongAfterwardsOrAfterLargeObjectsAreTheSameObjects)
{
    // Texts and numbers first; then blobs of a megabyte, each followed by small texts (objects
    // that start far from the group of objects they belong to); then all of them once more:
    // the early ones lie in the part of the file already handed to the file cache.
    const auto write = [](BinaryPlistWriter& w, Array* expected) {
        std::vector<BinaryPlistWriter::Ref> first, refs;
        QStringList texts;
        for (int i = 0; i < 3000; ++i)
            texts << QStringLiteral("Überweisung %1").arg(i) << QStringLiteral("s%1").arg(i);
        for (const QString& t : texts)
            first.push_back(w.addString(t));
        for (int i = 0; i < 3000; ++i)
            first.push_back(w.addFloat(float(i) + 0.25f));
        for (int blob = 0; blob < 12; ++blob) {
            first.push_back(w.addData(QByteArray(1 << 20, char('a' + blob))));
            for (int j = 0; j < 40; ++j) {
                const QString t = QStringLiteral("t%1-%2").arg(blob).arg(j);
                texts << t;
                first.push_back(w.addString(t));
            }
        }
        const quint32 objects = w.objectCount();
        qsizetype textAt = 0, floatAt = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            BinaryPlistWriter::Ref again;
            if (i >= 6000 && i < 9000) {
                again = w.addFloat(float(floatAt++) + 0.25f);
            } else if ((i - 9000) % 41 == 0 && i >= 9000) {
                continue; // the blobs are not written again
            } else {
                again = w.addString(texts.at(textAt++));
            }
            EXPECT_EQ(again, first[i]) << i;
            refs.push_back(again);
        }
        EXPECT_EQ(w.objectCount(), objects); // nothing new
        for (const QString& t : texts)
            expected->append(Value::string(t));
        for (int i = 0; i < 3000; ++i)
            expected->insert(6000 + i, Value::float32(float(i) + 0.25f));
        return w.addArray(refs);
    };
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.plist"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    BinaryPlistWriter inFile;
    ASSERT_TRUE(inFile.mapToFile(fd));
    Array expected;
    const auto top = write(inFile, &expected);
    const Status done = inFile.finishFile(top);
    ::close(fd);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    BinaryPlistWriter inMemory;
    Array same;
    const QByteArray bytes = inMemory.take(write(inMemory, &same));
    const QByteArray written = testsupport::readFile(path);
    EXPECT_TRUE(written == bytes);
    const Result<Value> read = readBinaryPlist(written);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->toArray().size(), expected.size());
    EXPECT_TRUE(*read == Value::array(expected));
}

TEST(BinaryPlistWriter, AFileThatCannotGrowIsAnErrorAndTheAtomicWriteKeepsTheOldFile)
{
    // Files may not grow past 4 MB in this process (as on a full disk, the space for the next
    // step cannot be taken): the writer carries on in memory, finishing says why, and the
    // file that was there stays as it was, with no temporary file left beside it.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.plist"));
    ASSERT_TRUE(testsupport::writeFile(path, QByteArrayLiteral("the old file")));
    Status refused;
    {
        const testsupport::FileSizeLimit limit(4 << 20);
        ASSERT_TRUE(limit.holds());
        refused = writeFileAtomically(path, [](int fd) {
            BinaryPlistWriter w;
            if (!w.mapToFile(fd))
                return Status::failure(QStringLiteral("not mapped"));
            const auto top = fill(w, 1000, 20);
            return w.finishFile(top);
        });
    }
    ASSERT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(path)) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG))))
        << refused.error.toStdString();
    EXPECT_EQ(testsupport::readFile(path), QByteArrayLiteral("the old file"));
    EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{QStringLiteral("db.plist")});

    // Written again without the limit: the new bytes replace the old, and the file keeps its
    // permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const Status again = writeFileAtomically(path, [](int fd) {
        BinaryPlistWriter w;
        if (!w.mapToFile(fd))
            return Status::failure(QStringLiteral("not mapped"));
        const auto top = fill(w, 1000, 20);
        return w.finishFile(top);
    });
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_TRUE(testsupport::readFile(path) == inMemory(1000, 20));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{QStringLiteral("db.plist")});

    // While it is written the new file has no name in the folder (where the system can make
    // such files): a zip of the folder made meanwhile never holds half a file.
    const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (probe >= 0) {
        ::close(probe);
        QStringList seenWhileWriting;
        const Status third = writeFileAtomically(path, [&](int fd) {
            seenWhileWriting = testsupport::filesIn(dir.path());
            return writeAllAt(fd, "new", 3, 0);
        });
        ASSERT_TRUE(third.ok) << third.error.toStdString();
        EXPECT_EQ(seenWhileWriting, QStringList{QStringLiteral("db.plist")});
        EXPECT_EQ(testsupport::readFile(path), QByteArrayLiteral("new"));
        EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{QStringLiteral("db.plist")});
    }
}

TEST(BinaryPlistWriter, LeavesAreSharedByTheirBytesContainersNever)
{
    BinaryPlistWriter w;
    EXPECT_EQ(w.addFloat(0.0f), w.addFloat(0.0f));
    EXPECT_NE(w.addFloat(0.0f), w.addFloat(-0.0f)); // other bits
    EXPECT_NE(w.addInt(1), w.addBool(true));
    EXPECT_EQ(w.addUid(3), w.addUid(3));
    EXPECT_NE(w.addUid(3), w.addInt(3));
    EXPECT_EQ(w.addString(QStringLiteral("€")), w.addString(QStringLiteral("€")));
    EXPECT_NE(w.addUid(quint64(1) << 40), w.addUid(1));
    EXPECT_EQ(w.addUid(quint64(1) << 40), w.addUid(quint64(1) << 40));
    EXPECT_NE(w.addArray({}), w.addArray({}));
}

TEST(BinaryPlistWriter, LeavesAndTheirMarksOutlastEveryGrowthOfTheTableOfLeaves)
{
    // Far more leaves than the table starts with, of every kind the table keeps: each given again
    // after the table has grown many times is the same object with the mark set for it, a leaf
    // never marked is still unmarked, and nothing new is added.
    BinaryPlistWriter w;
    constexpr int kLeaves = 60000;
    const auto add = [&w](int i) {
        switch (i % 5) {
        case 0: return w.addString(QStringLiteral("Überweisung %1").arg(i));
        case 1: return w.addInt(qint64(i) * 7919 - 100000);
        case 2: return w.addDouble(double(i) / 8.0);
        case 3: return w.addDate(446904000.0 + double(i));
        default: return w.addUid(quint64(1) << 24 | quint64(i)); // large UIDs go through the table
        }
    };
    std::vector<BinaryPlistWriter::Ref> refs;
    for (int i = 0; i < kLeaves; ++i) {
        refs.push_back(add(i));
        if (i % 3 != 0) {
            ASSERT_EQ(w.markOf(refs.back()), BinaryPlistWriter::kNoMark) << i;
            w.markOf(refs.back()) = quint32(i) * 2;
        }
    }
    const quint32 objects = w.objectCount();
    EXPECT_EQ(objects, quint32(kLeaves)); // all of them different
    for (int i = kLeaves - 1; i >= 0; --i) {
        ASSERT_EQ(add(i), refs[size_t(i)]) << i;
        ASSERT_EQ(w.markOf(refs[size_t(i)]), i % 3 != 0 ? quint32(i) * 2 : BinaryPlistWriter::kNoMark) << i;
    }
    EXPECT_EQ(w.objectCount(), objects);
}

TEST(BinaryPlistView, ReadsObjectsWhereTheyLie)
{
    const Value v = Value::dict(Dict{{QStringLiteral("text"), Value::string(QStringLiteral("Grüße"))},
                                     {QStringLiteral("ref"), Value::uid(300)},
                                     {QStringLiteral("list"), Value::array({Value::real(0.5), Value::boolean(false)})}});
    BinaryPlistView view;
    ASSERT_TRUE(view.open(writeBinaryPlist(v)).ok);
    BinaryPlistView::Object top;
    ASSERT_TRUE(view.object(view.top(), top));
    ASSERT_EQ(top.type, BinaryPlistView::Type::Dict);
    ASSERT_EQ(top.count, 3u);
    BinaryPlistView::Object key, value;
    ASSERT_TRUE(view.object(view.ref(top, 0), key));
    EXPECT_TRUE(view.stringEquals(key, QLatin1String("text")));
    ASSERT_TRUE(view.object(view.ref(top, 3), value));
    EXPECT_EQ(view.string(value), QStringLiteral("Grüße"));
    EXPECT_TRUE(view.stringEquals(value, QStringView(u"Grüße")));
    quint64 uid = 0;
    EXPECT_TRUE(view.uidAt(view.ref(top, 4), uid));
    EXPECT_EQ(uid, 300u);
    EXPECT_FALSE(view.uidAt(view.ref(top, 3), uid)); // a text is no uid
    EXPECT_FALSE(view.uidAt(view.count(), uid));
    EXPECT_FALSE(view.object(view.count(), value));
    auto list = view.tree(view.ref(top, 5));
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(*list, Value::array({Value::real(0.5), Value::boolean(false)}));
}

TEST(BinaryPlistView, BrokenHeadersGiveAReason)
{
    const QByteArray good = writeBinaryPlist(Value::array({Value::string(QString(40, QLatin1Char('x'))), Value::int64(1LL << 40)}));
    // Every single byte changed: the view opens or refuses, and each object it
    // reads lies within the file or comes back refused with a reason.
    for (int i = 0; i < good.size(); ++i) {
        for (char change : {char(0xff), char(0x01), char(0x80)}) {
            QByteArray b = good;
            b[i] = char(b[i] ^ change);
            BinaryPlistView view;
            const Status st = view.open(b);
            if (!st) {
                EXPECT_FALSE(st.error.isEmpty());
                continue;
            }
            for (quint64 k = 0; k < view.count(); ++k) {
                BinaryPlistView::Object o;
                QString why;
                if (!view.object(k, o, &why)) {
                    EXPECT_FALSE(why.isEmpty());
                    continue;
                }
                EXPECT_LE(o.pos, view.size());
                (void)view.tree(k);
            }
        }
    }
}

namespace {

// A binary property list of one object given by its bytes.
QByteArray oneObject(const QByteArray& object)
{
    QByteArray b = "bplist00" + object;
    const int table = int(b.size());
    b += char(8); // the object's offset
    QByteArray trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = 1; // one object
    trailer[31] = char(table);
    return b + trailer;
}

QByteArray bigEndian(quint64 v, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        out[i] = char(v & 0xff);
    return out;
}

QByteArray dateObject(double seconds)
{
    quint64 bits;
    std::memcpy(&bits, &seconds, 8);
    return char(0x33) + bigEndian(bits, 8);
}

} // namespace

// Integers are read into 64 bits: a 16-byte one outside them is refused, not wrapped; dates
// outside the years 1000 to 9999, or no number at all, are refused.
TEST(BinaryPlistReader, IntegersBeyond64BitsAndDatesOutOfRangeAreRefused)
{
    const auto int16 = [](quint64 high, quint64 low) { return oneObject(char(0x14) + bigEndian(high, 8) + bigEndian(low, 8)); };
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<qint64> reads;
    } integers[] = {
        {"2^64-1 in 16 bytes", int16(0, ~quint64(0)), std::nullopt},
        {"2^63 in 16 bytes", int16(0, quint64(1) << 63), std::nullopt},
        {"2^64 in 16 bytes", int16(1, 0), std::nullopt},
        {"-2^63-1 in 16 bytes", int16(~quint64(0), (quint64(1) << 63) - 1), std::nullopt},
        {"2^63-1 in 16 bytes", int16(0, (quint64(1) << 63) - 1), std::numeric_limits<qint64>::max()},
        {"-1 in 16 bytes", int16(~quint64(0), ~quint64(0)), -1},
        {"-2^63 in 16 bytes", int16(~quint64(0), quint64(1) << 63), std::numeric_limits<qint64>::min()},
        {"-1 in 8 bytes", oneObject(char(0x13) + bigEndian(~quint64(0), 8)), -1},
        {"255 in 1 byte", oneObject(char(0x10) + bigEndian(255, 1)), 255},
    };
    for (const auto& c : integers) {
        const Result<Value> v = readBinaryPlist(c.bytes);
        if (!c.reads) {
            EXPECT_FALSE(v) << c.what;
            continue;
        }
        ASSERT_TRUE(v) << c.what << ": " << v.error().toStdString();
        EXPECT_EQ(v->toInt64(), *c.reads) << c.what;
    }

    const double first = -31588531200.0; // 1000-01-01T00:00:00Z
    const double end = 252423993600.0;   // 10000-01-01T00:00:00Z
    for (double refused : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e20, -1e20, first - 1, end}) {
        const Result<Value> v = readBinaryPlist(oneObject(dateObject(refused)));
        EXPECT_FALSE(v) << refused;
    }
    for (double read : {first, end - 1, 0.0, 796606200.0}) {
        const Result<Value> v = readBinaryPlist(oneObject(dateObject(read)));
        ASSERT_TRUE(v) << read << ": " << v.error().toStdString();
        EXPECT_EQ(v->toDate()->seconds, read);
    }
}

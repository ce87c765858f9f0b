#include "platform/memory.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace selvano;

namespace {

// What the process holds of anonymous memory, in kB.
qint64 anonymousKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

// A tree of small blocks read and let go, a few of them kept (as a reader's tables around
// the records it made): free() alone gives none of it back, as it is not at the heap's end.
TEST(Memory, FreedSmallBlocksInTheMiddleOfTheHeapGoBackToTheSystem)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator of the GNU C library";
#else
    returnFreeMemory();
    std::vector<void*> blocks(200000);
    for (void*& b : blocks) {
        b = std::malloc(400);
        std::memset(b, 1, 400);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        if (i % 64 != 0) {
            std::free(blocks[i]);
            blocks[i] = nullptr;
        }
    const qint64 before = anonymousKb();
    returnFreeMemory();
    const qint64 after = anonymousKb();
    for (void* b : blocks)
        std::free(b);
    ASSERT_GT(before, 0);
    // About 80 MB were taken; all but every 64th block went.
    EXPECT_GT(before - after, 40 * 1024) << before << " kB before, " << after << " kB after";
#endif
}

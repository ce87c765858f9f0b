/*
 * Fills a log from two threads and checks order, limit and clearing.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <thread>

using namespace selvano;

TEST(Log, KeepsLinesInOrderFromAnyThreadUpToItsLimit)
{
    Log log;
    log.line(QStringLiteral("probably new setup > create client"));
    std::thread worker([&] {
        for (int i = 0; i < Log::kMaxKept; ++i)
            log.line(QStringLiteral("w%1").arg(i));
    });
    // Joined before reading, so all kMaxKept + 1 lines have been offered: one from here, then w0
    // onwards from the worker.
    worker.join();
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), Log::kMaxKept); // the oldest line made room
    EXPECT_EQ(lines.first(), QStringLiteral("w0"));
    EXPECT_EQ(lines.last(), QStringLiteral("w%1").arg(Log::kMaxKept - 1));
    log.clear();
    EXPECT_TRUE(log.lines().isEmpty());
}

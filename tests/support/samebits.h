#pragma once
// Bitwise float equality for the figures of entries and sums: tells -0 from +0 and refuses
// "nearly equal", as a stored figure must be the very number computed.
#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>

namespace testsupport {

inline ::testing::AssertionResult sameBits(float expected, float actual)
{
    if (std::memcmp(&expected, &actual, sizeof(float)) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << std::setprecision(9) << expected << " got " << actual;
}

} // namespace testsupport

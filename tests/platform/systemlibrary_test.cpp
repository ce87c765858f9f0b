#include "platform/systemlibrary.h"

#include <gtest/gtest.h>

#include <zlib.h>

// As in the program's sources: the functions declared in an unnamed namespace inside the
// program's own, where they come before the library's declarations of the same names.
namespace selvano {
namespace {

SystemLibrary zlibLibrary{"libz.so.1"};
SELVANO_LIBRARY_FUNCTION(zlibLibrary, zlibVersion);
SELVANO_LIBRARY_FUNCTION(zlibLibrary, crc32);

// A library is loaded by its first caller; its functions are called by their own names.
TEST(SystemLibrary, FunctionsAreCalledByTheirNamesOnceTheLibraryIsLoaded)
{
    ASSERT_TRUE(zlibLibrary.load()) << zlibLibrary.error().toStdString();
    EXPECT_TRUE(zlibLibrary.isLoaded());
    EXPECT_STREQ(zlibVersion(), ZLIB_VERSION);
    const unsigned char bytes[] = "123456789";
    EXPECT_EQ(crc32(0, bytes, 9), 0xCBF43926u);
}

// A library that is not there is told by load(), with its name, and nothing else happens.
TEST(SystemLibrary, AMissingLibraryIsToldWithItsName)
{
    SystemLibrary missing("libselvano-missing.so.0");
    EXPECT_FALSE(missing.load());
    EXPECT_FALSE(missing.load());
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_TRUE(missing.error().startsWith(QStringLiteral("libselvano-missing.so.0 cannot be loaded: "))) << missing.error().toStdString();
}

} // namespace
} // namespace selvano

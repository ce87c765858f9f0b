// The binary property-list reader under the keyed archives.
#include "fuzzing.h"

#include "platform/bplist.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(bplist)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)isBinaryPlist(bytes);
    const Result<Value> read = readBinaryPlist(bytes);
    if (!read)
        return 0;
    // What was read is written, and written again unchanged after a second read.
    const QByteArray written = writeBinaryPlist(*read);
    const Result<Value> again = readBinaryPlist(written);
    fuzz::check(again.ok(), "a binary property list written by us reads back");
    fuzz::check(writeBinaryPlist(*again) == written, "a binary property list read back writes the same bytes");
    return 0;
}

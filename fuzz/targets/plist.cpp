// The property-list reader (XML and binary) of settings and hand-over files.
#include "fuzzing.h"

#include "platform/plist.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(plist)
{
    const Result<Value> read = readPlist(fuzz::bytesOf(data, size));
    if (!read)
        return 0;
    // What was read is written as XML and read again.
    const QByteArray written = writeXmlPlist(*read);
    const Result<Value> again = readPlist(written);
    fuzz::check(again.ok(), "an XML property list written by us reads back");
    fuzz::check(writeXmlPlist(*again) == written, "an XML property list read back writes the same text");
    return 0;
}

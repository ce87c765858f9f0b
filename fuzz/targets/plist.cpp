// The property-list reader (XML and binary) of settings and hand-over files.
#include "fuzzing.h"

#include "platform/plist.h"

#include <cstdio>

using namespace selvano;

SELVANO_FUZZ_TARGET(plist)
{
    const Result<Value> read = readPlist(fuzz::bytesOf(data, size));
    if (!read)
        return 0;
    // What was read is written as XML and read again; from then on the text stays the same.
    // (Every date read lies in the years 1000 to 9999, which the XML form spells.)
    const Result<Value> second = readPlist(writeXmlPlist(*read));
    fuzz::check(second.ok(), "an XML property list written by us reads back");
    const QByteArray written = writeXmlPlist(*second);
    const Result<Value> again = readPlist(written);
    fuzz::check(again.ok(), "an XML property list written by us reads back");
    const QByteArray rewritten = writeXmlPlist(*again);
    if (rewritten != written)
        std::fprintf(stderr, "written:\n%s\nwritten again:\n%s\n", written.constData(), rewritten.constData());
    fuzz::check(rewritten == written, "an XML property list read back writes the same text");
    return 0;
}

// The XML property-list reader on its own, with inputs of a few megabytes: deep nesting,
// long texts, many keys. What it reads is written (through libplist) and read back the same.
#include "fuzzing.h"

#include "platform/plist.h"
#include "platform/xmlplistreader.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(xmlplist)
{
    const Result<Value> read = readXmlPlist(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read)
        return 0;
    const QByteArray written = writeXmlPlist(*read);
    const Result<Value> again = readXmlPlist(written);
    fuzz::check(again.ok(), "an XML property list written by us reads back");
    fuzz::check(writeXmlPlist(*again) == written, "an XML property list read back writes the same text");
    return 0;
}

// The keyed-archive reader: objects, classes, fields, plain values.
#include "fuzzing.h"

#include "platform/keyedarchive.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(keyedarchive)
{
    KeyedUnarchiver u;
    if (!u.open(fuzz::bytesOf(data, size)).ok)
        return 0;
    const KeyedUnarchiver::Uid top = u.top();
    (void)u.decode(top);
    (void)u.className(top);
    (void)u.isArray(top);
    (void)u.arrayElements(top);
    (void)u.decodeDictionary(top);
    // Every object's fields as the record reader looks them up.
    const quint64 count = std::min<quint64>(u.objectCount(), 64);
    for (quint64 uid = 1; uid < count; ++uid) {
        (void)u.className(uid);
        const Dict& fields = u.objectDict(uid);
        for (const auto& [key, value] : fields)
            (void)u.reference(uid, key);
        (void)u.decode(uid);
    }
    return 0;
}

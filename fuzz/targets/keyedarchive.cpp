// The keyed-archive reader: objects, classes, fields, plain values.
#include "fuzzing.h"

#include "platform/keyedarchive.h"

#include <algorithm>

using namespace selvano;

namespace {

// Looks at every object (up to a bound), from the first or from the last: an object
// decoded first decodes what it holds, which later ones then share.
void visitObjects(const QByteArray& bytes, bool fromLast)
{
    KeyedUnarchiver u;
    if (!u.open(bytes).ok)
        return;
    const quint64 count = std::min<quint64>(u.objectCount(), 4096);
    for (quint64 n = 1; n < count; ++n) {
        const KeyedUnarchiver::Uid uid = fromLast ? count - n : n;
        (void)u.className(uid);
        const Dict& fields = u.objectDict(uid);
        for (const auto& [key, value] : fields)
            (void)u.reference(uid, key);
        // A dictionary decodes with the keys it lists, in their order.
        if (u.isDictionary(uid)) {
            const auto entries = u.dictionaryEntries(uid);
            const Result<Dict> decoded = u.decodeDictionary(uid);
            if (entries && decoded) {
                QStringList keys;
                for (const auto& [key, element] : *entries)
                    keys.append(key);
                fuzz::check(decoded->keys() == keys, "a dictionary decodes with its own keys");
            }
        } else {
            (void)u.decode(uid);
        }
    }
}

} // namespace

SELVANO_FUZZ_TARGET(keyedarchive)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    KeyedUnarchiver u;
    if (!u.open(bytes).ok)
        return 0;
    const KeyedUnarchiver::Uid top = u.top();
    (void)u.decode(top);
    (void)u.className(top);
    (void)u.isArray(top);
    (void)u.arrayElements(top);
    (void)u.decodeDictionary(top);
    visitObjects(bytes, false);
    visitObjects(bytes, true);
    return 0;
}

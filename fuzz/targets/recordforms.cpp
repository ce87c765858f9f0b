// Records made from the nested dictionaries of a property list, and their forms made again.
#include "fuzzing.h"

#include "model/recordforms.h"
#include "platform/plist.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(recordforms)
{
    const Result<Value> root = readPlist(fuzz::bytesOf(data, size));
    if (!root || !root->isDict())
        return 0;
    const Result<RecordPtr> record = createManagedObjectFromDictionary(root->toDict());
    if (!record)
        return 0;
    const Dict form = toDictionary(**record);
    const Result<RecordPtr> again = createManagedObjectFromDictionary(form);
    fuzz::check(again.ok(), "the form of a record makes a record again");
    fuzz::check(toDictionary(**again) == form, "the form of a record made again is the same");
    (void)populateFromDictionary(**again, form);
    return 0;
}

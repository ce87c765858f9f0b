// The version-1 database the migration reads.
#include "fuzzing.h"

#include "model/archivefiles.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(migration)
{
    const Result<VersionOneDatabase> read = readVersionOneDatabase(fuzz::bytesOf(data, size));
    if (!read)
        return 0;
    // A null pointer in any list fails the check; an empty list, or a database without lists,
    // passes with nothing to look at.
    for (const auto& [list, records] : *read)
        for (const RecordPtr& record : records)
            fuzz::check(record != nullptr, "a migrated list holds records");
    return 0;
}

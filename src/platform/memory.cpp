#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace selvano {

void returnFreeMemory()
{
#if defined(__GLIBC__)
    // Blocks of a megabyte or more (a database file, its archive, the tables of the reader
    // and the writer) come straight from the system and go back when freed. By default the
    // allocator raises that limit after each such block and keeps the next ones for itself.
    // (Setting the limits explicitly also keeps the allocator from raising them again.)
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 1 << 20) != 0 && mallopt(M_TRIM_THRESHOLD, 4 << 20) != 0;
    (void)fixed;
    malloc_trim(0);
#endif
}

} // namespace selvano

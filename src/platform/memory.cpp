#include "platform/memory.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace selvano {

void setUpMemoryAllocator()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        // Blocks of a quarter megabyte or more (a database file, its archive, the tables of
        // the reader and the writer, an import's rows) come straight from the system and go
        // back when freed; by default the allocator raises that limit after each such block
        // and keeps the next ones for itself (setting it explicitly keeps it where it is).
        // Free memory at the top of the heap goes back beyond half a megabyte. Two arenas:
        // the threads that read, import and write hand their blocks to the main thread's
        // tree, and every further arena kept its own free memory beside the others.
        const bool ok = mallopt(M_MMAP_THRESHOLD, 256 << 10) != 0;
        return mallopt(M_TRIM_THRESHOLD, 512 << 10) != 0 && mallopt(M_ARENA_MAX, 2) != 0 && ok;
    }();
    (void)done;
#endif
}

void returnFreeMemory()
{
    setUpMemoryAllocator();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace selvano

#pragma once
// The program's use of memory as the system sees it.

namespace selvano {

// Sets up the allocator for a program that reads and writes books of a hundred thousand
// entries: first thing in main(), before any thread starts (the limit on the allocator's
// arenas holds only for threads started later). Called again, it does nothing.
void setUpMemoryAllocator();

// Gives the memory the program has freed back to the system, so that what it holds
// follows what it uses: after the database was read or written (tens of megabytes that
// the allocator would otherwise keep for later). Sets up the allocator first when
// setUpMemoryAllocator() was not called.
void returnFreeMemory();

} // namespace selvano

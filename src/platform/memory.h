#pragma once
// The program's use of memory as the system sees it.

namespace selvano {

// Gives the memory the program has freed back to the system, so that what it holds
// follows what it uses: after the database was read or written (tens of megabytes that
// the allocator would otherwise keep for later). The first call also has large blocks
// taken from and given back to the system directly.
void returnFreeMemory();

} // namespace selvano

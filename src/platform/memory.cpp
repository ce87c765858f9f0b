#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace selvano {

void returnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace selvano

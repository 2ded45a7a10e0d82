#include "platform/MemoryAllocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vantor::platform {

bool returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // A fixed threshold also ends the allocator's raising of it.
    return mallopt(M_MMAP_THRESHOLD, int(separatelyMappedBlockBytes)) == 1;
#else
    return false;
#endif
}

} // namespace vantor::platform

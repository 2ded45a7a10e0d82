#include "platform/MemoryAllocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX) || defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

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

void adviseLargePages(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t page = 2 * 1024 * 1024;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    // Only advice: a kernel without large pages refuses, and the block is
    // filled with small pages as before.
    if (data && end > begin)
        (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace vantor::platform

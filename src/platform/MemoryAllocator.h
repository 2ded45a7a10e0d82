#pragma once

#include <cstddef>

namespace vantor::platform {

// Blocks at least this large are mapped on their own and go back to the
// system when freed.
inline constexpr std::size_t separatelyMappedBlockBytes = 256 * 1024;

// Keeps the C library's allocator from holding on to the memory of large
// blocks. By default it raises its threshold for mapping blocks on their own
// to the size of each large block freed, up to 32 MiB: after one large
// conversation was read and drawn, every later payload of up to that size
// came from the heap, whose freed middle is never given back, and the
// process stayed that much larger. Call first thing in main(). Returns
// false where the allocator refused (or is not the C library's).
bool returnLargeBlocksWhenFreed();

} // namespace vantor::platform

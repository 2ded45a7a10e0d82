#pragma once

#include <cstddef>

namespace vantor {

// Scratch lists a parser keeps on its thread from one text to the next: a
// transcript parses many short texts, and allocating their lists anew for
// each cost more than the parsing. Past this many entries a list is given
// back after its text, so one huge text does not hold its memory for good.
inline constexpr std::size_t keptScratchCapacity = std::size_t(1) << 16;

// Empties a kept list for the next text.
template<class V>
void releaseKeptScratch(V &v)
{
    if (v.capacity() > keptScratchCapacity)
        V().swap(v);
    else
        v.clear();
}

} // namespace vantor

#pragma once
// Asking the cache for records a pass will read a few steps on: the records of objects and
// components are blocks of their own, so a pass over them waits on one read after another
// unless the reads are asked for early and overlap.
#include <cstddef>

namespace dustup {

// Passes over shorter lists ask for nothing: their records are likely in the cache already, and
// the asking would cost more than it saves (a level's few hundred renderers and bodies).
constexpr std::size_t kPrefetchFrom = 1024;

// Every cache line of the `bytes` bytes at `p`. Only a hint: a bad address is not read.
template <std::size_t bytes>
inline void prefetchBlock(const void* p) {
    const char* at = static_cast<const char*>(p);
    // A block that does not start on a line reaches into one more line.
    for (std::size_t offset = 0; offset < bytes + 64; offset += 64) __builtin_prefetch(at + offset);
}

}  // namespace dustup

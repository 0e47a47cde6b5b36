#include "platform/base/BlockPool.h"

#include <array>
#include <new>

namespace dustup::blockpool {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSTUP_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(DUSTUP_ADDRESS_SANITIZER)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16;          // sizes are rounded up to this
constexpr std::size_t kLargest = 1024;     // larger blocks go to the general allocator
constexpr std::size_t kChunk = 64 * 1024;  // carved into blocks of one size as a list runs dry

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* carve = nullptr;  // the rest of the last chunk taken for this size
    char* carveEnd = nullptr;
};

// Each thread keeps its own lists; a block freed on another thread joins that thread's lists,
// which is sound as chunks are never given back.
thread_local std::array<SizeClass, kLargest / kStep> classes;
thread_local Figures counted;

std::size_t classOf(std::size_t bytes) { return (bytes + kStep - 1) / kStep - 1; }

}  // namespace

void* allocate(std::size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t k = classOf(bytes);
    SizeClass& c = classes[k];
    const std::size_t size = (k + 1) * kStep;
    counted.inUse += size;
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    if (c.carve == c.carveEnd) {
        c.carve = static_cast<char*>(::operator new(kChunk));
        c.carveEnd = c.carve + kChunk / size * size;
        counted.held += kChunk;
    }
    void* block = c.carve;
    c.carve += size;
    return block;
}

void release(void* block, std::size_t bytes) noexcept {
    if (!kPooled || bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t k = classOf(bytes);
    classes[k].free = new (block) FreeBlock{classes[k].free};
    counted.inUse -= (k + 1) * kStep;
}

bool pooled() { return kPooled; }

Figures figures() { return counted; }

}  // namespace dustup::blockpool

#pragma once
// Blocks for records that come and go every frame (objects, components and their shared
// counts): freed blocks wait on a list of their size and the next record of that size takes the
// one freed last, so spawned things reuse the memory of those gone before, side by side with
// records of their size, without the general allocator's work. Blocks are never handed back
// to the system. Under the address sanitizer every block comes from the general allocator, so
// that a use after free is still caught.
#include <cstddef>
#include <memory>
#include <utility>

namespace dustup {

namespace blockpool {
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

// False under the address sanitizer, where every block comes from the general allocator.
bool pooled();

// This thread's figures in bytes: taken from the general allocator for blocks, and handed out
// and not yet released (so that a measure of the heap can leave out the free blocks).
struct Figures {
    std::size_t held = 0;
    std::size_t inUse = 0;
};
Figures figures();
}  // namespace blockpool

template <class T>
struct BlockPoolAllocator {
    using value_type = T;
    BlockPoolAllocator() = default;
    template <class U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(blockpool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { blockpool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockPoolAllocator<U>&) const noexcept {
        return true;
    }
};

// make_shared with the record and its count in one pooled block.
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
    return std::allocate_shared<T>(BlockPoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace dustup

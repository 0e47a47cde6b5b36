// The pool of blocks that objects and components are made in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/base/BlockPool.h"

using namespace dustup;

namespace {

struct Held {
    unsigned char* at;
    std::size_t bytes;
    unsigned char mark;
};

void fill(const Held& h) { std::fill(h.at, h.at + h.bytes, h.mark); }

bool intact(const Held& h) {
    return std::all_of(h.at, h.at + h.bytes, [&](unsigned char b) { return b == h.mark; });
}

}  // namespace

// Blocks of every size, the largest pooled one and beyond, freed in a shuffled order and taken
// again: each is aligned for any record and no block overlaps another.
TEST(BlockPool, BlocksOfEverySizeKeepTheirContentsApart) {
    std::mt19937 random(7);
    std::vector<Held> held;
    unsigned char mark = 1;
    auto take = [&](std::size_t bytes) {
        Held h{static_cast<unsigned char*>(blockpool::allocate(bytes)), bytes, mark};
        mark = static_cast<unsigned char>(mark % 250 + 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.at) % alignof(std::max_align_t), 0u) << bytes << " bytes";
        fill(h);
        held.push_back(h);
    };
    for (int round = 0; round < 3; ++round)
        for (std::size_t bytes : {1, 8, 15, 16, 17, 31, 32, 33, 100, 264, 1000, 1023, 1024, 1025, 5000})
            for (int i = 0; i < 40; ++i) take(bytes);
    std::shuffle(held.begin(), held.end(), random);
    for (std::size_t i = 0; i < held.size() / 2; ++i) {
        ASSERT_TRUE(intact(held[i])) << held[i].bytes << " bytes";
        blockpool::release(held[i].at, held[i].bytes);
    }
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(held.size() / 2));
    for (std::size_t bytes : {16, 17, 264, 1024, 1025, 48, 7})
        for (int i = 0; i < 100; ++i) take(bytes);
    for (const Held& h : held) {
        ASSERT_TRUE(intact(h)) << h.bytes << " bytes";
        blockpool::release(h.at, h.bytes);
    }
}

// The block freed last is the next one taken of its size (records that come and go stay in the
// same few lines of memory); the pool counts what is handed out.
TEST(BlockPool, TakesTheBlockFreedLastOfItsSize) {
    if (!blockpool::pooled()) GTEST_SKIP() << "blocks come from the general allocator under the address sanitizer";
    const std::size_t inUseBefore = blockpool::figures().inUse;
    void* a = blockpool::allocate(200);
    void* b = blockpool::allocate(200);
    void* other = blockpool::allocate(100);
    EXPECT_EQ(blockpool::figures().inUse, inUseBefore + 208 + 208 + 112);
    blockpool::release(a, 200);
    blockpool::release(b, 200);
    void* smaller = blockpool::allocate(100);
    EXPECT_NE(smaller, b) << "a block of another size took the freed one";
    void* again = blockpool::allocate(193);  // sizes round up to the same 208
    EXPECT_EQ(again, b);
    void* last = blockpool::allocate(200);
    EXPECT_EQ(last, a);
    const std::size_t held = blockpool::figures().held;
    for (int i = 0; i < 1000; ++i) blockpool::release(blockpool::allocate(200), 200);
    EXPECT_EQ(blockpool::figures().held, held) << "taking and freeing one block took more memory";
    for (void* p : {other, smaller}) blockpool::release(p, 100);
    for (void* p : {again, last}) blockpool::release(p, 200);
    EXPECT_EQ(blockpool::figures().inUse, inUseBefore);
}

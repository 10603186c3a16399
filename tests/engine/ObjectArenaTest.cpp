#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ObjectArena.h"

namespace Engine {
namespace {

// Blocks of several sizes over a few chunks, and one too large for a shared chunk: each is
// aligned, none overlaps another (each keeps the bytes written into it), and once all are freed,
// in an order unlike the one they came in, no chunk beyond the current one is left.
TEST(ObjectArenaTest, BlocksAreAlignedApartAndTheirChunksGoWhenEmpty) {
    const int before = ObjectArena::ChunkCount();
    struct Block {
        unsigned char* memory;
        size_t size;
        unsigned char fill;
    };
    std::vector<Block> blocks;
    for (int i = 0; i < 1500; ++i) {
        const size_t size = size_t(1 + (i * 37) % 300);
        blocks.push_back({static_cast<unsigned char*>(ObjectArena::Allocate(size)), size, static_cast<unsigned char>(i)});
    }
    blocks.push_back({static_cast<unsigned char*>(ObjectArena::Allocate(200000)), 200000, 0xAB});
    for (const Block& b : blocks) std::memset(b.memory, b.fill, b.size);
    EXPECT_GT(ObjectArena::ChunkCount(), before + 2);
    for (const Block& b : blocks) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.memory) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(std::all_of(b.memory, b.memory + b.size, [&](unsigned char c) { return c == b.fill; }));
    }
    // Every other block first, then the rest from the back.
    for (size_t i = 0; i < blocks.size(); i += 2) ObjectArena::Free(blocks[i].memory);
    for (size_t i = blocks.size(); i-- > 0;)
        if (i % 2 == 1) ObjectArena::Free(blocks[i].memory);
    ObjectArena::Free(nullptr);
    EXPECT_LE(ObjectArena::ChunkCount(), std::max(before, 1));
}

}  // namespace
}  // namespace Engine

/*
 * Supplies the memory of coroutine frames and destroys the frames a Routine still owns. A new
 * frame is rounded up to a size class and takes a block from that class's free list, going to the
 * heap only when the list is empty or the frame fits no class. Deleting a pooled frame reads the
 * class back from the block's header and pushes the block on that list, so the last one freed is
 * the first reused. Lists and counters are shared by all routines and have no lock.
 */
#include "engine/async/Routine.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Each block starts with a header holding its size class, so the frame keeps the alignment
// operator new guarantees and delete needs no size from the compiler.
constexpr std::size_t HEADER = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t CLASS_SIZES[] = {128, 256, 512, 1024, 2048, 4096};
constexpr uint32_t CLASS_COUNT = sizeof(CLASS_SIZES) / sizeof(CLASS_SIZES[0]);
constexpr uint32_t OVERSIZED = CLASS_COUNT;
static_assert(HEADER >= sizeof(void*) && HEADER >= sizeof(uint32_t), "a free block keeps its link in the header");

// Trivially destructible, so frames destroyed during static destruction still find it.
struct FramePool {
    std::byte* freeBlocks[CLASS_COUNT] = {};
    int liveFrames = 0;
    int heapAllocations = 0;
    bool warnedOversized = false;
};
constinit FramePool pool;

std::byte* NextFree(std::byte* block) {
    std::byte* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}
}  // namespace

// The smallest class that fits wins: 300 bytes passes over 128 and 256 and gets 512, so sizeClass
// is 2. Above 4096 the loop ends at CLASS_COUNT, which is OVERSIZED.
void* Routine::promise_type::operator new(std::size_t size) {
    uint32_t sizeClass = 0;
    while (sizeClass < CLASS_COUNT && CLASS_SIZES[sizeClass] < size) ++sizeClass;

    std::byte* block;
    if (sizeClass == OVERSIZED) {
        if (!pool.warnedOversized) {
            pool.warnedOversized = true;
            char text[160];
            std::snprintf(text, sizeof(text),
                          "Routine: a coroutine frame of %zu bytes is larger than the frame pool's biggest class "
                          "(%zu); such frames come from the heap each time",
                          size, CLASS_SIZES[CLASS_COUNT - 1]);
            Log::Warning(text);
        }
        block = static_cast<std::byte*>(::operator new(HEADER + size));
        ++pool.heapAllocations;
    } else if (pool.freeBlocks[sizeClass]) {
        block = pool.freeBlocks[sizeClass];
        pool.freeBlocks[sizeClass] = NextFree(block);
    } else {
        block = static_cast<std::byte*>(::operator new(HEADER + CLASS_SIZES[sizeClass]));
        ++pool.heapAllocations;
    }
    // Written on reuse too, because the free-list link overwrote the class while the block lay in
    // the list.
    std::memcpy(block, &sizeClass, sizeof(sizeClass));
    ++pool.liveFrames;
    return block + HEADER;
}

void Routine::promise_type::operator delete(void* frame) noexcept {
    if (!frame) return;
    std::byte* block = static_cast<std::byte*>(frame) - HEADER;
    uint32_t sizeClass;
    // Has to be read before the link is stored below, which covers the same bytes.
    std::memcpy(&sizeClass, block, sizeof(sizeClass));
    --pool.liveFrames;
    if (sizeClass == OVERSIZED) {
        ::operator delete(block);
        return;
    }
    std::byte* next = pool.freeBlocks[sizeClass];
    std::memcpy(block, &next, sizeof(next));
    pool.freeBlocks[sizeClass] = block;
}

void Routine::promise_type::unhandled_exception() const noexcept {
    // The frame path has no exceptions: a routine that throws is a bug in that routine.
    Log::Error("Routine: an exception left a routine; routines must not throw (catch it inside the routine)");
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far would leak if its handle were overwritten without this.
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

int Routine::LiveFrameCount() { return pool.liveFrames; }

int Routine::PoolAllocationCount() { return pool.heapAllocations; }

}  // namespace Engine

#include "engine/core/ObjectArena.h"

#include <cassert>
#include <new>

namespace Engine::ObjectArena {

namespace {

constexpr size_t ALIGN = alignof(std::max_align_t);
constexpr size_t CHUNK_BYTES = 64 * 1024;

size_t RoundUp(size_t n) { return (n + ALIGN - 1) & ~(ALIGN - 1); }

struct Chunk {
    size_t live = 0;  // allocations not yet freed
    size_t used = 0;  // bytes handed out from the data area, headers included
    size_t capacity = 0;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this) + RoundUp(sizeof(Chunk)); }
};

// Every allocation is preceded by one aligned header naming its chunk.
struct alignas(std::max_align_t) Header {
    Chunk* chunk;
};
static_assert(sizeof(Header) == ALIGN);

Chunk* s_current = nullptr;
int s_chunks = 0;

Chunk* NewChunk(size_t capacity) {
    void* memory = ::operator new(RoundUp(sizeof(Chunk)) + capacity);
    ++s_chunks;
    Chunk* chunk = new (memory) Chunk;
    chunk->capacity = capacity;
    return chunk;
}

void DeleteChunk(Chunk* chunk) {
    chunk->~Chunk();
    ::operator delete(static_cast<void*>(chunk));
    --s_chunks;
}

}  // namespace

void* Allocate(size_t size) {
    const size_t needed = sizeof(Header) + RoundUp(size == 0 ? 1 : size);
    Chunk* chunk;
    if (needed > CHUNK_BYTES / 4) {
        // Large: a chunk of its own, freed with it; the current chunk keeps filling.
        chunk = NewChunk(needed);
    } else {
        if (!s_current || s_current->used + needed > s_current->capacity) {
            Chunk* full = s_current;
            s_current = NewChunk(CHUNK_BYTES);
            if (full && full->live == 0) DeleteChunk(full);
        }
        chunk = s_current;
    }
    Header* header = reinterpret_cast<Header*>(chunk->Data() + chunk->used);
    header->chunk = chunk;
    chunk->used += needed;
    ++chunk->live;
    return header + 1;
}

void Free(void* memory) {
    if (!memory) return;
    Chunk* chunk = (static_cast<Header*>(memory) - 1)->chunk;
    assert(chunk->live > 0 && "ObjectArena::Free: freed twice, or not from the arena");
    if (--chunk->live > 0) return;
    // The current chunk is kept and filled again from its start; any other goes back.
    if (chunk == s_current) chunk->used = 0;
    else DeleteChunk(chunk);
}

int ChunkCount() { return s_chunks; }

}  // namespace Engine::ObjectArena

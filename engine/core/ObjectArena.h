#pragma once
// ObjectArena: where game objects and components live. They are taken in order from 64 KiB
// chunks, so the objects and components made together (a scene, a prefab instance) lie together
// in memory and a frame walking them touches few cache lines; a chunk goes back to the heap when
// the last thing in it is freed (the objects of an unloaded scene free theirs). Space freed in a
// chunk is reused only once the whole chunk is empty. Single-threaded, like the object model.

#include <cstddef>

namespace Engine::ObjectArena {

// size bytes aligned for any fundamental type; never nullptr (throws std::bad_alloc like new).
void* Allocate(size_t size);
// Takes back memory from Allocate (nullptr is ignored).
void Free(void* memory);
// Chunks held from the heap: the current one and every one still holding something.
int ChunkCount();

}  // namespace Engine::ObjectArena

#pragma once
// Object: the base of everything a scene holds (game objects, their transforms, components). Each
// live object has an ObjectId in a process-wide table of generations; the id reads as dead once the
// object is destroyed, which is what lets Ref<T> handles turn absent instead of dangling.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace Engine {

// Index into the object table plus the generation the slot had when the object was registered.
// Generation 0 never names a live object, so a default ObjectId is "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool operator==(const ObjectId&) const = default;
};

namespace ObjectTable {
ObjectId Register();
// The id, and every copy of it, reads as dead from now on; the slot is reused with a new generation.
void Unregister(ObjectId id);
namespace Detail {
// The table's generations, read inline by IsAlive (every Ref<T> read asks it); constant-initialised,
// so an id tested before any object exists reads dead.
inline const uint32_t* s_generations = nullptr;
inline uint32_t s_size = 0;
}  // namespace Detail
inline bool IsAlive(ObjectId id) {
    return id.generation != 0 && id.index < Detail::s_size && Detail::s_generations[id.index] == id.generation;
}
// Number of live objects: tests and the soak check use it to prove nothing is left behind.
int LiveCount();
// Objects destroyed since the program started: while it stays the same, every id alive before is
// still alive, so a holder of many handles can check them all at once.
uint64_t DeathCount();
}  // namespace ObjectTable

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Game objects and components come from the object arena (ObjectArena.h), so those made
    // together lie together; with AddressSanitizer on they come from the heap, where it can watch them.
    static void* operator new(size_t size);
    static void operator delete(void* memory);
    static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* memory, std::align_val_t align) { ::operator delete(memory, align); }

    ObjectId Id() const { return _id; }
    // True until the object is destroyed. Deferred destroys read as alive until the end of the frame.
    bool IsAlive() const { return ObjectTable::IsAlive(_id); }

protected:
    friend class Runtime;
    // Called once when the engine destroys the object, before its memory goes: from here on every
    // Ref<T> to it reads absent, also while the object's own destruction calls still run.
    void MarkDead();

private:
    ObjectId _id;
};

}  // namespace Engine

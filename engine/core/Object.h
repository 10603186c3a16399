#pragma once
// Object: the base of everything a scene holds (game objects, their transforms, components). Each
// live object has an ObjectId in a process-wide table of generations; the id reads as dead once the
// object is destroyed, which is what lets Ref<T> handles turn absent instead of dangling.

#include <cstdint>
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
bool IsAlive(ObjectId id);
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

#include "engine/core/Object.h"

#include <vector>

#include "engine/core/ObjectArena.h"

namespace Engine {

namespace {
struct Table {
    std::vector<uint32_t> generations{0};  // slot 0 is never handed out
    std::vector<uint32_t> freeSlots;
    int live = 0;
    uint64_t deaths = 0;
};
// Never destroyed: IsAlive reads it inline, also from objects that go during the program's exit.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}
}  // namespace

namespace ObjectTable {
ObjectId Register() {
    Table& t = TheTable();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = uint32_t(t.generations.size());
        t.generations.push_back(0);
        Detail::s_generations = t.generations.data();
        Detail::s_size = uint32_t(t.generations.size());
    }
    // Generations count up and skip 0, so an id whose slot was reused never matches again.
    uint32_t& generation = t.generations[index];
    if (++generation == 0) generation = 1;
    ++t.live;
    return {index, generation};
}

void Unregister(ObjectId id) {
    if (!IsAlive(id)) return;
    Table& t = TheTable();
    if (++t.generations[id.index] == 0) t.generations[id.index] = 1;
    t.freeSlots.push_back(id.index);
    --t.live;
    ++t.deaths;
}

int LiveCount() { return TheTable().live; }

uint64_t DeathCount() { return TheTable().deaths; }
}  // namespace ObjectTable

// AddressSanitizer finds a use after free only in memory it hands out itself.
#if defined(__SANITIZE_ADDRESS__)
#define TAPEWISE_OBJECTS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPEWISE_OBJECTS_ON_HEAP 1
#endif
#endif

#ifdef TAPEWISE_OBJECTS_ON_HEAP
void* Object::operator new(size_t size) { return ::operator new(size); }
void Object::operator delete(void* memory) { ::operator delete(memory); }
#else
void* Object::operator new(size_t size) { return ObjectArena::Allocate(size); }
void Object::operator delete(void* memory) { ObjectArena::Free(memory); }
#endif

Object::Object() : _id(ObjectTable::Register()) {}
Object::~Object() { ObjectTable::Unregister(_id); }
void Object::MarkDead() { ObjectTable::Unregister(_id); }

}  // namespace Engine

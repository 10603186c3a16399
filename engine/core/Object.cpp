#include "engine/core/Object.h"

#include <vector>

namespace Engine {

namespace {
struct Table {
    std::vector<uint32_t> generations{0};  // slot 0 is never handed out
    std::vector<uint32_t> freeSlots;
    int live = 0;
    uint64_t deaths = 0;
};
Table& TheTable() {
    static Table table;
    return table;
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

bool IsAlive(ObjectId id) {
    const Table& t = TheTable();
    return id.generation != 0 && id.index < t.generations.size() && t.generations[id.index] == id.generation;
}

int LiveCount() { return TheTable().live; }

uint64_t DeathCount() { return TheTable().deaths; }
}  // namespace ObjectTable

Object::Object() : _id(ObjectTable::Register()) {}
Object::~Object() { ObjectTable::Unregister(_id); }
void Object::MarkDead() { ObjectTable::Unregister(_id); }

}  // namespace Engine

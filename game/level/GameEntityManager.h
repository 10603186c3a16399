#pragma once
// GameEntityManager: the tick registry. Entities registered under an id are ticked every frame
// (ITick) or every physics step (IFixedTick). The two tables are one pair for the whole program;
// every registry object works on the same two. Nothing in the game registers an entity yet: this
// is where per-frame level entities hook in. The ticking order is the order of the ids.

#include <cstdint>
#include <map>

namespace Gameplay::Level::GameEntity {

class ITick {
public:
    virtual ~ITick() = default;
    virtual void OnUpdate() = 0;
};

class IFixedTick {
public:
    virtual ~IFixedTick() = default;
    virtual void OnFixedUpdate() = 0;
};

class GameEntityManager {
public:
    // Adds the entity under id to each table whose interface it implements and which has no entry
    // for the id yet (an id already present keeps its first entity).
    template <class T>
    static void AddEntity(T* entity, int32_t id) {
        if (auto* tick = dynamic_cast<ITick*>(entity)) TickTable().emplace(id, tick);
        if (auto* fixed = dynamic_cast<IFixedTick*>(entity)) FixedTickTable().emplace(id, fixed);
    }
    static void RemoveEntity(int32_t id);

    // Entities must not be added or removed while the tables are walked.
    void OnUpdate();
    void OnFixedUpdate();
    void Clear();

    static int TickCount() { return int(TickTable().size()); }
    static int FixedTickCount() { return int(FixedTickTable().size()); }

private:
    static std::map<int32_t, ITick*>& TickTable();
    static std::map<int32_t, IFixedTick*>& FixedTickTable();
};

}  // namespace Gameplay::Level::GameEntity

#pragma once
// EnemyContainer: an enemy area, a box-shaped trigger volume on the player's path. Its descendants
// are its enemies, its bystanders and a root whose children are the roaming points. The first
// ActiveZone initialises and activates its enemies (all at once; the derived
// EnemyContainerWithAlternateActivation one after another) and greets its bystanders. Its own box
// collider is made a trigger volume on creation.

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/enemies/IEnemy.h"

namespace Gameplay::Level::Character::Enemies {

// A live view of an area's enemies whose IsAlive is set: every walk reads the flags anew, so an
// enemy that dies drops out at once. Enemies destroyed meanwhile are skipped.
class ActiveEnemiesView {
public:
    class Iterator {
    public:
        Iterator(const std::vector<Engine::Ref<IEnemy>>* list, size_t index) : _list(list), _index(index) { Skip(); }
        IEnemy& operator*() const { return *(*_list)[_index].Get(); }
        IEnemy* operator->() const { return (*_list)[_index].Get(); }
        Iterator& operator++() {
            ++_index;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        void Skip() {
            while (_list && _index < _list->size() && !((*_list)[_index] && (*_list)[_index]->IsAlive())) ++_index;
        }
        const std::vector<Engine::Ref<IEnemy>>* _list;
        size_t _index;
    };

    explicit ActiveEnemiesView(const std::vector<Engine::Ref<IEnemy>>* list) : _list(list) {}
    Iterator begin() const { return Iterator(_list, 0); }
    Iterator end() const { return Iterator(_list, _list ? _list->size() : 0); }
    bool Any() const { return !(begin() == end()); }
    int Count() const {
        int n = 0;
        for (auto it = begin(); !(it == end()); ++it) ++n;
        return n;
    }

private:
    const std::vector<Engine::Ref<IEnemy>>* _list;
};

class EnemyContainer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<EnemyContainer>& type);

    void OnCreate() override;

    // The area's living enemies (initialised ones included); read after ActiveZone.
    ActiveEnemiesView ActiveEnemies() const { return ActiveEnemiesView(&_enemies); }
    // Activates the area for this player; does nothing after the first call.
    void ActiveZone(Engine::Transform& player);
    // The roaming points' root, or nullptr when unset (read by the content validator).
    Engine::Transform* RandomPointsRoot() const { return _randomPointsRoot.Get(); }

protected:
    virtual void EnemyActivation(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints,
                                 const std::vector<Engine::Ref<IEnemy>>& enemies);

private:
    void InitEnemies(Engine::Transform& player);
    void InitSecondaryCharacters();
    std::vector<Engine::Ref<Engine::Transform>> GetRandomPoints() const;

    Engine::Ref<Engine::Transform> _randomPointsRoot;  // set in the scene
    std::vector<Engine::Ref<IEnemy>> _enemies;         // set on activation
    bool _isInit = false;
};

}  // namespace Gameplay::Level::Character::Enemies

#pragma once
// SimpleWoman: a bystander of an enemy area. She cheers when her area is activated and claps
// whenever the level is completed, whether or not her area was ever activated.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/IEnemy.h"
#include "game/events/Events.h"

namespace Engine {
class Animator;
}

namespace Gameplay::Level::Character::Enemies {

class SimpleWoman : public Engine::Component, public ISecondaryCharacter {
public:
    static void Describe(Engine::TypeBuilder<SimpleWoman>& type);

    // Listens for GameCompletedEvent.
    void OnCreate() override;
    // Stops listening.
    void OnDestroy() override;

    // Her area has been activated: she cheers.
    void Init() override;

private:
    void Cheer();
    void Clap(const Services::Events::GameCompletedEvent& obj);
    void SetTrigger(const char* name);

    Engine::Ref<Engine::Animator> _animator;  // set in the scene
};

}  // namespace Gameplay::Level::Character::Enemies

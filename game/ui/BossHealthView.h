#pragma once
// BossHealthView: the boss picture and its health bar. Hidden until a boss announces itself, then
// filled, moved smoothly to each health the boss reports, and emptied with the "Death" trigger on
// its animator when the boss is done. Driven by the boss events alone, while it is enabled.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/events/Events.h"

namespace Engine {
class Image;
class Animator;
}  // namespace Engine

namespace Gameplay::Level::UI::Boss {

class BossHealthView : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BossHealthView>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float FILL_SECONDS = 0.3f;

    void ActiveWidget(bool isActive);
    void InitWidget(const Services::Events::BossInitEvent& evt);
    void TakeDamageHandler(const Services::Events::BossTakeDamageEvent& evt);
    void SetSmoothProgress(float value);

    // All set in the scene.
    Engine::Ref<Engine::Animator> _animationController;
    Engine::Ref<Engine::Image> _bossImage;
    Engine::Ref<Engine::Image> _progress;
};

}  // namespace Gameplay::Level::UI::Boss

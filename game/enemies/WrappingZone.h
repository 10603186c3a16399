#pragma once
// WrappingZone: one body zone of an enemy (head, hands or legs) that the player wraps in tape. It
// counts the completed wraps, tells its enemy about each one and about its own completion, and
// refuses tape once it is finished or deactivated. Its object's box collider is made a trigger
// volume on creation; its first child, when it has one, is the point the hands travel to.

#include <cstdint>
#include <functional>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/IWrap.h"
#include "game/events/Action.h"

namespace Engine {
class ParticleEffect;
}

namespace Gameplay::Level::WrappingItem {

class WrappingZone : public Engine::Component, public IWrap {
public:
    enum class TypeZone : int32_t { HEAD = 0, HANDS = 1, LEGS = 2 };

    static void Describe(Engine::TypeBuilder<WrappingZone>& type);

    void OnCreate() override;

    // The first child's transform, or the zone's own when it has no child.
    Engine::Transform& WrappingEndPoint() override;
    // Set once the zone is finished or deactivated; never cleared.
    bool IsWrapping() const override { return _isWrapping; }
    // Plays the effect and calls the start callback; nothing on a finished zone.
    void StartWrap() override;
    // Counts one tape, calls the per-wrap callback, then finishes the zone when the count is full
    // (OnWrappingEvent after the callback); nothing on a finished zone.
    void EndWrap() override;

    TypeZone Type() const { return _type; }
    // Completed wraps over wraps needed, unclamped: 0 .. 1.
    float Progress() const { return float(_currentTapeCount) / float(_maxTapeCount); }
    // Wraps still needed.
    int32_t WrappingCount() const { return _maxTapeCount - _currentTapeCount; }
    // Raised once, with the zone's type, when the zone becomes finished.
    Services::Events::Action<TypeZone>& OnWrappingEvent() { return _onWrappingEvent; }

    // Stores the owning enemy's callbacks, replacing earlier ones; either may be empty.
    void Init(std::function<void()> startWrapCallback, std::function<void(TypeZone)> endWrapCallback);
    // Finishes the zone without counting or notifying (its enemy died).
    void Deactivate() { _isWrapping = true; }

private:
    void PlayVFX();

    bool _isWrapping = false;
    TypeZone _type = TypeZone::HEAD;       // set in the scene
    int32_t _maxTapeCount = 1;             // set in the scene, at least 1
    Engine::Ref<Engine::ParticleEffect> _vfx;  // set in the scene, may be empty
    int32_t _currentTapeCount = 0;
    std::function<void()> _startWrapCallback;
    std::function<void(TypeZone)> _endWrapCallback;
    Services::Events::Action<TypeZone> _onWrappingEvent;
};

}  // namespace Gameplay::Level::WrappingItem

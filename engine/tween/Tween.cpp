/*
 * Creates tweens in the TweenSystem's pool and changes them through handles. Creation fills in the
 * target and end value only; the start value is read when the tween first advances. Later calls
 * find the slot by index and generation and do nothing once it has been freed.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"

namespace Engine {

Tween Tween::Move(Transform& transform, const Vector3& target, float seconds) {
    TweenSystem& system = Runtime::Get().GetSystem<TweenSystem>();
    Tween tween = system.CreateTween(TweenSystem::Kind::Move, transform.Id(), seconds);
    // Find cannot return null here: the slot was just made, is Waiting and has the handle's
    // generation.
    TweenSystem::TweenSlot& slot = *system.Find(tween);
    slot.transform = &transform;
    slot.toPosition = target;
    return tween;
}

Tween Tween::Fill(Image& image, float target, float seconds) {
    TweenSystem& system = Runtime::Get().GetSystem<TweenSystem>();
    Tween tween = system.CreateTween(TweenSystem::Kind::Fill, image.Id(), seconds);
    TweenSystem::TweenSlot& slot = *system.Find(tween);
    slot.image = &image;
    slot.toFill = std::clamp(target, 0.0f, 1.0f);
    return tween;
}

Tween& Tween::SetEase(Ease ease) {
    // The curve is read anew in each step, so changing it during play makes the value jump to the
    // new curve.
    if (_system)
        if (TweenSystem::TweenSlot* slot = _system->Find(*this)) slot->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (_system)
        if (TweenSystem::TweenSlot* slot = _system->Find(*this)) slot->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() {
    if (!_system) return;
    TweenSystem::TweenSlot* slot = _system->Find(*this);
    // In a sequence, a killed tween is skipped but the start times of later items stay as they
    // are.
    if (slot && slot->state != TweenSystem::State::Free) slot->state = TweenSystem::State::Dead;
}

bool Tween::IsActive() const {
    if (!_system) return false;
    const TweenSystem::TweenSlot* slot = _system->Find(*this);
    return slot && (slot->state == TweenSystem::State::Waiting || slot->state == TweenSystem::State::Running);
}

}  // namespace Engine

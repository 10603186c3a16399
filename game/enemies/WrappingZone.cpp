/*
 * Counts finished wraps on one body zone and reports them on two channels: the callbacks given to
 * Init, at the start and end of a wrap, and _onWrappingEvent when the count is full. _isWrapping
 * is the closing flag shared by the wrap methods; once it is set, by the last wrap or by
 * Deactivate, both StartWrap and EndWrap return without effect.
 */
#include "game/enemies/WrappingZone.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"

namespace Gameplay::Level::WrappingItem {

void WrappingZone::Describe(Engine::TypeBuilder<WrappingZone>& type) {
    type.Field("_type", &WrappingZone::_type)
        .Field("_maxTapeCount", &WrappingZone::_maxTapeCount)
        .Field("_vfx", &WrappingZone::_vfx);
}

void WrappingZone::OnCreate() {
    if (auto* box = GetComponent<Engine::BoxCollider>()) box->SetIsTrigger(true);
    else Engine::Log::Warning(GetGameObject().Name() + ": WrappingZone has no BoxCollider, so taps cannot find it");
    // A zone that needs no tape would divide by zero in Progress and finish without a wrap.
    if (_maxTapeCount < 1) {
        Engine::Log::Error(GetGameObject().Name() + ": WrappingZone _maxTapeCount " + std::to_string(_maxTapeCount) +
                           " is below 1; read as 1");
        _maxTapeCount = 1;
    }
}

Engine::Transform& WrappingZone::WrappingEndPoint() {
    Engine::Transform& own = GetTransform();
    return own.ChildCount() > 0 ? own.GetChild(0) : own;
}

void WrappingZone::StartWrap() {
    if (_isWrapping) return;
    PlayVFX();
    if (_startWrapCallback) _startWrapCallback();
}

void WrappingZone::EndWrap() {
    // Tested again although StartWrap did so: the zone may be deactivated while a wrap is under
    // way, and that tape is neither counted nor reported.
    if (_isWrapping) return;
    ++_currentTapeCount;
    // The enemy hears of the wrap while the zone still reads open, with the new tape in Progress.
    if (_endWrapCallback) _endWrapCallback(_type);
    // With _maxTapeCount 3 the first two wraps return here at Progress 1/3 and 2/3; the third
    // makes 3 < 3 false and closes the zone.
    if (_currentTapeCount < _maxTapeCount) return;
    // Set before the event, so listeners already see the zone closed and a wrap they trigger is
    // not counted.
    _isWrapping = true;
    _onWrappingEvent.Invoke(_type);
}

void WrappingZone::Init(std::function<void()> startWrapCallback, std::function<void(TypeZone)> endWrapCallback) {
    _startWrapCallback = std::move(startWrapCallback);
    _endWrapCallback = std::move(endWrapCallback);
}

void WrappingZone::PlayVFX() {
    if (!_vfx) {
        Engine::Log::Warning(GetGameObject().Name() + ": VFX is not assigned!!!");
        return;
    }
    _vfx->Play();
}

}  // namespace Gameplay::Level::WrappingItem

TAPEWISE_REGISTER_ENUM(Gameplay::Level::WrappingItem::WrappingZone::TypeZone,
                       {{"HEAD", Gameplay::Level::WrappingItem::WrappingZone::TypeZone::HEAD},
                        {"HANDS", Gameplay::Level::WrappingItem::WrappingZone::TypeZone::HANDS},
                        {"LEGS", Gameplay::Level::WrappingItem::WrappingZone::TypeZone::LEGS}});
TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::WrappingItem::WrappingZone);

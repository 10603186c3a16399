/*
 * Works out how many pixels a canvas unit covers and hands the result to the layout as a UiSpace.
 * ScaleFactor is the base of Size, Space and ApplyTransform, and recomputes only when the screen
 * size or a scaling field has changed. The const getters write mutable caches.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("_sortOrder", &Canvas::_sortOrder);
}

Vector2 Canvas::ScreenSize() const {
    // The runtime keeps its systems until it goes, and the canvas goes first.
    if (!_screen) _screen = &GetGameObject().GetScene().GetRuntime().GetSystem<ScreenSystem>();
    return _screen->Size();
}

float Canvas::ScaleFactor() const {
    const ScaleKey key{ScreenSize(), _referenceResolution, _matchWidthOrHeight};
    // The keys are compared as raw bits, so the struct must be exactly five floats with no
    // padding.
    static_assert(sizeof(ScaleKey) == 5 * sizeof(float));
    if (_scaleValid && Math::SameBits(key, _scaleKey)) return _scale;
    _scaleKey = key;
    _scaleValid = true;
    const Vector2 screen = key.screen;
    // A size of zero or less has no usable logarithm; a factor of 1 also keeps the division in
    // Size() valid.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return _scale = 1.0f;
    // Blended in log space, so a half-way match treats doubling and halving alike.
    const float byWidth = std::log2(screen.x / _referenceResolution.x);
    const float byHeight = std::log2(screen.y / _referenceResolution.y);
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // For a 2160 x 960 screen and a 1080 x 1920 reference the logs are 1 and -1, so a match of 0.5
    // gives 1, where averaging the ratios 2 and 0.5 would give 1.25.
    return _scale = std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

UiSpace Canvas::Space() const {
    UiSpace space;
    space.rect = {Vector2(0), Size()};
    space.pixelsPerUnit = ScaleFactor();
    space.ownsTransforms = true;
    // The old stamp is kept while the value is unchanged, so an equal stamp means an equal space;
    // 0 marks that none has been given yet.
    space.stamp = _space.stamp != 0 && space.SameValue(_space) ? _space.stamp : NewUiSpaceStamp();
    _space = space;
    return space;
}

void Canvas::ApplyTransform() {
    Transform& transform = GetTransform();
    const float scale = ScaleFactor();
    transform.SetLocalPosition({0, 0, transform.LocalPosition().z});
    transform.SetLocalScale(Vector3(scale));
}

void Canvas::OnEnable() {
    _system = &GetGameObject().GetScene().GetRuntime().GetSystem<UiSystem>();
    _system->Register(*this);
}

void Canvas::OnDisable() {
    if (_system) _system->Unregister(*this);
    _system = nullptr;
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::Canvas);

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

Vector2 Canvas::ScreenSize() const { return GetGameObject().GetScene().GetRuntime().GetSystem<ScreenSystem>().Size(); }

float Canvas::ScaleFactor() const {
    const Vector2 screen = ScreenSize();
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blended in log space, so a half-way match treats doubling and halving alike.
    const float byWidth = std::log2(screen.x / _referenceResolution.x);
    const float byHeight = std::log2(screen.y / _referenceResolution.y);
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

UiSpace Canvas::Space() const {
    UiSpace space;
    space.rect = {Vector2(0), Size()};
    space.pixelsPerUnit = ScaleFactor();
    space.ownsTransforms = true;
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

/*
 * Shows a wrap on a scene item: StartWrap plays the effect, EndWrap hides _renderer and activates
 * _wrappedView, whether or not an effect is assigned.
 */
#include "game/enemies/WrappingItem.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace Gameplay::Level::WrappingItem {

void WrappingItem::Describe(Engine::TypeBuilder<WrappingItem>& type) {
    type.Field("_vfx", &WrappingItem::_vfx)
        .Field("_wrappedView", &WrappingItem::_wrappedView)
        .Field("_renderer", &WrappingItem::_renderer);
}

void WrappingItem::StartWrap() {
    if (!_isWrapping) PlayVFX();
}

void WrappingItem::EndWrap() {
    if (_isWrapping) return;
    // Both calls set a fixed state, so a repeated wrap leaves the look as it is; an unset
    // reference skips only its own half of the swap.
    if (_renderer) _renderer->SetEnabled(false);
    if (_wrappedView) _wrappedView->SetActive(true);
}

void WrappingItem::PlayVFX() {
    if (!_vfx) {
        Engine::Log::Warning(GetGameObject().Name() + ": VFX is not assigned!!!");
        return;
    }
    _vfx->Play();
}

}  // namespace Gameplay::Level::WrappingItem

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::WrappingItem::WrappingItem);

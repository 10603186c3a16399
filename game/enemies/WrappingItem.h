#pragma once
// WrappingItem: a wrappable scene item that is not an enemy. It accepts any number of wraps; the
// first completed one swaps its normal look for the wrapped look, which then stays.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/enemies/IWrap.h"

namespace Engine {
class MeshRenderer;
class ParticleEffect;
}  // namespace Engine

namespace Gameplay::Level::WrappingItem {

class WrappingItem : public Engine::Component, public IWrap {
public:
    static void Describe(Engine::TypeBuilder<WrappingItem>& type);

    // The item's own transform.
    Engine::Transform& WrappingEndPoint() override { return GetTransform(); }
    // Always false: nothing finishes an item.
    bool IsWrapping() const override { return _isWrapping; }
    // Plays the effect.
    void StartWrap() override;
    // Disables the normal look and shows the wrapped one.
    void EndWrap() override;

private:
    void PlayVFX();

    bool _isWrapping = false;
    Engine::Ref<Engine::ParticleEffect> _vfx;   // set in the scene, may be empty
    Engine::Ref<Engine::GameObject> _wrappedView;  // set in the scene, inactive until wrapped
    Engine::Ref<Engine::MeshRenderer> _renderer;   // set in the scene, the normal look
};

}  // namespace Gameplay::Level::WrappingItem

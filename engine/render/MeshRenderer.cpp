/*
 * Puts the renderer on the render world's list from OnEnable until OnDisable, which then drops the
 * pointer, and describes its fields by name for the type registry.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "RenderWorld.h"

namespace Engine {

// The draw transform is not among the described fields.
void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Field("_mesh", &MeshRenderer::_mesh).Field("_color", &MeshRenderer::_color).Field("_castShadows", &MeshRenderer::_castShadows);
}

void MeshRenderer::OnEnable() {
    _world = &GetGameObject().GetScene().GetRuntime().GetSystem<RenderWorld>();
    _world->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (_world) _world->Unregister(*this);
    _world = nullptr;
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::MeshRenderer);

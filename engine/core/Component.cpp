#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace Engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void Component::Update() {
    if (_gameObject) _gameObject->GetScene().GetRuntime().OnInheritedUpdate(*this, false);
}

void Component::LateUpdate() {
    if (_gameObject) _gameObject->GetScene().GetRuntime().OnInheritedUpdate(*this, true);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->GetScene().IsRunning()) return;
    if (enabled) RunEnable(_gameObject->GetScene().GetRuntime());
    else RunDisable();
}

// ---- Lifecycle transitions: the only code that changes a component's state ----

void Component::RunCreate(Runtime& runtime) {
    if (_state != ComponentState::New) return;
    _state = ComponentState::Created;
    runtime.OnComponentCreated(*this);
    OnCreate();
}

void Component::RunEnable(Runtime& runtime) {
    // Something queued for destruction gets no more OnEnable: its OnDisable/OnDestroy come at the end
    // of the frame.
    if (!_enabled || _destroyQueued || _gameObject->IsDestroyQueued() || !_gameObject->ActiveInHierarchy()) return;
    if (_state == ComponentState::Created) _state = ComponentState::Enabled;
    else if (_state == ComponentState::Stopped) _state = ComponentState::Started;
    else return;
    OnEnable();
    runtime.OnComponentEnabled(*this);
}

void Component::RunDisable() {
    if (_state == ComponentState::Enabled) _state = ComponentState::Created;
    else if (_state == ComponentState::Started) _state = ComponentState::Stopped;
    else return;
    OnDisable();
}

void Component::RunStart() {
    // A Start earlier in the same pass may have switched this one off or destroyed it; it then
    // starts after it is enabled again.
    if (_state != ComponentState::Enabled || !IsActiveAndEnabled() || _destroyQueued || _gameObject->IsDestroyQueued())
        return;
    _state = ComponentState::Started;
    Start();
}

void Component::RunDestroy() {
    RunDisable();
    if (_state == ComponentState::Destroyed) return;
    const bool created = _state != ComponentState::New;
    _state = ComponentState::Destroyed;
    if (created) OnDestroy();
}

std::string_view Component::TypeName() const { return TypeNameOf(typeid(*this)); }

std::string Component::ToString() const {
    std::string text = _gameObject ? _gameObject->Name() : std::string("(detached)");
    text += " (";
    text += TypeName();
    text += ")";
    return text;
}

}  // namespace Engine

#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace Engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->GetScene().IsRunning() || !_created) return;
    if (enabled && _gameObject->ActiveInHierarchy() && !_callbacksOn && !_destroyQueued) {
        _callbacksOn = true;
        OnEnable();
        _gameObject->GetScene().GetRuntime().OnComponentEnabled(*this);
    } else if (!enabled && _callbacksOn) {
        _callbacksOn = false;
        OnDisable();
    }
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

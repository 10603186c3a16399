#pragma once
// MethodBinding: a scene-bound call, "object + component type + method name", as button clicks,
// animation events and cut-scene ends are written in content files. It is resolved once, when it
// is bound, against the methods the type registry lists as bindable, and keeps a weak handle to
// the component: invoking it after the component is gone does nothing (and says so once).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
struct MethodInfo;
class TypeInfo;

class MethodBinding {
public:
    MethodBinding() = default;

    // Binds to method on target's first component of the registered type (full or short name).
    // On failure the result is empty and whyNot (when given) says what was missing.
    static MethodBinding Bind(GameObject& target, std::string_view type, std::string_view method,
                              std::string* whyNot = nullptr);

    // Calls the bound method. An empty binding does nothing; a binding whose component or object
    // is gone does nothing and logs one warning (the first time only).
    void Invoke() const;
    // True once bound, even if the target has gone since.
    bool IsBound() const { return _method != nullptr; }
    // True while bound and the component is alive.
    bool IsValid() const { return _method && _component.IsValid(); }
    // "<object name>: <component type>.<method>", or "(unbound)".
    const std::string& Description() const;

private:
    Ref<Component> _component;
    const MethodInfo* _method = nullptr;
    std::string _description;
    mutable bool _warned = false;
};

// Invokes every binding of a click list in order.
void InvokeAll(const std::vector<MethodBinding>& bindings);

}  // namespace Engine

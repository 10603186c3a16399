/*
 * Ties a method, looked up by type and name, to one object's component so it can be called later.
 * Bind does the lookups once; after that Invoke only has to ask its Ref whether the component
 * still exists. A failed Bind returns an unbound binding, which can be invoked and does nothing.
 */
#include "engine/content/MethodBinding.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

MethodBinding MethodBinding::Bind(GameObject& target, std::string_view type, std::string_view method, std::string* whyNot) {
    MethodBinding binding;
    std::string reason;
    const TypeInfo* info = TypeRegistry::Instance().Find(type, &reason);
    if (info && info->Kind() != TypeKind::Component) {
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on literal + string temporaries here.
        reason = std::string("'").append(type).append("' is a ").append(TypeKindName(info->Kind())).append(", not a component");
        info = nullptr;
    }
    const MethodInfo* found = info ? info->FindMethod(method) : nullptr;
    if (info && !found)
        reason = std::string(info->ShortName()) + " has no bindable method '" + std::string(method) +
                 "' (list it with Method() in its Describe)";
    // The lookups form a chain: a failed one leaves the later pointers null, so testing component
    // alone is enough, and reason tells of the step that failed.
    Component* component = nullptr;
    if (found) {
        for (const auto& candidate : target.Components())
            if (info->IsInstance(*candidate)) {
                component = candidate.get();
                break;
            }
        if (!component) reason = "object '" + target.Name() + "' has no component " + std::string(info->ShortName());
    }
    if (!component) {
        if (whyNot) *whyNot = std::move(reason);
        return binding;
    }
    binding._component = Ref<Component>(component);
    binding._method = found;
    binding._description = target.Name() + ": " + std::string(info->ShortName()) + "." + found->name;
    return binding;
}

void MethodBinding::Invoke() const {
    if (!_method) return;
    Component* component = _component.Get();
    if (!component) {
        // Warns once per binding, so one that is invoked every frame does not fill the log.
        if (!_warned) {
            _warned = true;
            Log::Warning("MethodBinding " + _description + ": the component is gone; the call does nothing");
        }
        return;
    }
    // Touch nothing of this binding after the call: it may grow the list that InvokeAll walks,
    // which can move the bindings.
    _method->invoke(*component);
}

const std::string& MethodBinding::Description() const {
    static const std::string unbound = "(unbound)";
    return _method ? _description : unbound;
}

void InvokeAll(const std::vector<MethodBinding>& bindings) {
    // By index: a call may add to the list it came from.
    for (size_t i = 0; i < bindings.size(); ++i) bindings[i].Invoke();
}

}  // namespace Engine

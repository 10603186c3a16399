/*
 * Answers name lookups on a controller's lists by scanning them from the front and comparing whole
 * names, case included. A hit gives the index that other data stores, and -1 tells the caller that
 * nothing matched.
 */
#include "engine/anim/AnimatorController.h"

namespace Engine {

std::string_view ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Trigger: return "trigger";
        case ParameterType::Bool: return "bool";
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
    }
    // Reached only by a value outside the enumerators, since each one returns above.
    return "?";
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return int(i);
    return -1;
}

int AnimatorController::FindState(const AnimatorLayer& layer, std::string_view stateName) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == stateName) return int(i);
    return -1;
}

}  // namespace Engine

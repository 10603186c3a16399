#pragma once
// AnimatorController: the shared, read-only description an Animator plays — parameters, layers
// with their states and transitions, and the events on clips. Loaded from
// content/animators/<Name>.json by the ControllerLibrary, which checks every name in it, so an
// Animator can trust every index here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipLibrary.h"
#include "engine/anim/Pose.h"

namespace Engine {

enum class ParameterType : uint8_t { Trigger, Bool, Float, Int };
// "trigger", "bool", "float", "int".
std::string_view ParameterTypeName(ParameterType type);

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // also a trigger's starting state (always false from files)
};

enum class ConditionMode : uint8_t {
    TriggerSet,  // the trigger is set (firing the transition consumes it)
    Equals,      // bool or int equals the value
    NotEquals,   // bool or int differs from the value
    Greater,     // float or int greater than the threshold
    Less,        // float or int less than the threshold
};

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::TriggerSet;
    float threshold = 0;  // float comparisons
    int integer = 0;      // int comparisons
    bool flag = false;    // bool comparisons
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // state index in the layer, or ANY_STATE
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 0;    // normalised time of the source state it waits for (see Animator.h)
    float duration = 0;    // seconds of cross-fade into the new state; 0 switches at once
    bool toSelf = false;   // from any state: may restart the state it is already in
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;  // nullptr: an empty state, which poses nothing
    float speed = 1;
    bool loop = false;
    int weightParameter = -1;  // float parameter (0..1) scaling how much the state poses, or -1
    int clipEvents = -1;       // index into AnimatorController::clipEvents for its clip, or -1
    std::vector<int> transitions;  // its own transitions (indices into the layer's), in file order
};

enum class LayerBlending : uint8_t { Override, Additive };

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    LayerBlending blending = LayerBlending::Override;
    ChannelMask mask = ALL_CHANNELS;  // channels the layer may touch; a bone mask leaves out root and alpha
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;  // indices into transitions, in file order; tried first
};

struct AnimationEvent {
    float time = 0;      // normalised time in the clip, 0..1
    std::string method;  // the bindable method it calls on the object's components
};

// Every event of one clip, ordered by time.
struct ClipEvents {
    const AnimationClip* clip = nullptr;
    std::vector<AnimationEvent> events;
};

struct AnimatorController {
    std::string name;  // the file name without folder and extension
    std::string file;  // the path it was read from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<ClipEvents> clipEvents;
    ChannelMask channels = 0;  // every channel some state of some layer can pose

    // Index of the parameter, layer or state of that name, or -1.
    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;
    static int FindState(const AnimatorLayer& layer, std::string_view stateName);
};

}  // namespace Engine

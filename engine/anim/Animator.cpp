/*
 * Turns controller parameters and elapsed time into a posed rig and a list of pending events. The
 * setters only store values; Step later moves each layer's time, collects the events it crossed
 * and picks transitions, then blends the layers into one Pose and writes that to the bones. The
 * runtime arrays _values and _layers run parallel to those of _asset, so a change of controller
 * goes through SetController, which rebuilds both. Writes build on the rest transforms BindRig
 * recorded, so the rig has to be bound before a pose is applied.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Normalised times of a state entered but not yet advanced: events at exactly 0 are "crossed".
constexpr double BEFORE_START = -1;
// A frame spanning more loops than this (a huge step on a tiny clip) fires each event this often.
constexpr int MAX_CROSSINGS = 8;

// How many of the times e, e + 1, e + 2, ... (looping) or just e (not looping) lie in (previous, now].
int Crossings(double previous, double now, double e, bool loop) {
    // The interval is open at previous and closed at now, so steps that share an end point count a
    // time once.
    if (now < e) return 0;
    if (!loop) return previous < e ? 1 : 0;
    // Whole loops k for which e + k is inside the interval. With e = 0.25, previous = 0.9 and now
    // = 2.3, first is floor(0.65) + 1 = 1 and last is floor(2.05) = 2, so two crossings: 1.25 and
    // 2.25.
    const double first = previous < e ? 0 : std::floor(previous - e) + 1;
    const double last = std::floor(now - e);
    return int(std::clamp(last - first + 1, 0.0, double(MAX_CROSSINGS)));
}

// Lives as long as the program, so SampledPose can return a reference to it. No channel counts as
// written in it, which lets LayOn treat it as an absent source.
const Pose REST_POSE{};

// Lays a layer's pose onto result: target cross-faded from source by their presences, then laid
// over the layers below by the layer's weight, mask and blending.
void LayOn(const AnimatorLayer& layer, float weight, const Pose& source, float fromPresence, const Pose& target,
           float toPresence, bool fading, Pose& result) {
    // Per channel: how far the cross-fade goes from source to target, and how much of the layer's
    // result reaches the layers below.
    std::array<float, CHANNEL_COUNT> toward{}, reach{};
    bool any = false;
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        const ChannelMask bit = ChannelMask(1) << unsigned(c);
        if (!(layer.mask & bit)) continue;
        // A pose has presence only in the channels it writes. A channel written by neither side
        // keeps what the lower layers gave it, and the test on a + b also prevents a division by
        // zero.
        const float a = source.Written() & bit ? fromPresence : 0.0f;
        const float b = target.Written() & bit ? toPresence : 0.0f;
        if (a + b <= 0) continue;
        // The split between the two poses is relative, while reach carries their total. With a =
        // 0.375 and b = 0.25, toward is 0.4 and reach is 0.625 times the weight. If only the
        // target writes the channel, toward is 1 and reach is b, so it fades in over the lower
        // layers and not from the rest pose.
        toward[size_t(c)] = b / (a + b);
        reach[size_t(c)] = std::min(1.0f, a + b) * weight;
        any = true;
    }
    if (!any) return;
    // Without a cross-fade every channel that reaches below goes all the way to the target (b / b
    // is exactly 1), and a bone that goes all the way is copied: the target's bones can be laid on
    // directly. The object's scale and the alpha are blended, not copied, and a presence that is
    // not a number blends too, so those go the long way.
    const bool direct = !fading && toPresence > 0 &&
                        !(target.Written() & (ChannelBit(Bone::Root) | ChannelBit(Bone::Alpha)));
    if (direct) {
        if (layer.blending == LayerBlending::Override) result.BlendToward(target, reach);
        else result.AddScaled(target, reach);
        return;
    }
    // Blended in a copy, because source refers to a shared pose (REST_POSE or one of the
    // sampler's).
    Pose blended = source;
    blended.BlendToward(target, toward);
    if (layer.blending == LayerBlending::Override) result.BlendToward(blended, reach);
    else result.AddScaled(blended, reach);
}

// Depth first: a child is tested, then everything below it, then its next sibling. The root itself
// is not tested, and of several objects with the same name the first one in this order wins.
Transform* FindBelow(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (Transform* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}


}  // namespace

void Animator::Describe(TypeBuilder<Animator>& type) { type.Field("_controller", &Animator::_controller); }

// Looked up on first use and kept, so later calls cost one pointer test.
AnimatorSystem& Animator::System() {
    if (!_system) _system = &Runtime::Get().GetSystem<AnimatorSystem>();
    return *_system;
}

void Animator::OnCreate() {
    System();
    // A controller already set from code wins over the name.
    if (!_asset && !_controller.empty()) SetController(std::string_view(_controller));
}

void Animator::OnEnable() {
    System().Add(*this);
    _registered = true;
}

// _registered pairs each Remove with an earlier Add, so disabling an animator that was not added
// leaves the system alone.
void Animator::OnDisable() {
    if (_registered) System().Remove(*this);
    _registered = false;
}

void Animator::Start() {
    // Warned here, not on creation: code that adds an animator gives it its controller right after.
    if (!_asset && _controller.empty()) Log::Warning(ToString() + ": no controller is set; the animator plays nothing");
    BindRig();
    _started = true;
}

void Animator::OnDestroy() { _asset.reset(); }

// The order matters: the old controller's channels decide what is put back to rest, so that has to
// happen before _asset is replaced. Clearing _warned lets the same name warn again under the new
// controller. With nullptr the stored name stays as it was.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    RestoreRestPose();
    _asset = std::move(controller);
    if (_asset) _controller = _asset->name;
    _warned.clear();
    ResetToDefaults();
}

bool Animator::SetController(std::string_view name) {
    // A copy first: name may view _controller itself, whose buffer the assignments below replace.
    const std::string wanted(name);
    _controller = wanted;
    std::shared_ptr<const AnimatorController> loaded = System().Controllers().Load(wanted);
    const bool ok = loaded != nullptr;
    SetController(std::move(loaded));
    // The call above may have replaced the name with the one inside the asset. The requested name
    // is put back, and it is kept after a failed load too.
    _controller = wanted;
    return ok;
}

// Emptying both arrays before resizing matters: resize alone would keep old elements with their
// times, fades and entered flags. Without a controller both stay empty, so LayerCount() is 0 and
// layer indices count as out of range.
void Animator::ResetToDefaults() {
    _values.clear();
    _layers.clear();
    _alpha = 1;
    if (!_asset) return;
    _values.resize(_asset->parameters.size());
    for (size_t i = 0; i < _asset->parameters.size(); ++i) {
        const AnimatorParameter& parameter = _asset->parameters[i];
        _values[i] = {parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool};
    }
    _layers.resize(_asset->layers.size());
    for (size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].weight = _asset->layers[i].defaultWeight;
        _layers[i].state = _asset->layers[i].defaultState;
    }
}

// Parameters -------------------------------------------------------------------------------------

void Animator::WarnOnce(std::string_view key, const std::string& text) {
    // The key alone decides, not the text: once a name has warned, a different mistake with the
    // same name stays silent until the controller changes.
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return;
    _warned.emplace_back(key);
    Log::Warning(text);
}

// The silent lookup, used directly by the getters. Two accepted types let GetBool read triggers as
// well; callers that want just one pass it twice.
const Animator::ParameterValue* Animator::Find(std::string_view name, ParameterType wanted, ParameterType alsoOk) const {
    if (!_asset) return nullptr;
    const int index = _asset->FindParameter(name);
    if (index < 0) return nullptr;
    const ParameterType type = _asset->parameters[size_t(index)].type;
    return type == wanted || type == alsoOk ? &_values[size_t(index)] : nullptr;
}

// Tries Find first and works out the reason only after a failure, so a valid call builds no
// message text.
Animator::ParameterValue* Animator::Lookup(std::string_view name, ParameterType wanted, ParameterType alsoOk,
                                           const char* call) {
    if (auto* value = const_cast<ParameterValue*>(Find(name, wanted, alsoOk))) return value;
    if (!_asset) {
        WarnOnce(name, ToString() + ": " + call + "(" + Quote(name) + ") ignored: the animator has no controller");
        return nullptr;
    }
    const int index = _asset->FindParameter(name);
    if (index < 0)
        WarnOnce(name, ToString() + ": controller " + _asset->name + " has no parameter " + Quote(name) + "; " + call +
                           " ignored");
    else
        WarnOnce(name, ToString() + ": parameter " + Quote(name) + " of controller " + _asset->name + " is a " +
                           std::string(ParameterTypeName(_asset->parameters[size_t(index)].type)) + ", not a " +
                           std::string(ParameterTypeName(wanted)) + "; " + call + " ignored");
    return nullptr;
}

// Setters report before they validate, so the observer also hears of calls that are then ignored.
// Parameter calls pass layer -1, and SetLayerWeight passes an empty name.
void Animator::Report(AnimatorCall call, std::string_view parameter, int layer, float value) {
    if (IAnimatorObserver* observer = System().Observer()) {
        AnimatorCallInfo info{GetGameObject().Name(), call, parameter, layer, value};
        observer->OnAnimatorCall(*this, info);
    }
}

void Animator::SetTrigger(std::string_view name) {
    Report(AnimatorCall::SetTrigger, name, -1, 1);
    if (ParameterValue* value = Lookup(name, ParameterType::Trigger, ParameterType::Trigger, "SetTrigger"))
        value->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Report(AnimatorCall::ResetTrigger, name, -1, 0);
    if (ParameterValue* value = Lookup(name, ParameterType::Trigger, ParameterType::Trigger, "ResetTrigger"))
        value->flag = false;
}

void Animator::SetBool(std::string_view name, bool flag) {
    Report(AnimatorCall::SetBool, name, -1, flag ? 1.0f : 0.0f);
    if (ParameterValue* value = Lookup(name, ParameterType::Bool, ParameterType::Bool, "SetBool")) value->flag = flag;
}

void Animator::SetFloat(std::string_view name, float number) {
    Report(AnimatorCall::SetFloat, name, -1, number);
    if (ParameterValue* value = Lookup(name, ParameterType::Float, ParameterType::Float, "SetFloat"))
        value->number = number;
}

void Animator::SetInteger(std::string_view name, int integer) {
    // The observer gets the integer as a float, which is exact only up to 2^24: 16777217 is
    // reported as 16777216. The stored value keeps the full integer.
    Report(AnimatorCall::SetInteger, name, -1, float(integer));
    if (ParameterValue* value = Lookup(name, ParameterType::Int, ParameterType::Int, "SetInteger"))
        value->integer = integer;
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* value = Find(name, ParameterType::Bool, ParameterType::Trigger);
    return value && value->flag;
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* value = Find(name, ParameterType::Float, ParameterType::Float);
    return value ? value->number : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* value = Find(name, ParameterType::Int, ParameterType::Int);
    return value ? value->integer : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Reports the weight as given, before clamping: 1.5 is reported as 1.5 and stored as 1.
    Report(AnimatorCall::SetLayerWeight, {}, layer, weight);
    if (layer < 0 || layer >= LayerCount()) {
        // Layer warnings share _warned with parameter names, hence the prefix. The longest key,
        // "layer -2147483648", takes 18 bytes with its terminator.
        char key[24];
        std::snprintf(key, sizeof key, "layer %d", layer);
        WarnOnce(key, ToString() + ": SetLayerWeight(" + std::to_string(layer) + ") ignored: controller " +
                          (_asset ? _asset->name : std::string("(none)")) + " has " + std::to_string(LayerCount()) +
                          " layer(s)");
        return;
    }
    _layers[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[size_t(layer)].weight : 0.0f;
}

// During a cross-fade this is the state being faded to, since run.state changes as soon as the
// transition fires. The view is of the controller's own data, so copy the name if it must outlast
// the controller.
std::string_view Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return _asset->layers[size_t(layer)].states[size_t(_layers[size_t(layer)].state)].name;
}

double Animator::NormalizedTime(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[size_t(layer)].time : 0.0;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[size_t(layer)].fromState >= 0;
}

// Rig ---------------------------------------------------------------------------------------------

Transform* Animator::BoneTransform(Bone bone) const {
    // Asks the Ref itself and not _liveBones, which is refreshed only when a pose is applied.
    return int(bone) < BONE_COUNT ? _bones[size_t(bone)].Get() : nullptr;
}

// Takes whatever local transforms the rig has at this moment as its rest pose, so binding while a
// pose is applied would make that pose the new rest. A bone that is not found stays null and is
// skipped when posing.
void Animator::BindRig() {
    Transform& root = GetTransform();
    for (int i = 0; i < BONE_COUNT; ++i) {
        Transform* bone = FindBelow(root, BoneName(Bone(i)));
        _bones[size_t(i)] = Ref<Transform>(bone);
        if (bone) {
            _restRotations[size_t(i)] = bone->LocalRotation();
            _restPositions[size_t(i)] = bone->LocalPosition();
        }
    }
    _restScale = root.LocalScale();
    _appliedRotations = {};
    _rigBound = true;
    // One less than the current count can't match it, so the next CheckBones is sure to fill
    // _liveBones from the new Refs.
    _bonesCheckedAt = ObjectTable::DeathCount() - 1;
}

void Animator::CheckBones() {
    const uint64_t deaths = ObjectTable::DeathCount();
    if (deaths == _bonesCheckedAt) return;
    for (size_t i = 0; i < _bones.size(); ++i) _liveBones[i] = _bones[i].Get();
    _bonesCheckedAt = deaths;
}

void Animator::RestoreRestPose() {
    // ApplyPose reads the channels from _asset and the rest values from the bound rig, so both are
    // needed. Before the first binding there is nothing to undo.
    if (!_rigBound || !_asset) return;
    ApplyPose(Pose());
}

// Writes the pose relative to the recorded rest transforms, not to the current ones, so repeated
// calls do not accumulate. Channels the controller does not animate are left as other code set
// them.
void Animator::ApplyPose(const Pose& pose) {
    const ChannelMask channels = _asset->channels;
    CheckBones();
    for (int i = 0; i < BONE_COUNT; ++i) {
        if (!(channels & (ChannelMask(1) << unsigned(i)))) continue;
        Transform* bone = _liveBones[size_t(i)];
        if (!bone) continue;
        const BonePose& local = pose.Get(Bone(i));
        // A write that would store the bits already there is left out. The transform keeps a
        // normalised rotation of the rest one times the pose's, so the rotation is left alone only
        // when the pose's is the one the last write used and the transform still holds its result.
        AppliedRotation& applied = _appliedRotations[size_t(i)];
        if (!(applied.valid && Math::SameBits(applied.pose, local.rotation) && Math::SameBits(applied.stored, bone->LocalRotation()))) {
            bone->SetLocalRotation(_restRotations[size_t(i)] * local.rotation);
            applied = {local.rotation, bone->LocalRotation(), true};
        }
        const Vector3 position = _restPositions[size_t(i)] + local.offset;
        if (!Math::SameBits(bone->LocalPosition(), position)) bone->SetLocalPosition(position);
    }
    if (channels & ChannelBit(Bone::Root)) {
        const Vector3 scale = _restScale * pose.Scale();
        if (!Math::SameBits(GetTransform().LocalScale(), scale)) GetTransform().SetLocalScale(scale);
    }
    _alpha = channels & ChannelBit(Bone::Alpha) ? std::clamp(pose.Alpha(), 0.0f, 1.0f) : 1.0f;
}

// Stepping ----------------------------------------------------------------------------------------

void Animator::CollectEvents(const AnimatorState& state, double from, double to,
                             std::vector<PendingAnimationEvent>& events) {
    if (state.clipEvents < 0) return;
    const ClipEvents& clip = _asset->clipEvents[size_t(state.clipEvents)];
    for (const AnimationEvent& event : clip.events) {
        const int count = Crossings(from, to, event.time, state.loop);
        for (int i = 0; i < count; ++i) events.push_back({Ref<Animator>(this), _asset, clip.clip, &event});
    }
}

// Only tests; StepLayer clears the triggers once a transition is chosen. With neither an exit time
// nor conditions it passes at once.
bool Animator::Passes(const AnimatorTransition& transition, const AnimatorState& state, double previous,
                      double now) const {
    if (transition.hasExitTime) {
        // A looping state passes only in the step that crosses the exit time, so a condition that
        // becomes true later waits for the next loop. A state that does not loop keeps passing
        // once the time is reached.
        const bool reached = state.loop ? Crossings(previous, now, transition.exitTime, true) > 0
                                        : now >= transition.exitTime;
        if (!reached) return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const ParameterValue& value = _values[size_t(condition.parameter)];
        const ParameterType type = _asset->parameters[size_t(condition.parameter)].type;
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::TriggerSet: holds = value.flag; break;
            case ConditionMode::Equals:
                holds = type == ParameterType::Bool ? value.flag == condition.flag : value.integer == condition.integer;
                break;
            case ConditionMode::NotEquals:
                holds = type == ParameterType::Bool ? value.flag != condition.flag : value.integer != condition.integer;
                break;
            case ConditionMode::Greater:
                holds = type == ParameterType::Float ? value.number > condition.threshold
                                                     : value.integer > condition.integer;
                break;
            case ConditionMode::Less:
                holds = type == ParameterType::Float ? value.number < condition.threshold
                                                     : value.integer < condition.integer;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::StepLayer(size_t index, float deltaTime, std::vector<PendingAnimationEvent>& events) {
    const AnimatorLayer& layer = _asset->layers[index];
    LayerRuntime& run = _layers[index];
    const AnimatorState* state = &layer.states[size_t(run.state)];
    // Plays per second: a clip of 0.5 s at speed 2 advances by 4 per second, so a step of 0.1 s
    // adds 0.4.
    auto rate = [](const AnimatorState& s) { return double(s.speed) / double(s.clip ? s.clip->length : 1.0f); };

    // Covers only the default state after a reset. States entered by a transition get their events
    // at time 0 at the end of this method, and since intervals exclude their start, the next step
    // does not collect them again.
    if (!run.entered) {
        run.entered = true;
        CollectEvents(*state, BEFORE_START, run.time, events);
    }
    const double previous = run.time;
    run.time += deltaTime * rate(*state);
    CollectEvents(*state, previous, run.time, events);
    if (run.fromState >= 0) {
        const AnimatorState& from = layer.states[size_t(run.fromState)];
        const double fromPrevious = run.fromTime;
        run.fromTime += deltaTime * rate(from);
        CollectEvents(from, fromPrevious, run.fromTime, events);
        run.fadeElapsed += deltaTime;
        // When the fade ends, the same step goes on to look for a transition.
        if (run.fadeElapsed >= run.fadeDuration) run.fromState = -1;
    }
    if (run.fromState >= 0) return;

    const AnimatorTransition* fired = nullptr;
    for (int t : layer.anyStateTransitions) {
        const AnimatorTransition& transition = layer.transitions[size_t(t)];
        // Without toSelf, a condition that stays true would restart the state it leads to on every
        // step.
        if (transition.to == run.state && !transition.toSelf) continue;
        if (Passes(transition, *state, previous, run.time)) {
            fired = &transition;
            break;
        }
    }
    if (!fired)
        for (int t : state->transitions)
            if (Passes(layer.transitions[size_t(t)], *state, previous, run.time)) {
                fired = &layer.transitions[size_t(t)];
                break;
            }
    if (!fired) return;

    // Parameter values are shared by all layers, and Step runs the layers in index order, so a
    // trigger consumed here is no longer seen by higher layers in the same step.
    for (const AnimatorCondition& condition : fired->conditions)
        if (condition.mode == ConditionMode::TriggerSet) _values[size_t(condition.parameter)].flag = false;
    // The old state and its time are saved before they are overwritten below. With a duration of 0
    // the switch is immediate, and fromState is already -1 because a running fade returned
    // earlier.
    if (fired->duration > 0) {
        run.fromState = run.state;
        run.fromTime = run.time;
        run.fadeElapsed = 0;
        run.fadeDuration = fired->duration;
    }
    run.state = fired->to;
    // Time left over from this step is not carried into the new state.
    run.time = 0;
    CollectEvents(layer.states[size_t(run.state)], BEFORE_START, 0, events);
}

const Pose& Animator::SampledPose(const AnimatorState& state, double time) {
    if (!state.clip) return REST_POSE;
    // Looping keeps the fraction, so 2.5 samples at 0.5; otherwise the last frame is held, so 2.5
    // samples at 1.
    const double t = state.loop ? time - std::floor(time) : std::min(time, 1.0);
    return System().Samples().Sample(*state.clip, float(t));
}

// How strongly a state counts in the blend. An empty state gives 0, so a fade out of it into a
// full clip at 0.25 has presences 0 and 0.25: the clip comes in at a quarter over the lower
// layers.
float Animator::StatePresence(const AnimatorState& state) const {
    if (!state.clip) return 0;
    if (state.weightParameter < 0) return 1;
    return std::clamp(_values[size_t(state.weightParameter)].number, 0.0f, 1.0f);
}

void Animator::ComposeLayer(const AnimatorLayer& layer, const LayerRuntime& run, Pose& result) {
    // A layer without weight is only left out of the pose. StepLayer does not look at the weight,
    // so its states still advance, fire events and consume triggers.
    if (run.weight <= 0) return;
    const AnimatorState& to = layer.states[size_t(run.state)];
    if (run.fromState < 0) {
        if (!to.clip) return;  // an empty state poses nothing
        // The table's own pose: nothing samples again before it is laid on.
        LayOn(layer, run.weight, REST_POSE, 0, SampledPose(to, run.time), StatePresence(to), false, result);
        return;
    }
    const AnimatorState& from = layer.states[size_t(run.fromState)];
    // The share of the target: 0.05 s into a fade of 0.2 s gives 0.25, leaving 0.75 for the
    // source.
    const float fade = run.fadeDuration > 0 ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f) : 1.0f;
    // A copy: the second sample may take the table slot the first one came from.
    const Pose target = SampledPose(to, run.time);
    LayOn(layer, run.weight, SampledPose(from, run.fromTime), StatePresence(from) * (1 - fade), target,
          StatePresence(to) * fade, true, result);
}

void Animator::Step(float deltaTime, std::vector<PendingAnimationEvent>& events) {
    if (!_asset) return;
    // A step can come before Start, and ApplyPose needs the rest transforms.
    if (!_rigBound) BindRig();
    for (size_t i = 0; i < _layers.size(); ++i) StepLayer(i, deltaTime, events);
    Pose pose;
    // Lower layers go first, since each layer is blended onto the result of those before it.
    for (size_t i = 0; i < _layers.size(); ++i) ComposeLayer(_asset->layers[i], _layers[i], pose);
    ApplyPose(pose);
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::Animator);

/*
 * Turns controller JSON into an AnimatorController in which names have become indices and clip
 * pointers. Load answers from its cache or reads a file, Parse takes the text directly, and both
 * pass the parsed root to Build. Build reads parameters before layers, because states and
 * conditions look parameters up by name. The readers share one JsonReader and mostly go on after
 * an error, so a single load can report several mistakes. Build returns null if any were counted;
 * otherwise Finish links states to their clip events.
 */
#include "engine/anim/ControllerLibrary.h"

#include <algorithm>

#include "engine/content/ContentSceneSource.h"
#include "engine/content/JsonReader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

using Content::Json;
using Content::JsonReader;
using Presence = JsonReader::Presence;

// Asks whether at least one registered component type lists the method, so component types must be
// registered before a controller with events is loaded. It can't tell whether the animated object
// will have such a component; that shows only when the event is delivered.
bool IsBindableMethod(std::string_view method) {
    for (const auto& type : TypeRegistry::Instance().Types())
        if (type->Kind() == TypeKind::Component && type->FindMethod(method)) return true;
    return false;
}

// Appends parameters in file order. Their positions are the indices that states and conditions
// store, so the list must not be reordered afterwards. A rejected entry is left out and reading
// goes on with the next one.
void ReadParameters(JsonReader& reader, const Json& root, AnimatorController& controller) {
    const Json* list = reader.List(root, "", "parameters");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string path = JsonReader::At("parameters", i);
        if (!reader.ExpectObject(item, path, "a parameter")) continue;
        reader.CheckKeys(item, path, {"name", "type", "default"});
        AnimatorParameter parameter;
        if (!reader.Read(item, path, "name", parameter.name, Presence::Required)) continue;
        if (parameter.name.empty()) {
            reader.Error(JsonReader::Join(path, "name"), "a parameter needs a name");
            continue;
        }
        // Looks among the parameters accepted so far, so of two equal names the later one is
        // reported. Names have to be unique because a lookup stops at the first match.
        if (controller.FindParameter(parameter.name) >= 0) {
            reader.Error(path, "duplicate parameter " + Quote(parameter.name));
            continue;
        }
        std::string type;
        if (!reader.Read(item, path, "type", type, Presence::Required)) continue;
        if (type == "trigger") {
            parameter.type = ParameterType::Trigger;
            // The trigger is still added after this error, so conditions that name it do not
            // report an unknown parameter as well.
            if (JsonReader::Member(item, "default")) reader.Error(JsonReader::Join(path, "default"), "a trigger has no default");
        } else if (type == "bool") {
            parameter.type = ParameterType::Bool;
            reader.Read(item, path, "default", parameter.defaultBool);
        } else if (type == "float") {
            parameter.type = ParameterType::Float;
            reader.Read(item, path, "default", parameter.defaultFloat);
        } else if (type == "int") {
            parameter.type = ParameterType::Int;
            reader.ReadInt(item, path, "default", parameter.defaultInt);
        } else {
            reader.Error(JsonReader::Join(path, "type"), "unknown type " + Quote(type) + " (trigger, bool, float or int)");
            continue;
        }
        controller.parameters.push_back(std::move(parameter));
    }
}

// Appends the layer's states in file order, which fixes the indices used by transitions and the
// default state. The controller's parameters must be complete by now, since weightParameter is
// resolved to an index here.
void ReadStates(JsonReader& reader, const Json& layerJson, const std::string& layerPath, AnimatorLayer& layer,
                const AnimatorController& controller) {
    const Json* list = reader.List(layerJson, layerPath, "states");
    if (!list) return;
    if (list->empty()) reader.Error(JsonReader::Join(layerPath, "states"), "a layer needs at least one state");
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string path = JsonReader::At(JsonReader::Join(layerPath, "states"), i);
        if (!reader.ExpectObject(item, path, "a state")) continue;
        reader.CheckKeys(item, path, {"name", "clip", "speed", "loop", "weightParameter"});
        AnimatorState state;
        if (!reader.Read(item, path, "name", state.name, Presence::Required)) continue;
        // ReadFrom takes '*' to mean any state, so a state with that name could not be picked as
        // the source of a transition.
        if (state.name.empty() || state.name == "*") {
            reader.Error(JsonReader::Join(path, "name"), "a state needs a name other than '' and '*'");
            continue;
        }
        if (AnimatorController::FindState(layer, state.name) >= 0) {
            reader.Error(path, "duplicate state " + Quote(state.name));
            continue;
        }
        std::string clipName;
        // An empty clip name is allowed and leaves state.clip null, the empty state that poses
        // nothing.
        if (reader.Read(item, path, "clip", clipName) && !clipName.empty()) {
            state.clip = ClipLibrary::Instance().Find(clipName);
            if (!state.clip) reader.Error(JsonReader::Join(path, "clip"), "unknown clip " + Quote(clipName));
            else state.loop = state.clip->loop;
        }
        reader.ReadNonNegative(item, path, "speed", state.speed);
        // Has to follow the clip lookup, which puts the clip's own setting in state.loop. A
        // looping clip with "loop": false in the file thus gives a state that plays once; in the
        // other order the clip would overwrite the file.
        reader.Read(item, path, "loop", state.loop);
        std::string weight;
        if (reader.Read(item, path, "weightParameter", weight)) {
            state.weightParameter = controller.FindParameter(weight);
            // An index of -1 on a state also stands for having no weight parameter, so a misspelt
            // name must be reported here or it would pass for an unscaled state.
            if (state.weightParameter < 0)
                reader.Error(JsonReader::Join(path, "weightParameter"), "unknown parameter " + Quote(weight));
            else if (controller.parameters[size_t(state.weightParameter)].type != ParameterType::Float)
                reader.Error(JsonReader::Join(path, "weightParameter"), Quote(weight) + " must be a float parameter");
        }
        layer.states.push_back(std::move(state));
    }
}

// Fills one condition, or returns false if the entry can't be used. The parameter's type decides
// which field receives the value: flag for bool, threshold for float, integer for int, and none
// for a trigger. For a float parameter speed, "greater": 0.5 gives mode Greater and threshold 0.5.
bool ReadCondition(JsonReader& reader, const Json& item, const std::string& path, const AnimatorController& controller,
                   AnimatorCondition& condition) {
    if (!reader.ExpectObject(item, path, "a condition")) return false;
    reader.CheckKeys(item, path, {"parameter", "equals", "notEquals", "greater", "less"});
    std::string name;
    if (!reader.Read(item, path, "parameter", name, Presence::Required)) return false;
    condition.parameter = controller.FindParameter(name);
    if (condition.parameter < 0) {
        reader.Error(JsonReader::Join(path, "parameter"), "unknown parameter " + Quote(name));
        return false;
    }
    const ParameterType type = controller.parameters[size_t(condition.parameter)].type;
    // keys and modes run in parallel: the same position in both describes one comparison. A new
    // comparison needs an entry in each and a higher bound in the loop below.
    const char* keys[] = {"equals", "notEquals", "greater", "less"};
    const ConditionMode modes[] = {ConditionMode::Equals, ConditionMode::NotEquals, ConditionMode::Greater,
                                   ConditionMode::Less};
    const Json* value = nullptr;
    const char* key = nullptr;
    int found = 0;
    // Goes through all the keys instead of stopping at the first match, so that found can expose a
    // surplus. With both greater and less present, found is 2 and the condition is refused below.
    // value, key and mode hold the last match, which is the right one only when found is 1.
    for (int k = 0; k < 4; ++k)
        if (const Json* v = JsonReader::Member(item, keys[k])) {
            value = v;
            key = keys[k];
            condition.mode = modes[k];
            ++found;
        }
    const std::string subject = std::string(ParameterTypeName(type)) + " " + Quote(name);
    if (type == ParameterType::Trigger) {
        condition.mode = ConditionMode::TriggerSet;
        // Being set is all a trigger can be tested for, so its name alone makes a complete
        // condition.
        if (found == 0) return true;
        reader.Error(path, "a condition on trigger " + Quote(name) + " takes no comparison");
        return false;
    }
    if (found != 1) {
        reader.Error(path, "a condition on " + subject + " needs exactly one of equals, notEquals, greater, less");
        return false;
    }
    const bool comparison = condition.mode == ConditionMode::Greater || condition.mode == ConditionMode::Less;
    switch (type) {
        case ParameterType::Bool:
            // The JSON type is checked before get<bool>, so a number such as 1 is refused and not
            // taken as true.
            if (comparison || !value->is_boolean()) {
                reader.Error(path, "a condition on " + subject + " compares with equals/notEquals true or false");
                return false;
            }
            condition.flag = value->get<bool>();
            return true;
        case ParameterType::Float:
            // Floats are compared by order only, so equals and notEquals are refused. Testing for
            // a number first lets the message name the parameter and the comparisons it accepts.
            if (!comparison || !value->is_number()) {
                reader.Error(path, "a condition on " + subject + " compares with greater or less and a number");
                return false;
            }
            return reader.Read(item, path, key, condition.threshold);
        case ParameterType::Int:
            // All four comparisons apply to an int, so the mode needs no check here.
            return reader.ReadInt(item, path, key, condition.integer);
        // Trigger conditions have already returned above, so this case is not taken.
        case ParameterType::Trigger: break;
    }
    return false;
}

// The "from" of a transition: "*" (any state), one state name or a list of them.
bool ReadFrom(JsonReader& reader, const Json& item, const std::string& path, const AnimatorLayer& layer,
              std::vector<int>& from) {
    // Appends one index for each name, in the order written: with idle at 0 and walk at 1, the
    // list idle, walk gives 0, 1. After a failure from may be partly filled, so the caller must
    // look at the result before using it.
    const Json* value = JsonReader::Member(item, "from");
    if (!value) {
        reader.Error(path, "missing key 'from' (a state, a list of states, or \"*\" for any state)");
        return false;
    }
    auto one = [&](const Json& json, std::string at) {
        std::string name;
        if (!reader.Value(json, at).Read(name)) return false;
        if (name == "*") {
            from.push_back(AnimatorTransition::ANY_STATE);
            return true;
        }
        // The search covers this layer's states alone, so a transition can't start in another
        // layer.
        const int state = AnimatorController::FindState(layer, name);
        if (state < 0) {
            reader.Error(at, "no state " + Quote(name) + " in layer " + Quote(layer.name));
            return false;
        }
        from.push_back(state);
        return true;
    };
    const std::string fromPath = JsonReader::Join(path, "from");
    if (!value->is_array()) return one(*value, fromPath);
    bool ok = !value->empty();
    if (!ok) reader.Error(fromPath, "the list names no state");
    // The call stands before && ok on purpose: the other way round, the first bad name would keep
    // the rest of the list from being checked.
    for (size_t i = 0; i < value->size(); ++i) ok = one((*value)[i], JsonReader::At(fromPath, i)) && ok;
    return ok;
}

// Stores one transition per source state, all with the same target, conditions and timing. The
// layer's states must be read first, since both ends are looked up there. Each source state, or
// anyStateTransitions, receives the index of its copy in file order.
void ReadTransitions(JsonReader& reader, const Json& layerJson, const std::string& layerPath, AnimatorLayer& layer,
                     const AnimatorController& controller) {
    const Json* list = reader.List(layerJson, layerPath, "transitions");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string path = JsonReader::At(JsonReader::Join(layerPath, "transitions"), i);
        if (!reader.ExpectObject(item, path, "a transition")) continue;
        reader.CheckKeys(item, path, {"from", "to", "conditions", "exitTime", "duration", "toSelf"});
        AnimatorTransition transition;
        std::vector<int> from;
        // Mistakes lower ok instead of leaving the loop at once, so the remaining keys of the
        // transition are still checked before it is skipped.
        bool ok = ReadFrom(reader, item, path, layer, from);
        std::string to;
        if (reader.Read(item, path, "to", to, Presence::Required)) {
            transition.to = AnimatorController::FindState(layer, to);
            if (transition.to < 0) {
                reader.Error(JsonReader::Join(path, "to"), "no state " + Quote(to) + " in layer " + Quote(layer.name));
                ok = false;
            }
        } else {
            ok = false;
        }
        if (const Json* conditions = reader.List(item, path, "conditions")) {
            for (size_t c = 0; c < conditions->size(); ++c) {
                AnimatorCondition condition;
                if (ReadCondition(reader, (*conditions)[c], JsonReader::At(JsonReader::Join(path, "conditions"), c), controller,
                                  condition))
                    transition.conditions.push_back(condition);
                else
                    ok = false;
            }
        } else {
            ok = false;
        }
        // The flag is kept apart from the time because exitTime is 0 by default, and 0 alone could
        // not say whether the file asked for an exit time.
        transition.hasExitTime = reader.ReadNonNegative(item, path, "exitTime", transition.exitTime);
        reader.ReadNonNegative(item, path, "duration", transition.duration);
        reader.Read(item, path, "toSelf", transition.toSelf);
        // The Member test tells an absent exitTime from one that is present but was not read; the
        // latter does not draw this message.
        if (ok && transition.conditions.empty() && !transition.hasExitTime && !JsonReader::Member(item, "exitTime")) {
            reader.Error(path, "a transition needs a condition or an exit time, or it would fire every frame");
            ok = false;
        }
        if (!ok) continue;
        for (int source : from) {
            transition.from = source;
            // Taken before push_back, so it is the position the copy will get. If the layer holds
            // 4 transitions and the sources are states 0 and 1, the copies land at 4 and 5; state
            // 0 records 4 and state 1 records 5.
            const int index = int(layer.transitions.size());
            layer.transitions.push_back(transition);
            if (source == AnimatorTransition::ANY_STATE) layer.anyStateTransitions.push_back(index);
            else layer.states[size_t(source)].transitions.push_back(index);
        }
    }
}

// Without a mask key the layer keeps its default of all channels. A mask replaces that default and
// does not narrow it bone by bone.
void ReadMask(JsonReader& reader, const Json& layerJson, const std::string& layerPath, AnimatorLayer& layer) {
    const Json* mask = JsonReader::Member(layerJson, "mask");
    if (!mask) return;
    const std::string path = JsonReader::Join(layerPath, "mask");
    if (!reader.Value(*mask, path).ExpectList()) return;
    // Starts from nothing and gains one bit per named bone: head and arm_l leave two channels, and
    // an empty list leaves none. Naming a bone twice changes nothing.
    layer.mask = 0;
    for (size_t i = 0; i < mask->size(); ++i) {
        const Json& bone = (*mask)[i];
        // The type is tested first, so a number or null in the list ends in the error below and is
        // not read as a string.
        const auto found = bone.is_string() ? BoneFromName(bone.get<std::string>()) : std::nullopt;
        if (found) layer.mask |= ChannelBit(*found);
        else reader.Error(JsonReader::At(path, i), "no rig bone " + Content::Describe(bone) +
                                                       " (hips, spine, head, arm_l, arm_r, hand_l, hand_r, leg_l, leg_r)");
    }
}

// Builds each layer in a local variable and appends it when its parts have been read, so layers
// keep their file order. An entry without a usable name, or with one already taken, is skipped
// together with its states and transitions.
void ReadLayers(JsonReader& reader, const Json& root, AnimatorController& controller) {
    const Json* list = reader.Required(root, "", "layers");
    if (!list || !reader.Value(*list, "layers").ExpectList()) return;
    if (list->empty()) {
        reader.Error("layers", "a controller needs at least one layer");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string path = JsonReader::At("layers", i);
        if (!reader.ExpectObject(item, path, "a layer")) continue;
        reader.CheckKeys(item, path, {"name", "weight", "blending", "mask", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        if (!reader.Read(item, path, "name", layer.name, Presence::Required)) continue;
        if (controller.FindLayer(layer.name) >= 0) {
            reader.Error(path, "duplicate layer " + Quote(layer.name));
            continue;
        }
        reader.ReadNonNegative(item, path, "weight", layer.defaultWeight);
        // Caps the weight without an error: 1.5 in the file becomes 1.
        layer.defaultWeight = std::min(layer.defaultWeight, 1.0f);
        std::string blending;
        if (reader.Read(item, path, "blending", blending)) {
            if (blending == "override") layer.blending = LayerBlending::Override;
            else if (blending == "additive") layer.blending = LayerBlending::Additive;
            else reader.Error(JsonReader::Join(path, "blending"), "unknown blending " + Quote(blending) + " (override or additive)");
        }
        ReadMask(reader, item, path, layer);
        // The states go in before the default state and the transitions, which both search
        // layer.states by name.
        ReadStates(reader, item, path, layer, controller);
        std::string defaultState;
        // If the file names no default state, index 0 stays, which is the first state listed.
        if (reader.Read(item, path, "defaultState", defaultState)) {
            layer.defaultState = AnimatorController::FindState(layer, defaultState);
            if (layer.defaultState < 0) {
                reader.Error(JsonReader::Join(path, "defaultState"), "no state " + Quote(defaultState) + " in layer " + Quote(layer.name));
                // Replaces the -1 from the failed search so that the field holds no negative
                // index; the error just reported still keeps Build from returning the controller.
                layer.defaultState = 0;
            }
        }
        ReadTransitions(reader, item, path, layer, controller);
        controller.layers.push_back(std::move(layer));
    }
}

// Makes one entry for each clip named in clipEvents, with its events checked and sorted. The whole
// section may be absent.
void ReadClipEvents(JsonReader& reader, const Json& root, AnimatorController& controller) {
    const Json* clips = JsonReader::Member(root, "clipEvents");
    if (!clips || !reader.ExpectObject(*clips, "clipEvents", "clip names mapped to lists of events")) return;
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        const std::string path = JsonReader::Join("clipEvents", it.key());
        ClipEvents entry;
        entry.clip = ClipLibrary::Instance().Find(it.key());
        // Reading goes on for an unknown clip so that mistakes in its events are reported too; the
        // entry is dropped at the end of the loop.
        if (!entry.clip) reader.Error(path, "unknown clip " + Quote(it.key()));
        if (!reader.Value(it.value(), path).ExpectList()) continue;
        for (size_t i = 0; i < it.value().size(); ++i) {
            const Json& item = it.value()[i];
            const std::string at = JsonReader::At(path, i);
            if (!reader.ExpectObject(item, at, "an event")) continue;
            reader.CheckKeys(item, at, {"time", "method"});
            AnimationEvent event;
            if (!reader.Read(item, at, "time", event.time, Presence::Required)) continue;
            // Both ends are allowed, so an event may sit on the very start or end of a clip. The
            // negated form also refuses a NaN.
            if (!(event.time >= 0 && event.time <= 1)) {
                reader.Error(JsonReader::Join(at, "time"), "expected a normalised time from 0 to 1, got " +
                                                               Content::Describe(*JsonReader::Member(item, "time")));
                continue;
            }
            if (!reader.Read(item, at, "method", event.method, Presence::Required)) continue;
            if (event.method.empty()) {
                reader.Error(JsonReader::Join(at, "method"), "the event has no method name");
                continue;
            }
            if (!IsBindableMethod(event.method)) {
                reader.Error(JsonReader::Join(at, "method"),
                             Quote(event.method) +
                                 " is not a bindable method of any registered component type (list it with TypeBuilder::Method)");
                continue;
            }
            entry.events.push_back(std::move(event));
        }
        // A stable sort keeps events with equal times in file order: 0.5, 0.2, 0.5 becomes 0.2
        // followed by the two at 0.5 as they were written.
        std::stable_sort(entry.events.begin(), entry.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        if (entry.clip) controller.clipEvents.push_back(std::move(entry));
    }
}

// Links states to their clip's events and gathers the channels the controller can pose.
void Finish(AnimatorController& controller) {
    // Has to run once clipEvents is complete, because states store indices into it. States that
    // share a clip get the same index, and a state whose clip has no entry keeps -1.
    for (AnimatorLayer& layer : controller.layers)
        for (AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            // The mask is applied per layer before joining: a clip that writes head and legs adds
            // only the head in a layer masked to the head.
            controller.channels |= state.clip->channels & layer.mask;
            for (size_t i = 0; i < controller.clipEvents.size(); ++i)
                if (controller.clipEvents[i].clip == state.clip) state.clipEvents = int(i);
        }
}

// Runs the readers in order over one root and returns the finished controller, or null if the root
// is not an object or an error was counted. From here on the controller is const, so animators can
// share it.
std::shared_ptr<const AnimatorController> Build(JsonReader& reader, const Json& root, std::string_view name) {
    if (!reader.ExpectObject(root, "", "a controller")) return nullptr;
    reader.CheckKeys(root, "", {"parameters", "layers", "clipEvents"});
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(name);
    controller->file = reader.File();
    ReadParameters(reader, root, *controller);
    ReadLayers(reader, root, *controller);
    ReadClipEvents(reader, root, *controller);
    // One error rejects the whole controller. The readers rely on this when they leave entries out
    // or keep an unusable index, such as a weightParameter that points to a bool.
    if (reader.Errors() > 0) return nullptr;
    Finish(*controller);
    return controller;
}

}  // namespace

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string(text) + "'" at -O3.
std::string Quote(std::string_view text) {
    std::string quoted;
    // Counts the text plus its two quotes, so the appends need no further allocation.
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string ControllerLibrary::PathOf(std::string_view name) const {
    return _folders->PathOf("animators", name);
}

// Gives every caller that asks for the same name the same shared controller. The cache holds a
// reference of its own, so a controller stays loaded after its last animator lets go.
std::shared_ptr<const AnimatorController> ControllerLibrary::Load(std::string_view name) {
    const std::string key(name);
    // A null entry counts as a hit too: it records an earlier failure.
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    // A name that fails this test never reaches PathOf, so no file is opened for it.
    if (!IsPlainName(name)) {
        Log::Error(_folders->First() + "/animators: no controller '" + key + "': a controller is named by its file name in animators/, without '/', '\\' or '..'");
    } else {
        JsonReader reader(PathOf(name));
        Json root;
        if (reader.ReadFile(root)) controller = Build(reader, root, name);
    }
    // Failures are stored as well, so a bad name or broken file is reported once and not tried
    // again on each request.
    _cache.emplace(key, controller);
    return controller;
}

// Builds from text in memory and neither consults nor fills the cache, so each call makes a new
// controller. No file is opened here; the file argument only gives the reader a name.
std::shared_ptr<const AnimatorController> ControllerLibrary::Parse(std::string_view text, std::string_view file,
                                                                   std::string_view name) {
    // The braces matter: with parentheses this line would declare a function named reader.
    JsonReader reader{std::string(file)};
    Json root;
    if (!reader.Parse(text, root)) return nullptr;
    return Build(reader, root, name);
}

}  // namespace Engine

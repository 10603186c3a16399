#include "engine/anim/ControllerLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/content/ContentSceneSource.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace Engine {

namespace {

using Json = nlohmann::json;


std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A short text form of a value for messages, cut at 40 characters.
std::string Show(const Json& value) { return Content::Describe(value); }

bool IsBindableMethod(std::string_view method) {
    for (const auto& type : TypeRegistry::Instance().Types())
        if (type->Kind() == TypeKind::Component && type->FindMethod(method)) return true;
    return false;
}

// One parse: the file, the controller's name, and every problem found so far.
class Reader {
public:
    Reader(std::string_view file, std::string_view name) : _file(file), _name(name) {}

    void Error(std::string_view where, std::string_view what) {
        ++_errors;
        std::string line = _file + ": controller " + _name + ": ";
        if (!where.empty()) line += std::string(where) + ": ";
        Log::Error(line + std::string(what));
    }
    int Errors() const { return _errors; }

    // Reports members of object not among allowed.
    void CheckKeys(const Json& object, std::string_view where, std::initializer_list<std::string_view> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Error(where, "unknown key " + Quote(it.key()));
    }

    // The member key of object, or nullptr when absent.
    static const Json* Member(const Json& object, std::string_view key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    bool String(const Json& object, std::string_view key, std::string_view where, std::string& out, bool required) {
        const Json* value = Member(object, key);
        if (!value) {
            if (required) Error(where, "missing " + Quote(key));
            return false;
        }
        if (!value->is_string()) {
            Error(where, Quote(key) + " must be a text, not " + Show(*value));
            return false;
        }
        out = value->get<std::string>();
        return true;
    }

    bool Float(const Json& object, std::string_view key, std::string_view where, float& out, float min = -1e30f) {
        const Json* value = Member(object, key);
        if (!value) return false;
        if (!value->is_number()) {
            Error(where, Quote(key) + " must be a number, not " + Show(*value));
            return false;
        }
        const double number = value->get<double>();
        if (!std::isfinite(number) || number < min) {
            Error(where, Quote(key) + " must be at least " + Number(min) + ", not " + Show(*value));
            return false;
        }
        if (!std::isfinite(float(number))) {
            Error(where, Quote(key) + " is beyond the range of a 32-bit float: " + Show(*value));
            return false;
        }
        out = float(number);
        return true;
    }

    bool Bool(const Json& object, std::string_view key, std::string_view where, bool& out) {
        const Json* value = Member(object, key);
        if (!value) return false;
        if (!value->is_boolean()) {
            Error(where, Quote(key) + " must be true or false, not " + Show(*value));
            return false;
        }
        out = value->get<bool>();
        return true;
    }

    // The list member key (absent: empty), or nullptr after reporting a value of another kind.
    const Json* List(const Json& object, std::string_view key, std::string_view where) {
        const Json* value = Member(object, key);
        if (!value) return &_empty;
        if (!value->is_array()) {
            Error(where, Quote(key) + " must be a list, not " + Show(*value));
            return nullptr;
        }
        return value;
    }

private:
    std::string _file;
    std::string _name;
    int _errors = 0;
    const Json _empty = Json::array();
};

void ReadParameters(Reader& reader, const Json& root, AnimatorController& controller) {
    const Json* list = reader.List(root, "parameters", "");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        std::string where = "parameters[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            reader.Error(where, "a parameter is an object, not " + Show(item));
            continue;
        }
        reader.CheckKeys(item, where, {"name", "type", "default"});
        AnimatorParameter parameter;
        if (!reader.String(item, "name", where, parameter.name, true)) continue;
        where = "parameter " + Quote(parameter.name);
        if (parameter.name.empty()) {
            reader.Error(where, "a parameter needs a name");
            continue;
        }
        if (controller.FindParameter(parameter.name) >= 0) {
            reader.Error(where, "duplicate parameter " + Quote(parameter.name));
            continue;
        }
        std::string type;
        if (!reader.String(item, "type", where, type, true)) continue;
        const Json* value = Reader::Member(item, "default");
        if (type == "trigger") {
            parameter.type = ParameterType::Trigger;
            if (value) reader.Error(where, "a trigger has no default");
        } else if (type == "bool") {
            parameter.type = ParameterType::Bool;
            reader.Bool(item, "default", where, parameter.defaultBool);
        } else if (type == "float") {
            parameter.type = ParameterType::Float;
            reader.Float(item, "default", where, parameter.defaultFloat);
        } else if (type == "int") {
            parameter.type = ParameterType::Int;
            if (value && !value->is_number_integer()) reader.Error(where, "'default' must be a whole number, not " + Show(*value));
            else if (value) parameter.defaultInt = value->get<int>();
        } else {
            reader.Error(where, "unknown type " + Quote(type) + " (trigger, bool, float or int)");
            continue;
        }
        controller.parameters.push_back(std::move(parameter));
    }
}

void ReadStates(Reader& reader, const Json& layerJson, const std::string& layerWhere, AnimatorLayer& layer,
                const AnimatorController& controller) {
    const Json* list = reader.List(layerJson, "states", layerWhere);
    if (!list) return;
    if (list->empty()) reader.Error(layerWhere, "a layer needs at least one state");
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        std::string where = layerWhere + ", states[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            reader.Error(where, "a state is an object, not " + Show(item));
            continue;
        }
        reader.CheckKeys(item, where, {"name", "clip", "speed", "loop", "weightParameter"});
        AnimatorState state;
        if (!reader.String(item, "name", where, state.name, true)) continue;
        where = layerWhere + ", state " + Quote(state.name);
        if (state.name.empty() || state.name == "*") {
            reader.Error(where, "a state needs a name other than '' and '*'");
            continue;
        }
        if (AnimatorController::FindState(layer, state.name) >= 0) {
            reader.Error(where, "duplicate state " + Quote(state.name));
            continue;
        }
        std::string clipName;
        if (reader.String(item, "clip", where, clipName, false) && !clipName.empty()) {
            state.clip = ClipLibrary::Instance().Find(clipName);
            if (!state.clip) reader.Error(where, "unknown clip " + Quote(clipName));
            else state.loop = state.clip->loop;
        }
        reader.Float(item, "speed", where, state.speed, 0);
        reader.Bool(item, "loop", where, state.loop);
        std::string weight;
        if (reader.String(item, "weightParameter", where, weight, false)) {
            state.weightParameter = controller.FindParameter(weight);
            if (state.weightParameter < 0) reader.Error(where, "'weightParameter' names unknown parameter " + Quote(weight));
            else if (controller.parameters[size_t(state.weightParameter)].type != ParameterType::Float)
                reader.Error(where, "'weightParameter' " + Quote(weight) + " must be a float parameter");
        }
        layer.states.push_back(std::move(state));
    }
}

bool ReadCondition(Reader& reader, const Json& item, const std::string& where, const AnimatorController& controller,
                   AnimatorCondition& condition) {
    if (!item.is_object()) {
        reader.Error(where, "a condition is an object, not " + Show(item));
        return false;
    }
    reader.CheckKeys(item, where, {"parameter", "equals", "notEquals", "greater", "less"});
    std::string name;
    if (!reader.String(item, "parameter", where, name, true)) return false;
    condition.parameter = controller.FindParameter(name);
    if (condition.parameter < 0) {
        reader.Error(where, "condition names unknown parameter " + Quote(name));
        return false;
    }
    const ParameterType type = controller.parameters[size_t(condition.parameter)].type;
    const char* keys[] = {"equals", "notEquals", "greater", "less"};
    const ConditionMode modes[] = {ConditionMode::Equals, ConditionMode::NotEquals, ConditionMode::Greater,
                                   ConditionMode::Less};
    const Json* value = nullptr;
    int found = 0;
    for (int k = 0; k < 4; ++k)
        if (const Json* v = Reader::Member(item, keys[k])) {
            value = v;
            condition.mode = modes[k];
            ++found;
        }
    const std::string subject = std::string(ParameterTypeName(type)) + " " + Quote(name);
    if (type == ParameterType::Trigger) {
        condition.mode = ConditionMode::TriggerSet;
        if (found == 0) return true;
        reader.Error(where, "a condition on trigger " + Quote(name) + " takes no comparison");
        return false;
    }
    if (found != 1) {
        reader.Error(where, "a condition on " + subject + " needs exactly one of equals, notEquals, greater, less");
        return false;
    }
    const bool comparison = condition.mode == ConditionMode::Greater || condition.mode == ConditionMode::Less;
    switch (type) {
        case ParameterType::Bool:
            if (comparison || !value->is_boolean()) {
                reader.Error(where, "a condition on " + subject + " compares with equals/notEquals true or false");
                return false;
            }
            condition.flag = value->get<bool>();
            return true;
        case ParameterType::Float:
            if (!comparison || !value->is_number() || !std::isfinite(value->get<float>())) {
                reader.Error(where, "a condition on " + subject + " compares with greater or less and a number");
                return false;
            }
            condition.threshold = value->get<float>();
            return true;
        case ParameterType::Int:
            if (!value->is_number_integer()) {
                reader.Error(where, "a condition on " + subject + " compares with a whole number, not " + Show(*value));
                return false;
            }
            condition.integer = value->get<int>();
            return true;
        case ParameterType::Trigger: break;
    }
    return false;
}

// The "from" of a transition: "*" (any state), one state name or a list of them.
bool ReadFrom(Reader& reader, const Json& item, const std::string& where, const AnimatorLayer& layer,
              std::vector<int>& from) {
    const Json* value = Reader::Member(item, "from");
    if (!value) {
        reader.Error(where, "missing 'from' (a state, a list of states, or \"*\" for any state)");
        return false;
    }
    auto one = [&](const Json& name) {
        if (!name.is_string()) {
            reader.Error(where, "'from' names states by text, not " + Show(name));
            return false;
        }
        const std::string text = name.get<std::string>();
        if (text == "*") {
            from.push_back(AnimatorTransition::ANY_STATE);
            return true;
        }
        const int state = AnimatorController::FindState(layer, text);
        if (state < 0) {
            reader.Error(where, "'from' names no state " + Quote(text) + " of layer " + Quote(layer.name));
            return false;
        }
        from.push_back(state);
        return true;
    };
    if (!value->is_array()) return one(*value);
    bool ok = !value->empty();
    if (!ok) reader.Error(where, "'from' lists no state");
    for (const Json& name : *value) ok = one(name) && ok;
    return ok;
}

void ReadTransitions(Reader& reader, const Json& layerJson, const std::string& layerWhere, AnimatorLayer& layer,
                     const AnimatorController& controller) {
    const Json* list = reader.List(layerJson, "transitions", layerWhere);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        std::string where = layerWhere + ", transitions[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            reader.Error(where, "a transition is an object, not " + Show(item));
            continue;
        }
        reader.CheckKeys(item, where, {"from", "to", "conditions", "exitTime", "duration", "toSelf"});
        AnimatorTransition transition;
        std::vector<int> from;
        bool ok = ReadFrom(reader, item, where, layer, from);
        std::string to;
        if (reader.String(item, "to", where, to, true)) {
            transition.to = AnimatorController::FindState(layer, to);
            if (transition.to < 0) {
                reader.Error(where, "'to' names no state " + Quote(to) + " of layer " + Quote(layer.name));
                ok = false;
            }
        } else {
            ok = false;
        }
        if (const Json* conditions = reader.List(item, "conditions", where)) {
            for (size_t c = 0; c < conditions->size(); ++c) {
                AnimatorCondition condition;
                if (ReadCondition(reader, (*conditions)[c], where + ", conditions[" + std::to_string(c) + "]", controller,
                                  condition))
                    transition.conditions.push_back(condition);
                else
                    ok = false;
            }
        } else {
            ok = false;
        }
        transition.hasExitTime = reader.Float(item, "exitTime", where, transition.exitTime, 0);
        reader.Float(item, "duration", where, transition.duration, 0);
        reader.Bool(item, "toSelf", where, transition.toSelf);
        if (ok && transition.conditions.empty() && !transition.hasExitTime && Reader::Member(item, "exitTime") == nullptr) {
            reader.Error(where, "a transition needs a condition or an exit time, or it would fire every frame");
            ok = false;
        }
        if (!ok) continue;
        for (int source : from) {
            transition.from = source;
            const int index = int(layer.transitions.size());
            layer.transitions.push_back(transition);
            if (source == AnimatorTransition::ANY_STATE) layer.anyStateTransitions.push_back(index);
            else layer.states[size_t(source)].transitions.push_back(index);
        }
    }
}

void ReadLayers(Reader& reader, const Json& root, AnimatorController& controller) {
    const Json* list = Reader::Member(root, "layers");
    if (!list || !list->is_array() || list->empty()) {
        reader.Error("", "'layers' must be a list of at least one layer");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        std::string where = "layers[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            reader.Error(where, "a layer is an object, not " + Show(item));
            continue;
        }
        reader.CheckKeys(item, where, {"name", "weight", "blending", "mask", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        if (!reader.String(item, "name", where, layer.name, true)) continue;
        where = "layer " + Quote(layer.name);
        if (controller.FindLayer(layer.name) >= 0) {
            reader.Error(where, "duplicate layer " + Quote(layer.name));
            continue;
        }
        reader.Float(item, "weight", where, layer.defaultWeight, 0);
        layer.defaultWeight = std::min(layer.defaultWeight, 1.0f);
        std::string blending;
        if (reader.String(item, "blending", where, blending, false)) {
            if (blending == "override") layer.blending = LayerBlending::Override;
            else if (blending == "additive") layer.blending = LayerBlending::Additive;
            else reader.Error(where, "unknown blending " + Quote(blending) + " (override or additive)");
        }
        if (const Json* mask = Reader::Member(item, "mask")) {
            if (!mask->is_array()) {
                reader.Error(where, "'mask' must be a list of rig bones, not " + Show(*mask));
            } else {
                layer.mask = 0;
                for (const Json& bone : *mask) {
                    const auto found = bone.is_string() ? BoneFromName(bone.get<std::string>()) : std::nullopt;
                    if (found) layer.mask |= ChannelBit(*found);
                    else reader.Error(where, "'mask' names no rig bone " + Show(bone) +
                                                 " (hips, spine, head, arm_l, arm_r, hand_l, hand_r, leg_l, leg_r)");
                }
            }
        }
        ReadStates(reader, item, where, layer, controller);
        std::string defaultState;
        if (reader.String(item, "defaultState", where, defaultState, false)) {
            layer.defaultState = AnimatorController::FindState(layer, defaultState);
            if (layer.defaultState < 0) {
                reader.Error(where, "'defaultState' names no state " + Quote(defaultState));
                layer.defaultState = 0;
            }
        }
        ReadTransitions(reader, item, where, layer, controller);
        controller.layers.push_back(std::move(layer));
    }
}

void ReadClipEvents(Reader& reader, const Json& root, AnimatorController& controller) {
    const Json* clips = Reader::Member(root, "clipEvents");
    if (!clips) return;
    if (!clips->is_object()) {
        reader.Error("", "'clipEvents' must map clip names to lists of events, not " + Show(*clips));
        return;
    }
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        const std::string where = "clipEvents " + Quote(it.key());
        ClipEvents entry;
        entry.clip = ClipLibrary::Instance().Find(it.key());
        if (!entry.clip) reader.Error(where, "unknown clip " + Quote(it.key()));
        if (!it.value().is_array()) {
            reader.Error(where, "the events of a clip are a list, not " + Show(it.value()));
            continue;
        }
        for (size_t i = 0; i < it.value().size(); ++i) {
            const Json& item = it.value()[i];
            const std::string at = where + ", events[" + std::to_string(i) + "]";
            if (!item.is_object()) {
                reader.Error(at, "an event is an object, not " + Show(item));
                continue;
            }
            reader.CheckKeys(item, at, {"time", "method"});
            AnimationEvent event;
            if (!reader.Float(item, "time", at, event.time, 0) || event.time > 1) {
                reader.Error(at, "'time' must be a normalised time from 0 to 1");
                continue;
            }
            reader.String(item, "method", at, event.method, true);
            if (event.method.empty()) {
                reader.Error(at, "the event has no method name");
                continue;
            }
            if (!IsBindableMethod(event.method)) {
                reader.Error(at, "method " + Quote(event.method) +
                                     " is not a bindable method of any registered component type (list it with "
                                     "TypeBuilder::Method)");
                continue;
            }
            entry.events.push_back(std::move(event));
        }
        std::stable_sort(entry.events.begin(), entry.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        if (entry.clip) controller.clipEvents.push_back(std::move(entry));
    }
}

// Links states to their clip's events and gathers the channels the controller can pose.
void Finish(AnimatorController& controller) {
    for (AnimatorLayer& layer : controller.layers)
        for (AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            controller.channels |= state.clip->channels & layer.mask;
            for (size_t i = 0; i < controller.clipEvents.size(); ++i)
                if (controller.clipEvents[i].clip == state.clip) state.clipEvents = int(i);
        }
}

}  // namespace

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string(text) + "'" at -O3.
std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string ControllerLibrary::PathOf(std::string_view name) const {
    return _folders->PathOf("animators", name);
}

std::shared_ptr<const AnimatorController> ControllerLibrary::Load(std::string_view name) {
    const std::string key(name);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    const std::string path = PathOf(name);
    std::shared_ptr<const AnimatorController> controller;
    std::string text;
    if (!IsPlainName(name)) {
        Log::Error(_folders->First() + "/animators: controller " + key + ": a controller is named by its file name in animators/, without '/', '\\' or '..'");
    } else if (const FileError error = ReadWholeFile(path, text); error.Failed()) {
        Log::Error(path + ": controller " + key + ": cannot read the file (" + error.Describe() + ")");
    } else {
        controller = Parse(text, path, name);
    }
    _cache.emplace(key, controller);
    return controller;
}

std::shared_ptr<const AnimatorController> ControllerLibrary::Parse(std::string_view text, std::string_view file,
                                                                   std::string_view name) {
    Reader reader(file, name);
    Json root;
    std::string why;
    if (!Content::ParseJson(text, root, why)) {
        reader.Error("", why);
        return nullptr;
    }
    if (!root.is_object()) {
        reader.Error("", "a controller file is an object, not " + Show(root));
        return nullptr;
    }
    reader.CheckKeys(root, "", {"parameters", "layers", "clipEvents"});
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(name);
    controller->file = std::string(file);
    ReadParameters(reader, root, *controller);
    ReadLayers(reader, root, *controller);
    ReadClipEvents(reader, root, *controller);
    if (reader.Errors() > 0) return nullptr;
    Finish(*controller);
    return controller;
}

}  // namespace Engine

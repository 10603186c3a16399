#pragma once
// ControllerLibrary: reads animator controllers from animators/<Name>.json of the content folders,
// checks them and keeps each one (or its failure) for the life of the library, so every animator
// naming it shares one copy and a broken file is reported once.
//
// File format (every key but "layers" optional; unknown keys are errors):
//   {"parameters": [{"name": "Walk", "type": "trigger"},
//                   {"name": "Head", "type": "float", "default": 0}],       types: trigger bool float int
//    "layers": [{"name": "Base", "weight": 1, "blending": "override",        or "additive"
//                "mask": ["leg_l", "leg_r"],                                 rig bones; none: everything
//                "defaultState": "Idle",                                     default: the first state
//                "states": [{"name": "Idle", "clip": "idle",                 no clip: an empty state
//                            "speed": 1, "loop": true,                       loop default: the clip's
//                            "weightParameter": "Legs"}],                    float 0..1 scaling its pose
//                "transitions": [{"from": "Idle",                            a state, a list, or "*" (any)
//                                 "to": "Walk",
//                                 "conditions": [{"parameter": "Walk"},              trigger set
//                                                {"parameter": "Wrapping", "equals": true},
//                                                {"parameter": "Head", "greater": 0.5}],  or "less",
//                                                                                  "notEquals"
//                                 "exitTime": 1, "duration": 0.25, "toSelf": false}]}],
//    "clipEvents": {"punch": [{"time": 1, "method": "PunchCompleted"}]}}
// Each problem is one Log::Error in the scene files' wording (Content::JsonReader), "<file>: field
// layers[0].states[1].speed: expected a number, got \"fast\"", and the load fails:
// unknown parameters, clips, states or bones, duplicate names, values of the wrong kind, a
// transition with neither a condition nor an exit time, an event whose method no registered
// component type lists as bindable.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/AnimatorController.h"
#include "engine/core/ContentFolders.h"

namespace Engine {

// text in single quotes, for the animator's messages ("unknown parameter 'Speed'").
std::string Quote(std::string_view text);

class ControllerLibrary {
public:
    // folders: normally the runtime's (Runtime::Content()); not owned, it must outlive the
    // library. A change to them shows in later loads; what was loaded stays cached (Clear()).
    explicit ControllerLibrary(const ContentFolders& folders) : _folders(&folders) {}
    ControllerLibrary(ContentFolders&&) = delete;

    // "<folder>/animators/<name>.json" in the first folder that has it.
    std::string PathOf(std::string_view name) const;

    // The controller of that name, read and checked on the first call; nullptr when it cannot be
    // loaded (the first call logged why, later ones say nothing).
    std::shared_ptr<const AnimatorController> Load(std::string_view name);
    // Forgets every cached controller and failure (animators keep the ones they hold).
    void Clear() { _cache.clear(); }

    // Checks and builds a controller from file text; nullptr after logging each problem. file and
    // name only label the messages and the result.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view file,
                                                           std::string_view name);

private:
    const ContentFolders* _folders;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> _cache;
};

}  // namespace Engine

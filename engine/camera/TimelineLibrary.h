#pragma once
// TimelineLibrary: cut-scene timelines kept as files, timelines/<Name>.json of the runtime's
// content folders (Runtime::Content(), the first folder that has the file). A
// file has the shape of a Timeline record, with objects named by their name in the loaded scenes
// (the first one in hierarchy order, inactive ones included):
//
//     {"length": 4,
//      "camera":     [{"camera": "Cut Cam", "start": 0, "end": 2.5, "boost": 1000}],
//      "activation": [{"target": "Confetti", "start": 1, "end": 3}],
//      "transform":  [{"target": "Boss", "interpolation": "Smooth",
//                      "keys": [{"time": 0, "position": [0, 0, 5], "rotation": [0, 180, 0]},
//                               {"time": 2, "position": [0, 0, 2]}]}]}
//
// Every member but the clip lists' own is optional ("boost": 1000, "interpolation": "Linear";
// a transform clip animates position / rotation when any key gives one, unless
// "animatePosition" / "animateRotation" say otherwise; rotations are Euler degrees). Files are
// parsed once and cached; names are looked up anew at every load, since scenes change. A problem
// is logged in the scene files' wording (Content::JsonReader: "<file>: field camera[0].start:
// expected a number, got \"soon\""), the clip is left out, and the rest still plays.
//
// A system: Runtime::GetSystem<TimelineLibrary>(); it takes no frame step.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/camera/Timeline.h"
#include "engine/core/System.h"

namespace Engine {

class GameObject;
class Runtime;
class Scene;

class TimelineLibrary final : public System {
public:
    explicit TimelineLibrary(Runtime& runtime);
    ~TimelineLibrary() override;

    // "<folder>/timelines/<name>.json" in the first content folder that has it.
    std::string PathOf(std::string_view name) const;

    // Appends the clips of timelines/<name>.json to out, names resolved in the loaded scenes, and
    // takes the longer length. False (after logging why, with the file) when the file cannot be
    // read or is not a timeline; clips with problems are logged and left out.
    bool Load(std::string_view name, Timeline& out);
    // The same for a file's text (not cached); file is what the messages name.
    bool LoadText(std::string_view text, std::string_view file, Timeline& out);
    // What Load would log for timelines/<name>.json if scene were the one loaded (the content
    // validator's check, for a scene it built and never loaded). False when the file cannot be read
    // or is not a timeline; clips naming no object of scene are logged as Load logs them.
    bool Check(std::string_view name, const Scene& scene);

    struct Parsed;

private:
    // Looks an object up by name, as the loaded scenes or a given scene hold it.
    using Finder = GameObject* (*)(const void* where, const std::string& name);
    const Parsed* ParsedFile(std::string_view name, const std::string& path);
    bool Resolve(const Parsed& parsed, std::string_view file, Finder find, const void* where, Timeline& out) const;

    Runtime* _runtime;
    std::unordered_map<std::string, std::unique_ptr<Parsed>> _cache;  // null: the file failed
};

}  // namespace Engine

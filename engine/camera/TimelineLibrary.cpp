/*
 * Turns timeline JSON into clips bound to scene objects, in two stages. Parsing checks the shape
 * of the text and keeps object names as written; for files, the result, or the fact that it
 * failed, is cached by path. Resolve then looks the names up afresh on each call, so one cached
 * file can serve whichever scenes are loaded at the time. Load and LoadText search the loaded
 * scenes, Check searches the one scene it is given, and LoadText bypasses the cache. Time ranges
 * and key order are left to Timeline::Validate.
 */
#include "engine/camera/TimelineLibrary.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/content/ContentSceneSource.h"
#include "engine/content/JsonReader.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

using Content::Json;

// A timeline file as written: objects by name, not yet looked up.
struct TimelineLibrary::Parsed {
    struct Camera {
        std::string name;
        float start = 0, end = 0;
        int boost = CAMERA_CLIP_BOOST;
    };
    struct Activation {
        std::string name;
        float start = 0, end = 0;
    };
    // Reuses TransformClip because everything in it except the target is independent of a scene;
    // Resolve copies the clip and fills the target in on the copy.
    struct Animation {
        std::string name;
        TransformClip clip;  // target still empty
    };
    float length = 0;
    std::vector<Camera> camera;
    std::vector<Activation> activation;
    std::vector<Animation> transform;
};

namespace {

using Content::JsonReader;
using Presence = JsonReader::Presence;

// The name of the object a clip drives: a text that is not empty.
bool ReadTarget(JsonReader& reader, const Json& item, const std::string& path, const char* key, std::string& out) {
    // A missing or mistyped member ends here; an empty name reads well but could never be meant as
    // an object, so it gets its own error.
    if (!reader.Read(item, path, key, out, Presence::Required)) return false;
    if (!out.empty()) return true;
    reader.Error(JsonReader::Join(path, key), "expected the name of an object, got \"\"");
    return false;
}

// The clip list of that kind: every item with its path, or none when the member is not a list.
template <class Each>
void ForEachClip(JsonReader& reader, const Json& root, const char* key, const char* noun, Each each) {
    const Json* list = reader.List(root, "", key);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonReader::At(key, i);
        // An item that is not an object is skipped and the rest are still visited, with their
        // index in the file kept in the path.
        if (reader.ExpectObject((*list)[i], path, noun)) each((*list)[i], path);
    }
}

// Returns false just when the root is not an object. A malformed clip is reported and left out
// while the others are kept, so true does not mean that the file had no errors.
bool ParseTimeline(const Json& root, JsonReader& reader, TimelineLibrary::Parsed& out) {
    if (!reader.ExpectObject(root, "", "a timeline")) return false;
    reader.CheckKeys(root, "", {"length", "camera", "activation", "transform"});
    if (reader.Read(root, "", "length", out.length) && out.length < 0) {
        // The longest negative float takes 12 characters, the fixed text 50 and the terminator 1,
        // which makes 63; wording that grows needs a larger buffer or it is cut.
        char text[64];
        std::snprintf(text, sizeof text, "%g s is negative; the clips decide how long it plays", double(out.length));
        reader.Error("length", text);
        out.length = 0;
    }

    ForEachClip(reader, root, "camera", "a camera clip", [&](const Json& item, const std::string& path) {
        reader.CheckKeys(item, path, {"camera", "start", "end", "boost"});
        TimelineLibrary::Parsed::Camera clip;
        // Every member is read, so one pass reports every problem of the clip.
        bool ok = ReadTarget(reader, item, path, "camera", clip.name);
        ok &= reader.Read(item, path, "start", clip.start, Presence::Required);
        ok &= reader.Read(item, path, "end", clip.end, Presence::Required);
        // Read just when present, so a clip that leaves it out keeps CAMERA_CLIP_BOOST.
        if (JsonReader::Member(item, "boost")) ok &= reader.ReadInt(item, path, "boost", clip.boost);
        // A clip is kept whole or not at all: one failed member drops it, since a half-read clip
        // would play with default times.
        if (ok) out.camera.push_back(std::move(clip));
    });

    ForEachClip(reader, root, "activation", "an activation clip", [&](const Json& item, const std::string& path) {
        reader.CheckKeys(item, path, {"target", "start", "end"});
        TimelineLibrary::Parsed::Activation clip;
        bool ok = ReadTarget(reader, item, path, "target", clip.name);
        ok &= reader.Read(item, path, "start", clip.start, Presence::Required);
        ok &= reader.Read(item, path, "end", clip.end, Presence::Required);
        if (ok) out.activation.push_back(std::move(clip));
    });

    ForEachClip(reader, root, "transform", "a transform clip", [&](const Json& item, const std::string& path) {
        reader.CheckKeys(item, path, {"target", "keys", "interpolation", "animatePosition", "animateRotation"});
        TimelineLibrary::Parsed::Animation animation;
        TransformClip& clip = animation.clip;
        bool ok = ReadTarget(reader, item, path, "target", animation.name);
        // Optional: without the member the clip stays Linear. The match is exact, so "smooth" is
        // an error and drops the clip.
        if (const Json* interpolation = JsonReader::Member(item, "interpolation")) {
            if (interpolation->is_string() && *interpolation == "Linear") clip.interpolation = TimelineInterpolation::Linear;
            else if (interpolation->is_string() && *interpolation == "Smooth") clip.interpolation = TimelineInterpolation::Smooth;
            else {
                reader.Error(JsonReader::Join(path, "interpolation"),
                             "expected \"Linear\" or \"Smooth\", got " + Content::Describe(*interpolation));
                ok = false;
            }
        }
        // Record whether any key gives a position or a rotation, which decides below what the clip
        // animates.
        bool anyPosition = false, anyRotation = false;
        const Json* keys = reader.Required(item, path, "keys");
        const std::string keysPath = JsonReader::Join(path, "keys");
        if (!keys || !reader.Value(*keys, keysPath).ExpectList()) {
            ok = false;
        } else {
            for (size_t k = 0; k < keys->size(); ++k) {
                const Json& key = (*keys)[k];
                const std::string keyPath = JsonReader::At(keysPath, k);
                if (!reader.ExpectObject(key, keyPath, "a key")) {
                    // The clip is already lost, but the loop goes on so that problems in later
                    // keys are reported in the same pass.
                    ok = false;
                    continue;
                }
                reader.CheckKeys(key, keyPath, {"time", "position", "rotation"});
                TransformKey parsed;
                ok &= reader.Read(key, keyPath, "time", parsed.time, Presence::Required);
                const bool hasPosition = JsonReader::Member(key, "position") != nullptr;
                const bool hasRotation = JsonReader::Member(key, "rotation") != nullptr;
                if (hasPosition) ok &= reader.Read(key, keyPath, "position", parsed.position);
                // The file gives rotation as three angles, converted to a quaternion below. A key
                // without a rotation is converted from zero angles, and one without a position
                // keeps TransformKey's default; those values count if another key turns that
                // channel on.
                Vector3 euler(0);
                if (hasRotation) ok &= reader.Read(key, keyPath, "rotation", euler);
                parsed.rotation = Math::Euler(euler);
                anyPosition |= hasPosition;
                anyRotation |= hasRotation;
                clip.keys.push_back(parsed);
            }
        }
        // Defaults come from the keys: a clip whose keys give positions alone moves its object and
        // leaves its rotation as it is. They must be set before the two explicit members are read,
        // as those override them.
        clip.animatePosition = anyPosition;
        clip.animateRotation = anyRotation;
        if (JsonReader::Member(item, "animatePosition")) ok &= reader.Read(item, path, "animatePosition", clip.animatePosition);
        if (JsonReader::Member(item, "animateRotation")) ok &= reader.Read(item, path, "animateRotation", clip.animateRotation);
        if (ok) out.transform.push_back(std::move(animation));
    });
    return true;
}

// The first object of that name in the loaded scenes (active scene first), inactive ones included.
GameObject* FindByName(Runtime& runtime, const std::string& name) {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& object) {
        // The walk over the scene is not stopped at a match, so the test on found is what keeps
        // the first one. Objects queued for destruction are passed over, or a clip could bind to
        // something about to vanish.
        if (!found && !object.IsDestroyQueued() && object.Name() == name) found = &object;
    };
    runtime.Scenes().ActiveScene().ForEachObject(visit);
    // Searched as a fallback, so an object in the active scene hides one of the same name here.
    if (!found) runtime.Scenes().PersistentScene().ForEachObject(visit);
    return found;
}

bool ParseText(std::string_view text, std::string_view file, TimelineLibrary::Parsed& out) {
    // Braces are needed: with parentheses this line would declare a function. The file name serves
    // as the label for errors; nothing is opened.
    JsonReader reader{std::string(file)};
    Json root;
    return reader.Parse(text, root) && ParseTimeline(root, reader, out);
}

}  // namespace

// Keeps the address alone, so the runtime must outlive any later call on the library.
TimelineLibrary::TimelineLibrary(Runtime& runtime) : _runtime(&runtime) {}

// Defined here, where Parsed is a complete type, because destroying the cache deletes the Parsed
// objects it owns.
TimelineLibrary::~TimelineLibrary() = default;

std::string TimelineLibrary::PathOf(std::string_view name) const { return _runtime->Content().PathOf("timelines", name); }

// Returns the cached parse, or null when the name or file was unusable. Failures are cached as
// null too, so a cut scene that restarts often logs its broken file once. While an entry exists
// the file is not read again, and edits to it go unseen.
const TimelineLibrary::Parsed* TimelineLibrary::ParsedFile(std::string_view name, const std::string& path) {
    auto cached = _cache.find(path);
    if (cached == _cache.end()) {
        std::unique_ptr<Parsed> parsed;
        // Tested before anything is read, so a name with a folder or '..' in it opens no file.
        if (!IsPlainName(name)) {
            Log::Error(_runtime->Content().First() + "/timelines: no timeline '" + std::string(name) + "': a timeline is named by its file name in timelines/, without '/', '\\' or '..'");
        } else {
            JsonReader reader(path);
            Json root;
            parsed = std::make_unique<Parsed>();
            // Discards whatever was filled in before the failure, so callers see either a finished
            // parse or null.
            if (!reader.ReadFile(root) || !ParseTimeline(root, reader, *parsed)) parsed.reset();
        }
        cached = _cache.emplace(path, std::move(parsed)).first;
    }
    // The entry owns the Parsed on the heap, so this pointer stays valid while the entry exists,
    // even as others are added. Callers must not delete it.
    return cached->second.get();
}

// Adds to out and never clears it: CutscenePlayer passes a timeline that already holds its own
// clips. On false, out is unchanged.
bool TimelineLibrary::Load(std::string_view name, Timeline& out) {
    const std::string path = PathOf(name);
    const Parsed* parsed = ParsedFile(name, path);
    if (!parsed) return false;
    // Captures nothing and receives its context as the pointer handed to Resolve. That pointer
    // comes from the non-const _runtime, so casting const away is valid.
    auto inLoadedScenes = [](const void* runtime, const std::string& object) {
        return FindByName(*static_cast<Runtime*>(const_cast<void*>(runtime)), object);
    };
    return Resolve(*parsed, path, inLoadedScenes, _runtime, out);
}

bool TimelineLibrary::Check(std::string_view name, const Scene& scene) {
    const std::string path = PathOf(name);
    const Parsed* parsed = ParsedFile(name, path);
    if (!parsed) return false;
    // Looks in the given scene alone, without the fallback to the persistent scene that FindByName
    // has.
    auto inScene = [](const void* where, const std::string& object) {
        GameObject* found = nullptr;
        static_cast<const Scene*>(where)->ForEachObject([&](GameObject& candidate) {
            if (!found && !candidate.IsDestroyQueued() && candidate.Name() == object) found = &candidate;
        });
        return found;
    };
    // Resolve needs somewhere to put the clips; here its log messages are what counts.
    Timeline ignored;
    return Resolve(*parsed, path, inScene, &scene, ignored);
}

// The parse lives for this call alone, which works because Resolve copies what it needs into out.
// file is just the label in messages.
bool TimelineLibrary::LoadText(std::string_view text, std::string_view file, Timeline& out) {
    Parsed parsed;
    if (!ParseText(text, file, parsed)) return false;
    auto inLoadedScenes = [](const void* runtime, const std::string& object) {
        return FindByName(*static_cast<Runtime*>(const_cast<void*>(runtime)), object);
    };
    return Resolve(parsed, file, inLoadedScenes, _runtime, out);
}

// Appends each clip whose object is found and logs and skips the rest, so one renamed object does
// not stop the whole cut scene. The result is true even when clips were skipped; the log is where
// those show.
bool TimelineLibrary::Resolve(const Parsed& parsed, std::string_view file, Finder find, const void* where, Timeline& out) const {
    const std::string path(file);
    // The longer length wins, so a file that gives none cannot shorten the player's own: 20 and 0
    // stay 20, while 0 and 12 become 12.
    out.length = std::max(out.length, parsed.length);
    auto missing = [&](const char* kind, size_t index, const std::string& name) {
        Log::Error(path + ": " + kind + " clip " + std::to_string(index) + ": no object named '" + name + "' in the loaded scenes");
    };
    for (size_t i = 0; i < parsed.camera.size(); ++i) {
        const Parsed::Camera& clip = parsed.camera[i];
        GameObject* object = find(where, clip.name);
        if (!object) {
            missing("camera", i, clip.name);
            continue;
        }
        VirtualCamera* camera = object->GetComponent<VirtualCamera>();
        if (!camera) {
            Log::Error(path + ": camera clip " + std::to_string(i) + ": object '" + clip.name + "' has no Engine::VirtualCamera");
            continue;
        }
        // Filled by position, so this depends on the order of CameraClip's fields: camera, start,
        // end, boost. The activation clips below rely on their field order likewise.
        out.camera.push_back({Ref<VirtualCamera>(camera), clip.start, clip.end, clip.boost});
    }
    for (size_t i = 0; i < parsed.activation.size(); ++i) {
        const Parsed::Activation& clip = parsed.activation[i];
        GameObject* object = find(where, clip.name);
        if (!object) missing("activation", i, clip.name);
        else out.activation.push_back({Ref<GameObject>(object), clip.start, clip.end});
    }
    for (size_t i = 0; i < parsed.transform.size(); ++i) {
        const Parsed::Animation& animation = parsed.transform[i];
        GameObject* object = find(where, animation.name);
        if (!object) {
            missing("transform", i, animation.name);
            continue;
        }
        // Copied first and given its target on the copy, because parsed may be the cached entry,
        // which must stay free of references to any scene.
        out.transform.push_back(animation.clip);
        out.transform.back().target = Ref<Transform>(object->GetTransform());
    }
    return true;
}

}  // namespace Engine

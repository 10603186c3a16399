#include "engine/camera/TimelineLibrary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/content/ContentSceneSource.h"
#include "engine/content/JsonFile.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"

namespace Engine {

using Json = nlohmann::json;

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

// Reads one file's members, reporting each problem as "<file>: <path>: <what>".
class Reader {
public:
    explicit Reader(std::string_view file) : _file(file) {}

    void Error(const std::string& path, const std::string& what) {
        ++_errors;
        Log::Error(_file + ": " + path + ": " + what);
    }
    int Errors() const { return _errors; }

    // Complains about members other than the known ones.
    void OnlyKnown(const Json& object, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* name : known) found = found || it.key() == name;
            if (!found) Error(path, "unknown member '" + it.key() + "'");
        }
    }
    bool Number(const Json& object, const char* member, const std::string& path, float& out, bool required) {
        const auto it = object.find(member);
        if (it == object.end()) {
            if (required) Error(path, std::string("'") + member + "' is missing");
            return !required;
        }
        if (!it->is_number() || !std::isfinite(it->get<float>())) {
            Error(path, std::string("'") + member + "' must be a number (within a 32-bit float's range)");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool Integer(const Json& object, const char* member, const std::string& path, int& out) {
        const auto it = object.find(member);
        if (it == object.end()) return true;
        if (!it->is_number_integer()) {
            Error(path, std::string("'") + member + "' must be a whole number");
            return false;
        }
        out = it->get<int>();
        return true;
    }
    bool Text(const Json& object, const char* member, const std::string& path, std::string& out) {
        const auto it = object.find(member);
        if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            Error(path, std::string("'") + member + "' must name an object");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Flag(const Json& object, const char* member, const std::string& path, bool& out) {
        const auto it = object.find(member);
        if (it == object.end()) return true;
        if (!it->is_boolean()) {
            Error(path, std::string("'") + member + "' must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    // [x, y, z]; present tells whether the member was there.
    bool Triple(const Json& object, const char* member, const std::string& path, Vector3& out, bool& present) {
        const auto it = object.find(member);
        present = it != object.end();
        if (!present) return true;
        auto finite = [](const Json& n) { return n.is_number() && std::isfinite(n.get<float>()); };
        if (!it->is_array() || it->size() != 3 || !finite((*it)[0]) || !finite((*it)[1]) || !finite((*it)[2])) {
            Error(path, std::string("'") + member + "' must be [x, y, z] (within a 32-bit float's range)");
            return false;
        }
        out = Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        return true;
    }
    // The list member, or nullptr (after complaining when it is there but not a list).
    const Json* List(const Json& object, const char* member) {
        const auto it = object.find(member);
        if (it == object.end()) return nullptr;
        if (!it->is_array()) {
            Error(member, "must be a list of clips");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string _file;
    int _errors = 0;
};

bool ParseTimeline(const Json& root, Reader& reader, TimelineLibrary::Parsed& out) {
    if (!root.is_object()) {
        reader.Error("(file)", "a timeline is a JSON object with 'length', 'camera', 'activation' and 'transform'");
        return false;
    }
    reader.OnlyKnown(root, "(file)", {"length", "camera", "activation", "transform"});
    if (reader.Number(root, "length", "length", out.length, false) && out.length < 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%g s is negative; the clips decide how long it plays", double(out.length));
        reader.Error("length", text);
        out.length = 0;
    }

    if (const Json* list = reader.List(root, "camera"))
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            const std::string path = "camera[" + std::to_string(i) + "]";
            if (!item.is_object()) {
                reader.Error(path, "a camera clip is an object");
                continue;
            }
            reader.OnlyKnown(item, path, {"camera", "start", "end", "boost"});
            TimelineLibrary::Parsed::Camera clip;
            // Every member is read, so one pass reports every problem of the clip.
            bool ok = reader.Text(item, "camera", path, clip.name);
            ok &= reader.Number(item, "start", path, clip.start, true);
            ok &= reader.Number(item, "end", path, clip.end, true);
            ok &= reader.Integer(item, "boost", path, clip.boost);
            if (ok) out.camera.push_back(std::move(clip));
        }

    if (const Json* list = reader.List(root, "activation"))
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            const std::string path = "activation[" + std::to_string(i) + "]";
            if (!item.is_object()) {
                reader.Error(path, "an activation clip is an object");
                continue;
            }
            reader.OnlyKnown(item, path, {"target", "start", "end"});
            TimelineLibrary::Parsed::Activation clip;
            bool ok = reader.Text(item, "target", path, clip.name);
            ok &= reader.Number(item, "start", path, clip.start, true);
            ok &= reader.Number(item, "end", path, clip.end, true);
            if (ok) out.activation.push_back(std::move(clip));
        }

    if (const Json* list = reader.List(root, "transform"))
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            const std::string path = "transform[" + std::to_string(i) + "]";
            if (!item.is_object()) {
                reader.Error(path, "a transform clip is an object");
                continue;
            }
            reader.OnlyKnown(item, path, {"target", "keys", "interpolation", "animatePosition", "animateRotation"});
            TimelineLibrary::Parsed::Animation animation;
            TransformClip& clip = animation.clip;
            bool ok = reader.Text(item, "target", path, animation.name);
            if (const auto it = item.find("interpolation"); it != item.end()) {
                if (it->is_string() && *it == "Linear") clip.interpolation = TimelineInterpolation::Linear;
                else if (it->is_string() && *it == "Smooth") clip.interpolation = TimelineInterpolation::Smooth;
                else {
                    reader.Error(path, "'interpolation' must be \"Linear\" or \"Smooth\"");
                    ok = false;
                }
            }
            bool anyPosition = false, anyRotation = false;
            const auto keys = item.find("keys");
            if (keys == item.end() || !keys->is_array()) {
                reader.Error(path, "'keys' must be a list of keys");
                ok = false;
            } else {
                for (size_t k = 0; k < keys->size(); ++k) {
                    const Json& key = (*keys)[k];
                    const std::string keyPath = path + ".keys[" + std::to_string(k) + "]";
                    if (!key.is_object()) {
                        reader.Error(keyPath, "a key is an object");
                        ok = false;
                        continue;
                    }
                    reader.OnlyKnown(key, keyPath, {"time", "position", "rotation"});
                    TransformKey parsed;
                    Vector3 euler(0);
                    bool hasPosition = false, hasRotation = false;
                    ok &= reader.Number(key, "time", keyPath, parsed.time, true);
                    ok &= reader.Triple(key, "position", keyPath, parsed.position, hasPosition);
                    ok &= reader.Triple(key, "rotation", keyPath, euler, hasRotation);
                    parsed.rotation = Math::Euler(euler);
                    anyPosition |= hasPosition;
                    anyRotation |= hasRotation;
                    clip.keys.push_back(parsed);
                }
            }
            clip.animatePosition = anyPosition;
            clip.animateRotation = anyRotation;
            ok &= reader.Flag(item, "animatePosition", path, clip.animatePosition);
            ok &= reader.Flag(item, "animateRotation", path, clip.animateRotation);
            if (ok) out.transform.push_back(std::move(animation));
        }
    return true;
}

// The first object of that name in the loaded scenes (active scene first), inactive ones included.
GameObject* FindByName(Runtime& runtime, const std::string& name) {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& object) {
        if (!found && !object.IsDestroyQueued() && object.Name() == name) found = &object;
    };
    runtime.Scenes().ActiveScene().ForEachObject(visit);
    if (!found) runtime.Scenes().PersistentScene().ForEachObject(visit);
    return found;
}

bool ParseText(std::string_view text, std::string_view file, TimelineLibrary::Parsed& out) {
    Json root;
    std::string why;
    Reader reader(file);
    if (!Content::ParseJson(text, root, why)) {
        reader.Error("(file)", why);
        return false;
    }
    return ParseTimeline(root, reader, out);
}

}  // namespace

TimelineLibrary::TimelineLibrary(Runtime& runtime) : _runtime(&runtime) {}

TimelineLibrary::~TimelineLibrary() = default;

std::string TimelineLibrary::PathOf(std::string_view name) const { return _runtime->Content().PathOf("timelines", name); }

const TimelineLibrary::Parsed* TimelineLibrary::ParsedFile(std::string_view name, const std::string& path) {
    auto cached = _cache.find(path);
    if (cached == _cache.end()) {
        std::unique_ptr<Parsed> parsed;
        std::string text;
        if (!IsPlainName(name)) {
            Log::Error(_runtime->Content().First() + "/timelines: no timeline '" + std::string(name) + "': a timeline is named by its file name in timelines/, without '/', '\\' or '..'");
        } else if (const FileError error = ReadWholeFile(path, text); error.code == ENOENT) {
            Log::Error(path + ": no timeline '" + std::string(name) + "' (" + std::strerror(error.code) + ")");
        } else if (error.Failed()) {
            Log::Error(path + ": cannot read the timeline (" + error.Describe() + ")");
        } else {
            parsed = std::make_unique<Parsed>();
            if (!ParseText(text, path, *parsed)) parsed.reset();
        }
        cached = _cache.emplace(path, std::move(parsed)).first;
    }
    return cached->second.get();
}

bool TimelineLibrary::Load(std::string_view name, Timeline& out) {
    const std::string path = PathOf(name);
    const Parsed* parsed = ParsedFile(name, path);
    if (!parsed) return false;
    auto inLoadedScenes = [](const void* runtime, const std::string& object) {
        return FindByName(*static_cast<Runtime*>(const_cast<void*>(runtime)), object);
    };
    return Resolve(*parsed, path, inLoadedScenes, _runtime, out);
}

bool TimelineLibrary::Check(std::string_view name, const Scene& scene) {
    const std::string path = PathOf(name);
    const Parsed* parsed = ParsedFile(name, path);
    if (!parsed) return false;
    auto inScene = [](const void* where, const std::string& object) {
        GameObject* found = nullptr;
        static_cast<const Scene*>(where)->ForEachObject([&](GameObject& candidate) {
            if (!found && !candidate.IsDestroyQueued() && candidate.Name() == object) found = &candidate;
        });
        return found;
    };
    Timeline ignored;
    return Resolve(*parsed, path, inScene, &scene, ignored);
}

bool TimelineLibrary::LoadText(std::string_view text, std::string_view file, Timeline& out) {
    Parsed parsed;
    if (!ParseText(text, file, parsed)) return false;
    auto inLoadedScenes = [](const void* runtime, const std::string& object) {
        return FindByName(*static_cast<Runtime*>(const_cast<void*>(runtime)), object);
    };
    return Resolve(parsed, file, inLoadedScenes, _runtime, out);
}

bool TimelineLibrary::Resolve(const Parsed& parsed, std::string_view file, Finder find, const void* where, Timeline& out) const {
    const std::string path(file);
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
        out.transform.push_back(animation.clip);
        out.transform.back().target = Ref<Transform>(object->GetTransform());
    }
    return true;
}

}  // namespace Engine

#pragma once
// ContentSceneSource: the scene source over the content folders (normally the runtime's,
// Runtime::Content(); each file from the first folder that has it). It reads the build list
// (build.json), builds scenes from scenes/<Name>.json, instances prefabs/<Name>.json, and loads
// settings/<Name>.json assets once and shares them.
//
// A scene builds in two passes: every object and component is created first (factories from the
// type registry), then every field is set and every reference resolved, so a reference may point
// forward in the file. The scene is not running meanwhile: no lifecycle call runs until the runtime
// starts it. A file with problems logs one error per problem, naming the file, the object (id and
// name), the component and the field, and the build fails; the scene manager then throws the
// half-built scene away and keeps the open one.
//
// File formats (paths relative to the content folder):
//   build.json          {"scenes": ["Boot", "Level01"]}            index 0 is the boot scene
//   scenes/<Name>.json  {"objects": [object or prefab instance, ...]}
//     object:   {"id": "player", "name": "Player", "tag": "Player", "layer": 3, "active": true,
//                "parent": "#root", "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},
//                "components": [{"type": "PlayerController", "enabled": true, "fields": {"_pathRoot": "#path"}}]}
//     instance: {"id": "enemy1", "prefab": "Enemy", "name": ..., "tag": ..., "layer": ..., "active": ...,
//                "parent": ..., "transform": ..., "overrides": {"<id in the prefab>": {"<Type>": {"<field>": value}}}}
//   prefabs/<Name>.json the same object list; its first object is the root, objects without a parent
//                       hang under it; ids inside instance "enemy1" are "#enemy1/<id>", the root also "#enemy1";
//                       references written inside a prefab resolve inside its instance
//   settings/<Name>.json {"type": "GameProcessConfig", "fields": {...}}, referred to as "@GameProcessConfig"
// References: "#objectId" (an object or its transform), "#objectId:Type" (a component on it); a
// Ref to an interface (or component class) also takes "#objectId" and finds the first match.
//
// Every file is read bounded (engine/content/JsonFile.h: a regular file, 4 MB, 64 levels, no
// repeated keys), and one build stops with a message past 20,000 objects or 1,000,000 values read
// (LoadContext.h; both settable: SetBuildLimits), prefabs nested 16 deep or objects nested 64 deep.
// Scene, prefab and asset names are plain file names (IsPlainName).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentFolders.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"

namespace Engine {

// True for a name that can only mean a file in its own folder of the content: not empty, and
// without '/', '\\', a NUL byte, or the name "." or "..".
bool IsPlainName(std::string_view name);

class Asset;
class GameObject;
class Transform;

class ContentSceneSource final : public ISceneSource {
public:
    // folders: normally runtime.Content(); not owned, it must outlive the source. Nothing is read
    // until asked.
    explicit ContentSceneSource(const ContentFolders& folders);
    ContentSceneSource(ContentFolders&&) = delete;
    ~ContentSceneSource() override;
    ContentSceneSource(const ContentSceneSource&) = delete;
    ContentSceneSource& operator=(const ContentSceneSource&) = delete;

    const ContentFolders& Folders() const;
    // What one scene build or instance may expand to before it fails; the defaults are far above
    // the game's levels, benchmarks of crowds raise them.
    struct BuildLimits {
        size_t objects = 20000;
        size_t values = 1000000;  // read, counted again for every instance of a prefab (LoadContext.h)
    };
    void SetBuildLimits(const BuildLimits& limits);

    // Reads build.json into scenes' build list and makes this source the scenes' source; false
    // (after logging why) when build.json is missing or malformed.
    bool Attach(SceneManager& scenes);
    // The build list alone; false (after logging why) when build.json is missing or malformed.
    bool ReadBuildList(std::vector<std::string>& names) const;

    // Builds scenes/<name>.json into scene (not running). ISceneSource. A name that is not a plain
    // file name (see IsPlainName) builds nothing.
    bool BuildScene(const std::string& name, Scene& scene) override;
    // Builds the scene file at path (anywhere; its prefabs and settings come from the folders) into
    // scene; name labels the messages. For checking a file before it joins the folder.
    bool BuildSceneFile(const std::string& path, const std::string& name, Scene& scene);

    // A new instance of prefabs/<name>.json under parent (in parent's scene), or a new root of the
    // active scene. Every field is set before the instance is activated, so OnCreate (and OnEnable)
    // run once, inside this call, in hierarchy order, with their fields set. nullptr (after logging
    // why) when the prefab cannot be built; a partly built instance is destroyed at the end of the
    // frame without any lifecycle call. Parsed prefab files are cached.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    // The same, placed at a world position and rotation before it is activated.
    GameObject* Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // ISceneSource: the same, placed only when position and rotation are given.
    GameObject* Instantiate(const std::string& name, Transform* parent, const Vector3* position,
                            const Quaternion* rotation) override {
        return InstantiateAt(name, parent, position, rotation);
    }

    // The settings asset settings/<name>.json, loaded once and then shared; nullptr (after logging
    // why) when it cannot be loaded.
    std::shared_ptr<Asset> LoadAsset(const std::string& name);

private:
    struct Impl;
    GameObject* InstantiateAt(const std::string& name, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine

#pragma once
// Private to the .cpp files that read JSON content (engine/content's, and through JsonReader.h the
// animator controllers' and timelines'): it brings in nlohmann-json, which nothing else may see.
// The state one build (a scene, a run-time instance, a settings asset, a controller file) shares
// with the field readers: where each value came from, the ids it can refer to, the per-folder
// caches, and the error count that decides whether the build succeeded.

#include <cassert>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/FieldValue.h"
#include "engine/content/JsonFile.h"
#include "engine/core/ContentFolders.h"

namespace Engine {
class Asset;
class GameObject;
}  // namespace Engine

namespace Engine::Content {

// Where values come from, for messages and for resolving "#id" references.
struct Location {
    std::string file;       // the file path as printed ("content/scenes/Level01.json")
    std::string subject;    // "object 'enemy1' (Enemy 1)", "asset GameProcessConfig", or empty
    std::string component;  // the component's short type name, or empty
    std::string note;       // appended to messages, e.g. " (in instance 'enemy1' of content/scenes/Level01.json)"
    std::string scope;      // prefix of the ids references in this file mean ("" or "enemy1/")
    bool objectsAllowed = true;  // false in settings assets: they live outside every scene
};

class LoadContext;

// The most values (fields, list elements, record members, keys) one build may read. Objects are
// budgeted on their own, but each instance of a prefab reads the prefab's values again: a 1 MB list
// on an object instanced a thousand times would fill gigabytes. The game's largest level reads
// ~8,200.
constexpr size_t MAX_VALUES_PER_BUILD = 1000000;

// Per list of content folders: the caches kept across builds (parsed prefab files, assets).
class ContentStore {
public:
    // folders: not owned, it must outlive the store.
    explicit ContentStore(const ContentFolders& folders) : _folders(&folders) {}

    const ContentFolders& Folders() const { return *_folders; }
    // "<folder>/<kind>/<name>.json" in the first folder that has it (ContentFolders::PathOf).
    std::string PathOf(std::string_view kind, std::string_view name) const { return _folders->PathOf(kind, name); }

    // The parsed prefab file (cached), or nullptr with the reason in why.
    const Json* Prefab(const std::string& name, std::string& why);
    // The settings asset (loaded once, then shared), or nullptr with the reason in why. Problems
    // inside the asset's file are reported through context, as lines of their own.
    std::shared_ptr<Asset> LoadAsset(const std::string& name, LoadContext& context, std::string& why);

private:
    const ContentFolders* _folders;
    std::unordered_map<std::string, std::unique_ptr<Json>> _prefabs;
    std::unordered_map<std::string, std::shared_ptr<Asset>> _assets;
    std::vector<std::string> _assetsLoading;  // the chain being loaded, to catch assets that refer in a loop
};

class LoadContext {
public:
    // maxValues: the budget of Spend.
    explicit LoadContext(ContentStore& store, size_t maxValues = MAX_VALUES_PER_BUILD) : _store(&store), _maxValues(maxValues) {}
    // For a file that names no prefab or settings asset (a controller, a timeline).
    LoadContext() = default;

    ContentStore& Store() const {
        assert(_store && "LoadContext::Store: this context reads a file on its own: make it with the build's ContentStore");
        return *_store;
    }

    // Logs "<file>: <subject>, component <C>, field <path>: <what><note>" as an error, the subject
    // and path cut at 240 characters and what at 400. A problem of a prefab reported again for
    // its next instance is logged once.
    void Report(const Location& where, std::string_view path, std::string_view what);
    int Errors() const { return _errors; }
    // Reports each member of object whose key is not among known: "unknown key 'x' (known: a, b)".
    // path: the object's own path in the file ("" for a top-level one).
    void CheckKeys(const Json& object, std::initializer_list<const char*> known, const Location& where,
                   std::string_view path);

    // Counts values about to be read; false, after reporting it once, when the build would read
    // more than its budget (MAX_VALUES_PER_BUILD unless given). Once false, always false: the caller skips the values.
    // path: the field whose values they are, for the message.
    bool Spend(const Location& where, size_t values, std::string_view path = {});
    bool OverBudget() const { return _overBudget; }

    // The object ids references can name: full id ("enemy1/body") -> index into Objects().
    std::unordered_map<std::string, int>& Ids() { return _ids; }
    std::vector<GameObject*>& Objects() { return _objects; }
    const std::vector<GameObject*>& Objects() const { return _objects; }
    // "#id" or "#id:Type" in where's scope; false with the reason in why.
    bool Resolve(const Location& where, std::string_view text, ObjectReference& out, std::string& why) const;

    // Assets that failed during this build: asked for again, they fail without a second report.
    std::unordered_set<std::string>& FailedAssets() { return _failedAssets; }

private:
    ContentStore* _store = nullptr;
    int _errors = 0;
    size_t _valuesRead = 0;
    size_t _maxValues = MAX_VALUES_PER_BUILD;
    bool _overBudget = false;
    std::unordered_set<std::string> _reported;
    std::unordered_map<std::string, int> _ids;
    std::vector<GameObject*> _objects;
    std::unordered_set<std::string> _failedAssets;
};

}  // namespace Engine::Content

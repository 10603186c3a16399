/*
 * Loads prefab files and settings assets, and keeps what one build shares: its error count, its
 * value budget and the ids that references can name. ContentStore lives across builds and keeps
 * only what loaded, while LoadContext remembers the failures of a single build. Field setters
 * receive the context, so reading one asset can lead back into LoadAsset for another; the chain in
 * _assetsLoading and the error count are what keep such nested loads in order.
 */
#include "engine/content/LoadContext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/content/ContentSceneSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine::Content {

// The result stays valid as long as the store does: each document sits behind its own unique_ptr,
// so growing the map does not move it.
const Json* ContentStore::Prefab(const std::string& name, std::string& why) {
    auto found = _prefabs.find(name);
    if (found != _prefabs.end()) return found->second.get();
    const std::string path = PathOf("prefabs", name);
    auto doc = std::make_unique<Json>();
    if (!ReadJsonFile(path, *doc, why)) {
        why = "unknown prefab '" + name + "' (" + path + ": " + why + ")";
        return nullptr;
    }
    // Only files that parsed are kept: a missing or broken one is read again next time.
    return _prefabs.emplace(name, std::move(doc)).first->second.get();
}

std::shared_ptr<Asset> ContentStore::LoadAsset(const std::string& name, LoadContext& context, std::string& why) {
    auto cached = _assets.find(name);
    if (cached != _assets.end()) return cached->second;
    // Checked before the name becomes part of a path, since a name like '../x' would lead out of
    // settings/.
    if (!IsPlainName(name)) {
        why = "no settings asset '" + name + "': an asset is named by its file name in settings/, without '/', '\\' or '..'";
        return nullptr;
    }
    const std::string path = PathOf("settings", name);
    // Only assets whose fields had errors are listed here. Their errors are already logged, so the
    // next request gets this short reason without reading the file again.
    if (context.FailedAssets().count(name)) {
        why = "settings asset '" + name + "' has errors (see " + path + " above)";
        return nullptr;
    }
    // Without this test two assets naming each other would recurse without end. If a refers to b
    // and b back to a, why ends in "a -> b -> a".
    if (std::find(_assetsLoading.begin(), _assetsLoading.end(), name) != _assetsLoading.end()) {
        why = "settings assets refer to each other in a loop: ";
        for (const std::string& loading : _assetsLoading) why += loading + " -> ";
        why += name;
        return nullptr;
    }
    Json doc;
    std::string readWhy;
    if (!ReadJsonFile(path, doc, readWhy)) {
        why = "unknown settings asset '" + name + "' (" + path + ": " + readWhy + ")";
        return nullptr;
    }
    // Stays null, or is set back to null, on each failure below, so the single test after the
    // block covers them all, with the reason in typeWhy.
    const TypeInfo* type = nullptr;
    std::string typeWhy;
    if (!doc.is_object()) {
        typeWhy = "expected {\"type\": ..., \"fields\": {...}}";
    } else {
        auto typeIt = doc.find("type");
        if (typeIt == doc.end() || !typeIt->is_string()) typeWhy = "it has no \"type\" string";
        else if (!(type = TypeRegistry::Instance().Find(typeIt->get<std::string>(), &typeWhy))) {
        } else if (type->Kind() != TypeKind::Asset) {
            typeWhy = "'" + typeIt->get<std::string>() + "' is a " + std::string(TypeKindName(type->Kind())) +
                      ", not a settings asset type";
            type = nullptr;
        }
        // An asset without "fields" is accepted and keeps the values it was created with.
        auto fieldsIt = doc.find("fields");
        if (type && fieldsIt != doc.end() && !fieldsIt->is_object()) {
            typeWhy = "\"fields\" must be an object {...}";
            type = nullptr;
        }
    }
    if (!type) {
        why = "settings asset '" + name + "' cannot be loaded (" + path + ": " + typeWhy + ")";
        return nullptr;
    }

    std::shared_ptr<Asset> asset = type->CreateAsset();
    asset->SetName(name);
    Location where;
    where.file = path;
    where.subject = "asset '" + name + "' (" + std::string(type->ShortName()) + ")";
    where.objectsAllowed = false;
    // Setters return nothing here, so success is judged by whether this count has moved. Errors of
    // an asset loaded from within a field count too, and make this one fail as well.
    const int before = context.Errors();
    _assetsLoading.push_back(name);
    auto fieldsIt = doc.find("fields");
    if (fieldsIt != doc.end() && context.Spend(where, fieldsIt->size())) {
        void* instance = type->InstanceOf(*asset);
        for (auto it = fieldsIt->begin(); it != fieldsIt->end(); ++it) {
            const FieldInfo* field = type->FindField(it.key());
            // Goes on after an unknown field, so one load reports the problems of the whole file.
            if (!field) {
                context.Report(where, it.key(), "unknown field of " + std::string(type->ShortName()));
                continue;
            }
            FieldValue value(context, &it.value(), where, it.key());
            field->set(instance, value);
        }
    }
    // Popped before either return below; a name left behind would make a later request for it look
    // like a loop.
    _assetsLoading.pop_back();
    if (context.Errors() != before) {
        context.FailedAssets().insert(name);
        why = "settings asset '" + name + "' has errors (see " + path + " above)";
        return nullptr;
    }
    _assets.emplace(name, asset);
    return asset;
}

namespace {
// Names, keys and paths come from the file and may be as long as it is: a message shows enough of
// each to find it.
std::string Cut(std::string_view text, size_t most) {
    // The dots count towards the limit: with most at 240, a text of 300 characters keeps 237 of
    // them. most must be at least 3, or the subtraction wraps around.
    if (text.size() <= most) return std::string(text);
    return std::string(text.substr(0, most - 3)) + "...";
}
}  // namespace

void LoadContext::Report(const Location& where, std::string_view fullPath, std::string_view fullWhat) {
    // Counted before the check for repeats, so a problem that is not logged again still fails
    // whoever compares Errors().
    ++_errors;
    const std::string path = Cut(fullPath, 240);
    const std::string what = Cut(fullWhat, 400);
    std::string text = where.file;
    text += ": ";
    std::string context = Cut(where.subject, 240);
    auto append = [&](std::string_view part) {
        if (!context.empty()) context += ", ";
        context += part;
    };
    if (!where.component.empty()) append("component " + where.component);
    if (!path.empty()) append("field " + std::string(path));
    if (!context.empty()) text += context + ": ";
    text += what;
    // A prefab's problem is the same for every instance of it: say it once per build.
    if (!_reported.insert(text).second) return;
    // The note is added only now because it can name the instance; inside text it would make each
    // instance's line look new.
    Log::Error(text + where.note);
}

// object must really be a JSON object: asking for key() on the elements of a list throws.
void LoadContext::CheckKeys(const Json& object, std::initializer_list<const char*> known, const Location& where,
                            std::string_view path) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* key) { return it.key() == key; })) {
            std::string names;
            for (const char* key : known) names += (names.empty() ? "" : ", ") + std::string(key);
            Report(where, path, "unknown key '" + it.key() + "' (known: " + names + ")");
        }
}

bool LoadContext::Spend(const Location& where, size_t values, std::string_view path) {
    if (_overBudget) return false;
    // Counted before the values are read, so an oversized list is refused before it takes memory.
    // With a budget of 1000000 and 999990 spent, 10 more still pass and the next one fails.
    _valuesRead += values;
    if (_valuesRead <= _maxValues) return true;
    _overBudget = true;
    Report(where, path, "the build reads more than " + std::to_string(_maxValues) +
                          " values (fields, list elements and keys, counted again for every instance of a prefab)");
    return false;
}

bool LoadContext::Resolve(const Location& where, std::string_view text, ObjectReference& out, std::string& why) const {
    // Drops the leading '#' without looking at it, so the caller must have checked for it; an
    // empty text would throw here.
    std::string_view body = text.substr(1);
    const size_t colon = body.find(':');
    const std::string_view id = body.substr(0, colon);
    if (id.empty()) {
        why = "'" + std::string(text) + "' names no object id";
        return false;
    }
    // In scope "enemy1/", "#body" looks up "enemy1/body", so each instance of a prefab finds its
    // own objects.
    auto found = _ids.find(where.scope + std::string(id));
    GameObject* object = found == _ids.end() ? nullptr : _objects[size_t(found->second)];
    if (!object) {
        why = "no object with id '" + std::string(id) + "'";
        return false;
    }
    // From here on out holds the object even if the component part fails, so callers must go by
    // the return value.
    out = {};
    out.object = object;
    out.text = text;
    if (colon == std::string_view::npos) return true;
    const std::string_view typeName = body.substr(colon + 1);
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName, &why);
    if (!type) return false;
    if (type->Kind() != TypeKind::Component) {
        why = "'" + std::string(typeName) + "' is a " + std::string(TypeKindName(type->Kind())) + ", not a component";
        return false;
    }
    // With several components of the type, the first in the object's order wins.
    for (const auto& component : object->Components())
        if (type->IsInstance(*component)) {
            out.component = component.get();
            return true;
        }
    why = "object '" + std::string(id) + "' (" + object->Name() + ") has no component " + std::string(type->ShortName());
    return false;
}

}  // namespace Engine::Content

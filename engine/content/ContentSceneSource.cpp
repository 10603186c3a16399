/*
 * Turns JSON scene and prefab files into live objects, and keeps going after most errors so that
 * one run reports many problems. A Builder works in a fixed order: AddList and AddInstance call
 * each other to expand the files into a flat list of plans, ResolveParents links the plans, Create
 * makes the objects and SetFields fills their components. A plan's index is its identity
 * throughout: ids map to it, and the created objects are stored under it. The error count in the
 * LoadContext decides whether a scene build or a run-time instance succeeds.
 */
#include "engine/content/ContentSceneSource.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <initializer_list>

#include "engine/content/LoadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

using Content::ContentStore;
using Content::Json;
using Content::LoadContext;
using Content::Location;

namespace {

// A JSON value together with the file location it was written in.
struct Layer {
    // Neither pointer is owned: the JSON document and the location must both outlive the build
    // steps that read the layer.
    const Json* value;
    const Location* where;
};

// What one component will be made from. The component pointer stays null until CreateObject has
// attached the real one.
struct ComponentPlan {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<Layer> fields;  // "fields" objects: the object's own, then overrides, applied in order
    Component* component = nullptr;
};

// One object to create, gathered before anything exists in the scene. Plans are allocated one by
// one, so a pointer to a plan's own location stays valid while the list of plans grows.
struct ObjectPlan {
    std::string id;  // full id ("enemy1/body"), or empty
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Location where;  // the file it is written in, and the object's label for messages
    // Applied in order: a prefab root's own transform comes first, then that of the instance
    // entry, so the outer one wins key by key.
    std::vector<Layer> transforms;
    // The reference as written. ResolveParents turns it into the index below, where -1 means a
    // root.
    Layer parentRef{nullptr, nullptr};
    int parent = -1;
    std::vector<ComponentPlan> components;
    std::vector<int> children;
};

const std::initializer_list<const char*> OBJECT_KEYS = {"id", "name", "tag", "layer", "active", "parent", "transform", "components"};
// An instance takes no "components" of its own; it changes those of the prefab through
// "overrides".
const std::initializer_list<const char*> INSTANCE_KEYS = {"id", "prefab", "name", "tag", "layer", "active", "parent", "transform", "overrides"};
const std::initializer_list<const char*> COMPONENT_KEYS = {"type", "enabled", "fields"};
const std::initializer_list<const char*> TRANSFORM_KEYS = {"position", "rotation", "scale"};

// Limits on what one build (a scene, a run-time instance) may expand to. The game's own content
// stays far below each: its largest level builds ~750 objects, its prefabs hold no prefabs, and
// its objects nest 7 deep. A file past one fails with a message, never by exhausting the stack or
// the memory (2 instances of a prefab holding 2 of the next, 24 times over, are 2^24 objects).
constexpr size_t MAX_PREFAB_NESTING = 16;
constexpr int MAX_HIERARCHY_DEPTH = 64;

// Builds the label used in messages, such as "object 'enemy1' (Enemy)", or "object at index 3
// (Enemy)" when there is no id to name it by.
std::string Subject(const std::string& id, const std::string& name, size_t index) {
    if (id.empty()) return "object at index " + std::to_string(index) + " (" + name + ")";
    return "object '" + id + "' (" + name + ")";
}

// One scene build or one run-time instantiation.
class Builder {
public:
    // rootName: the scene being built, or the prefab instanced at run time (for messages).
    Builder(ContentStore& store, std::string rootName, const ContentSceneSource::BuildLimits& limits)
        : _context(store, limits.values), _rootName(std::move(rootName)), _maxObjects(limits.objects) {}

    LoadContext& Context() { return _context; }
    int Errors() const { return _context.Errors(); }
    const ObjectPlan& Plan(int index) const { return *_plans[size_t(index)]; }

    // Adds a file's object list; returns the plan index of its first object, or -1.
    int AddList(const Json& doc, const Location& file, bool isPrefab);
    // Adds one prefab instance (entry has "prefab"); returns the plan index of its root, or -1.
    int AddInstance(const Json& entry, const Location& file, size_t index, const std::string* runTimeNote = nullptr);
    void ResolveParents();
    // Creates every object (parents before children, children in file order) and its components.
    // With externalParent set, the roots go under it and are created inactive. Objects nested past
    // MAX_HIERARCHY_DEPTH are reported and not created.
    void Create(Scene& scene, Transform* externalParent, bool rootsInactive);
    // Sets every field; skipped after a build went past a limit, whose objects are only partly there.
    void SetFields();
    // Usable once Create has sized the list; an object that was nested too deep stays null.
    GameObject* Object(int index) const { return _context.Objects()[size_t(index)]; }

private:
    int AddObject(const Json& entry, const Location& file, size_t index);
    void ReadCommon(const Json& entry, ObjectPlan& plan, const Location& where);
    bool ReadId(const Json& entry, const Location& where, std::string& out);
    void RegisterId(const std::string& fullId, const std::string& shown, int index, const Location& where);
    void CheckKeys(const Json& object, std::initializer_list<const char*> allowed, const Location& where, const std::string& path);
    GameObject& CreateObject(Scene& scene, int index, Transform* parent, bool inactive);
    // True (after reporting it once) when one more object would pass _maxObjects.
    bool OverBudget(const Location& where);
    // "Level01 -> EnemyArea -> Enemy": the file being built and the prefabs it is inside of.
    std::string ChainText(const std::string& last) const;
    void ApplyTransform(ObjectPlan& plan, GameObject& object);

    LoadContext _context;
    // Only ever appended to, so an index handed out stays good for the whole build.
    std::vector<std::unique_ptr<ObjectPlan>> _plans;
    std::deque<Location> _locations;  // instance and override locations; a deque keeps them in place
    // The prefabs being expanded right now, outermost first; used to find self-containment and to
    // measure nesting.
    std::vector<std::string> _prefabChain;
    // Numbers the scopes of instances without an id: "~1", "~2" and so on.
    int _unnamedInstances = 0;
    std::string _rootName;    // the scene's name, or the prefab a run-time instance is made of
    bool _overLimit = false;  // a limit was passed: the build stops adding and fails
    size_t _maxObjects;
};

// Asks the context to account for the number of members before looking at them, and skips the key
// check when it refuses.
void Builder::CheckKeys(const Json& object, std::initializer_list<const char*> allowed, const Location& where,
                        const std::string& path) {
    if (_context.Spend(where, object.size())) _context.CheckKeys(object, allowed, where, path);
}

// A missing id is fine and leaves out as it was; false means an id was given but cannot be used.
// The refused characters include '/', which separates scopes in full ids, and '#', which starts a
// reference.
bool Builder::ReadId(const Json& entry, const Location& where, std::string& out) {
    auto it = entry.find("id");
    if (it == entry.end()) return true;
    FieldValue value(_context, &*it, where, "id");
    std::string id;
    if (!value.Read(id)) return false;
    if (id.empty() || id.find_first_of("/:#@") != std::string::npos) {
        value.Error("an id is a non-empty name without '/', ':', '#' or '@', got '" + id + "'");
        return false;
    }
    out = id;
    return true;
}

// The first object to claim an id keeps it. A duplicate is reported and its object stays planned,
// but references go on resolving to the first one.
void Builder::RegisterId(const std::string& fullId, const std::string& shown, int index, const Location& where) {
    auto [it, added] = _context.Ids().emplace(fullId, index);
    if (!added)
        _context.Report(where, "", "duplicate id '" + shown + "' (also used by " + Plan(it->second).where.subject + ")");
}

// Reads what objects and instances have in common. For an instance, the plan is the prefab's root,
// already filled from the prefab, so only the keys present in the entry change it. The location is
// kept by pointer, so callers must pass one that lasts: the plan's own, or one held in _locations.
void Builder::ReadCommon(const Json& entry, ObjectPlan& plan, const Location& where) {
    if (auto it = entry.find("tag"); it != entry.end()) {
        FieldValue value(_context, &*it, where, "tag");
        value.Read(plan.tag);
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        FieldValue value(_context, &*it, where, "layer");
        int64_t layer = 0;
        // Goes through a separate integer so that a value outside 0 to 31 leaves the earlier layer
        // in place.
        if (value.ReadInteger(layer, 0, 31)) plan.layer = int(layer);
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        FieldValue value(_context, &*it, where, "active");
        value.Read(plan.active);
    }
    if (auto it = entry.find("transform"); it != entry.end()) {
        if (it->is_object()) {
            CheckKeys(*it, TRANSFORM_KEYS, where, "transform");
            // Queued instead of merged: a prefab that sets the scale and an instance that sets the
            // position both take effect.
            plan.transforms.push_back({&*it, &where});
        } else {
            _context.Report(where, "transform", "expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}, got " +
                                                    Content::Describe(*it));
        }
    }
    if (auto it = entry.find("parent"); it != entry.end()) plan.parentRef = {&*it, &where};
}

// Plans the entries in file order. The result is -1 when the list is malformed or empty, and also
// when its first entry could not be planned; later entries are still read then, unless a limit was
// passed.
int Builder::AddList(const Json& doc, const Location& file, bool isPrefab) {
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (!doc.is_object() || objects == doc.end() || !objects->is_array() || (isPrefab && objects->empty())) {
        _context.Report(file, "", isPrefab ? "expected {\"objects\": [root, ...]} with at least the root object"
                                           : "expected {\"objects\": [...]}");
        return -1;
    }
    CheckKeys(doc, {"objects"}, file, "");
    int first = -1;
    for (size_t i = 0; i < objects->size() && !_overLimit; ++i) {
        const Json& entry = (*objects)[i];
        int index = -1;
        if (!entry.is_object()) _context.Report(file, "objects[" + std::to_string(i) + "]", "expected an object {...}, got " + Content::Describe(entry));
        else if (entry.contains("prefab")) index = AddInstance(entry, file, i);
        else index = AddObject(entry, file, i);
        if (i == 0) first = index;
        if (!isPrefab || index < 0) continue;
        ObjectPlan& plan = *_plans[size_t(index)];
        // Where a prefab's root goes is decided by the instance entry, which AddInstance reads
        // after this list, so a parent written here is refused and cleared.
        if (i == 0 && plan.parentRef.value) {
            _context.Report(*plan.parentRef.where, "parent", "a prefab's root object cannot have a parent");
            plan.parentRef = {nullptr, nullptr};
        } else if (i > 0 && !plan.parentRef.value && first >= 0) {
            // Gathers loose objects under the root, so that a prefab yields one tree. An object
            // with a parent reference is left for ResolveParents.
            plan.parent = first;
        }
    }
    return first;
}

// The flag is tested first, so the message appears once however many callers ask afterwards. With
// a limit of 3, the third object still fits and the fourth is refused.
bool Builder::OverBudget(const Location& where) {
    if (_overLimit) return true;
    if (_plans.size() < _maxObjects) return false;
    _overLimit = true;
    _context.Report(where, "", "the build expands to more than " + std::to_string(_maxObjects) +
                                   " objects (prefabs: " + ChainText("") + ")");
    return true;
}

std::string Builder::ChainText(const std::string& last) const {
    std::string chain = _rootName;
    for (const std::string& outer : _prefabChain) chain += " -> " + outer;
    if (!last.empty()) chain += " -> " + last;
    return chain;
}

// Plans one plain object. A bad component or value is reported and skipped while the rest of the
// entry is still read; -1 comes back only when the object budget is used up.
int Builder::AddObject(const Json& entry, const Location& file, size_t index) {
    if (OverBudget(file)) return -1;
    auto plan = std::make_unique<ObjectPlan>();
    ObjectPlan& p = *plan;
    p.where = file;
    std::string id;
    // The id and the name are read before the label is made, so problems in these two are reported
    // under the file's location alone.
    const bool idOk = ReadId(entry, file, id);
    if (auto it = entry.find("name"); it != entry.end()) {
        FieldValue value(_context, &*it, file, "name");
        value.Read(p.name);
    } else if (!id.empty()) {
        p.name = id;
    }
    p.where.subject = Subject(id, p.name, index);
    if (!idOk) p.where.subject = Subject("", p.name, index);
    CheckKeys(entry, OBJECT_KEYS, p.where, "");
    // Taken ahead of the push so the id can be registered with it; nothing below adds another plan
    // in between.
    const int planIndex = int(_plans.size());
    if (!id.empty()) {
        // The scope already ends in a slash: inside instance "enemy1", the id "body" becomes
        // "enemy1/body".
        p.id = file.scope + id;
        RegisterId(p.id, id, planIndex, p.where);
    }
    ReadCommon(entry, p, p.where);

    if (auto components = entry.find("components"); components != entry.end()) {
        if (!components->is_array()) {
            _context.Report(p.where, "components", "expected a list of components [...], got " + Content::Describe(*components));
        } else {
            // List order is kept, and CreateObject attaches the components in that same order.
            for (size_t c = 0; c < components->size(); ++c) {
                const Json& component = (*components)[c];
                const std::string path = "components[" + std::to_string(c) + "]";
                if (!component.is_object()) {
                    _context.Report(p.where, path, "expected {\"type\": ..., \"fields\": {...}}, got " + Content::Describe(component));
                    continue;
                }
                auto type = component.find("type");
                if (type == component.end() || !type->is_string()) {
                    _context.Report(p.where, path, "a component needs a \"type\" string");
                    continue;
                }
                std::string why;
                const TypeInfo* info = TypeRegistry::Instance().Find(type->get<std::string>(), &why);
                // A registered name may belong to another kind of type, which cannot be attached
                // to an object.
                if (info && info->Kind() != TypeKind::Component) {
                    why = "'" + type->get<std::string>() + "' is a " + std::string(TypeKindName(info->Kind())) + ", not a component";
                    info = nullptr;
                }
                if (!info) {
                    Location where = p.where;
                    where.component = type->get<std::string>();
                    _context.Report(where, "", why);
                    continue;
                }
                // A copy, so that the component's name does not stay in the object's own label.
                Location where = p.where;
                where.component = std::string(info->ShortName());
                CheckKeys(component, COMPONENT_KEYS, where, "");
                ComponentPlan planned;
                planned.type = info;
                if (auto enabled = component.find("enabled"); enabled != component.end()) {
                    FieldValue value(_context, &*enabled, where, "enabled");
                    value.Read(planned.enabled);
                }
                if (auto fields = component.find("fields"); fields != component.end()) {
                    // Keeps the plan's location and not the local copy, which is gone after this
                    // round of the loop. SetFields adds the component's name again.
                    if (fields->is_object()) planned.fields.push_back({&*fields, &p.where});
                    else _context.Report(where, "", "\"fields\" must be an object {...}, got " + Content::Describe(*fields));
                }
                p.components.push_back(std::move(planned));
            }
        }
    }
    _plans.push_back(std::move(plan));
    return planIndex;
}

// Expands one prefab instance. The name is checked first, then the prefab's list is planned in a
// scope of its own, and last the entry's values and overrides are laid over the result. The
// returned root is the prefab's first object; the instance adds no object of its own.
int Builder::AddInstance(const Json& entry, const Location& file, size_t index, const std::string* runTimeNote) {
    auto prefabIt = entry.find("prefab");
    // Copied into the deque because layers and parent references keep pointers to it long after
    // this call returns.
    Location& where = _locations.emplace_back(file);
    std::string id;
    ReadId(entry, file, id);
    std::string label = prefabIt->is_string() ? prefabIt->get<std::string>() : std::string("prefab instance");
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) label = it->get<std::string>();
    // A run-time instance has no entry in any file: its problems name the call alone.
    if (!runTimeNote) where.subject = Subject(id, label, index);
    const std::string prefabPath = runTimeNote ? "" : "prefab";
    CheckKeys(entry, INSTANCE_KEYS, where, "");
    if (!prefabIt->is_string() || prefabIt->get_ref<const std::string&>().empty()) {
        _context.Report(where, prefabPath, "expected a prefab name, got " + Content::Describe(*prefabIt));
        return -1;
    }
    const std::string prefab = prefabIt->get<std::string>();
    // The name becomes part of a file path, so it has to be a single file name.
    if (!IsPlainName(prefab)) {
        _context.Report(where, prefabPath, "a prefab is named by its file name in prefabs/, without '/', '\\' or '..', got " +
                                               Content::Describe(*prefabIt));
        return -1;
    }
    // Only the enclosing prefabs count: the same prefab may appear many times side by side, but A
    // holding B holding A would never end. That case is reported as "A -> B -> A".
    if (std::find(_prefabChain.begin(), _prefabChain.end(), prefab) != _prefabChain.end()) {
        std::string chain;
        for (const std::string& outer : _prefabChain) chain += outer + " -> ";
        _context.Report(where, prefabPath, "prefab '" + prefab + "' contains an instance of itself (" + chain + prefab + ")");
        return -1;
    }
    // Sixteen prefabs may be open at once and the seventeenth is refused. Setting the flag also
    // stops the enclosing lists from adding more.
    if (_prefabChain.size() >= MAX_PREFAB_NESTING) {
        _overLimit = true;
        _context.Report(where, prefabPath, "prefabs nest deeper than " + std::to_string(MAX_PREFAB_NESTING) + " levels (" +
                                               ChainText(prefab) + ")");
        return -1;
    }
    // Checked before the prefab is fetched, since its root object would already be one too many.
    if (OverBudget(where)) return -1;
    std::string why;
    // Plans keep pointers into this document until SetFields has run, so the store must not drop
    // it during a build.
    const Json* doc = _context.Store().Prefab(prefab, why);
    if (!doc) {
        _context.Report(where, prefabPath, why);
        return -1;
    }

    // Ids inside the instance live under "<instance id>/"; an instance without an id still needs
    // a scope of its own, which nothing in the files can name.
    const std::string localScope = id.empty() ? "~" + std::to_string(++_unnamedInstances) : id;
    // Scopes nest: instance "enemy1" inside scope "area/" gives its objects the scope
    // "area/enemy1/".
    Location& inner = _locations.emplace_back();
    inner.file = _context.Store().PathOf("prefabs", prefab);
    inner.scope = file.scope + localScope + "/";
    if (runTimeNote) inner.note = *runTimeNote;
    else if (id.empty()) inner.note = " (in an instance at index " + std::to_string(index) + " of " + file.file + ")";
    else inner.note = " (in instance '" + file.scope + id + "' of " + file.file + ")";
    // The name is on the chain only while its own list is being planned. It is taken off before
    // the result is tested, so a failed prefab does not stay on it.
    _prefabChain.push_back(prefab);
    const int root = AddList(*doc, inner, true);
    _prefabChain.pop_back();
    if (root < 0) return -1;

    ObjectPlan& plan = *_plans[size_t(root)];
    // Gives the root a second id in the outer scope. If the prefab calls its root "body", both
    // "enemy1" and "enemy1/body" lead to the same plan.
    if (!id.empty()) RegisterId(file.scope + id, id, root, where);
    if (auto it = entry.find("name"); it != entry.end()) {
        FieldValue value(_context, &*it, where, "name");
        value.Read(plan.name);
    }
    // Passes the outer location, so a "parent" written on the instance is looked up among the
    // instance's neighbours and not inside the prefab.
    ReadCommon(entry, plan, where);

    auto overrides = entry.find("overrides");
    if (overrides == entry.end()) return root;
    if (!overrides->is_object()) {
        _context.Report(where, "overrides", "expected {\"<id in the prefab>\": {\"<Type>\": {fields}}}, got " + Content::Describe(*overrides));
        return root;
    }
    // On refusal the root is still returned, so the caller can link it and look for further
    // problems.
    if (!_context.Spend(where, overrides->size())) return root;
    for (auto target = overrides->begin(); target != overrides->end(); ++target) {
        const std::string path = "overrides." + target.key();
        // Looked up below this instance's scope. A key with a slash reaches into a nested
        // instance: "turret/gun" in "enemy1" finds "enemy1/turret/gun".
        auto found = _context.Ids().find(inner.scope + target.key());
        if (found == _context.Ids().end()) {
            _context.Report(where, path, "no object with id '" + target.key() + "' in prefab '" + prefab + "'");
            continue;
        }
        ObjectPlan& targetPlan = *_plans[size_t(found->second)];
        if (!target->is_object()) {
            _context.Report(where, path, "expected {\"<Type>\": {fields}}, got " + Content::Describe(*target));
            continue;
        }
        // One location for each target, kept in the deque because the field layers added below
        // point to it.
        Location& overrideWhere = _locations.emplace_back(file);
        overrideWhere.subject = "object '" + (id.empty() ? localScope : id) + "/" + target.key() + "' (" + targetPlan.name + ")";
        for (auto component = target->begin(); component != target->end(); ++component) {
            const TypeInfo* type = TypeRegistry::Instance().Find(component.key(), &why);
            // Matches by type, so with two components of one type the first gets the override. The
            // fields are queued behind those already there, and nested instances are finished
            // before outer ones. With 3 in the prefab, 5 from an inner override and 7 from an
            // outer one, SetFields writes 3, 5, 7 and 7 stays.
            auto planned = std::find_if(targetPlan.components.begin(), targetPlan.components.end(),
                                        [&](const ComponentPlan& c) { return c.type == type; });
            Location componentWhere = overrideWhere;
            componentWhere.component = component.key();
            if (!type) _context.Report(componentWhere, "", why);
            else if (planned == targetPlan.components.end())
                _context.Report(overrideWhere, "", "the prefab's object has no component " + component.key() + " to override");
            else if (!component->is_object())
                _context.Report(componentWhere, "", "expected {\"<field>\": value}, got " + Content::Describe(*component));
            else planned->fields.push_back({&*component, &overrideWhere});
        }
    }
    return root;
}

// Needs the finished list of plans, because a reference may name an object that comes later in the
// file. A reference that cannot be resolved is reported and leaves the parent as it was.
void Builder::ResolveParents() {
    for (size_t i = 0; i < _plans.size(); ++i) {
        ObjectPlan& plan = *_plans[i];
        if (!plan.parentRef.value) continue;
        const Json& ref = *plan.parentRef.value;
        const Location& where = *plan.parentRef.where;
        const std::string* text = ref.is_string() ? &ref.get_ref<const std::string&>() : nullptr;
        // Accepts only a whole object: the bare "#" is too short, and anything with a ':' is
        // refused.
        if (!text || text->size() < 2 || (*text)[0] != '#' || text->find(':') != std::string::npos) {
            _context.Report(where, "parent", "expected an object reference \"#objectId\", got " + Content::Describe(ref));
            continue;
        }
        // The scope is that of the place where the reference was written, so "#body" means a
        // different object in each instance.
        auto found = _context.Ids().find(where.scope + text->substr(1));
        if (found == _context.Ids().end()) {
            _context.Report(where, "parent", "no object with id '" + text->substr(1) + "'");
            continue;
        }
        plan.parent = found->second;
    }
    // A cycle in the parents is reported once and cut where it was found, so the build can go on
    // and report what else is wrong.
    std::vector<char> state(_plans.size(), 0);  // 0 not seen, 1 on the current walk, 2 done
    for (size_t start = 0; start < _plans.size(); ++start) {
        std::vector<int> walk;
        // Follows the parents upward until it meets a root, a plan settled by an earlier walk, or
        // one on this same walk. Only the last is a cycle.
        int at = int(start);
        while (at >= 0 && state[size_t(at)] == 0) {
            state[size_t(at)] = 1;
            walk.push_back(at);
            at = _plans[size_t(at)]->parent;
        }
        if (at >= 0 && state[size_t(at)] == 1) {
            std::string chain;
            // The walk may have entered the cycle from outside, so the chain starts at the
            // repeated plan. For A under B under A it reads "A -> B -> A", and A becomes a root.
            for (auto it = std::find(walk.begin(), walk.end(), at); it != walk.end(); ++it) chain += Plan(*it).name + " -> ";
            chain += Plan(at).name;
            ObjectPlan& cut = *_plans[size_t(at)];
            // A parent given by the prefab rule has no reference and so no location of its own;
            // the object's location stands in.
            _context.Report(cut.parentRef.where ? *cut.parentRef.where : cut.where, "parent", "the parents form a cycle: " + chain);
            cut.parent = -1;
        }
        // Marking the walk as done means no plan is walked twice, so the work stays proportional
        // to the number of plans.
        for (int visited : walk) state[size_t(visited)] = 2;
    }
}

void Builder::Create(Scene& scene, Transform* externalParent, bool rootsInactive) {
    // Starts with null for every plan, so one that is never created can be told apart later.
    _context.Objects().assign(_plans.size(), nullptr);
    std::vector<int> roots;
    for (size_t i = 0; i < _plans.size(); ++i) {
        const int parent = _plans[i]->parent;
        // Filled in plan order, which is what keeps children in file order. ResolveParents must
        // have cut the cycles first: objects in a cycle would hang under no root and never be
        // created.
        if (parent >= 0) _plans[size_t(parent)]->children.push_back(int(i));
        else roots.push_back(int(i));
    }
    // Depth first, children in file order, with a stack of its own: a parent chain as long as the
    // file can hold must not be a chain of calls.
    struct Visit {
        int index;
        // Where to go on in the children list when the walk comes back to this object.
        size_t nextChild;
    };
    std::vector<Visit> stack;
    bool tooDeepReported = false;
    for (int root : roots) {
        CreateObject(scene, root, externalParent, rootsInactive);
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Visit& top = stack.back();
            const ObjectPlan& plan = *_plans[size_t(top.index)];
            // Also the way out for an object without children: 0 equals the size at once.
            if (top.nextChild == plan.children.size()) {
                stack.pop_back();
                continue;
            }
            const int child = plan.children[top.nextChild++];
            // The stack's size is the depth of its top object. At 64 entries a child would be on
            // level 65, so it is passed over together with everything below it.
            if (int(stack.size()) >= MAX_HIERARCHY_DEPTH) {
                if (!tooDeepReported) {
                    tooDeepReported = true;
                    // Makes SetFields do nothing, since fields could refer to objects that were
                    // passed over.
                    _overLimit = true;
                    const ObjectPlan& deep = *_plans[size_t(child)];
                    _context.Report(deep.parentRef.where ? *deep.parentRef.where : deep.where, "parent",
                                    "objects nest deeper than " + std::to_string(MAX_HIERARCHY_DEPTH) +
                                        " levels (under " + Plan(stack.front().index).name + ")");
                }
                continue;
            }
            CreateObject(scene, child, &Object(top.index)->GetTransform(), false);
            // Growing the stack may move its entries, so the reference to the top is not used
            // after this; the next round takes it anew.
            stack.push_back({child, 0});
        }
    }
}

// Creates one object from its plan and records it under the plan's index. Its active state, tag,
// layer and transform are set before the first component is attached, so a component never joins
// an object that lacks them.
GameObject& Builder::CreateObject(Scene& scene, int index, Transform* parent, bool inactive) {
    ObjectPlan& plan = *_plans[size_t(index)];
    GameObject& object = scene.CreateGameObject(plan.name, parent);
    _context.Objects()[size_t(index)] = &object;
    // Before any component exists: deactivating an empty object runs no callbacks.
    object.SetActive(inactive ? false : plan.active);
    object.SetTag(plan.tag);
    object.SetLayer(plan.layer);
    ApplyTransform(plan, object);
    for (ComponentPlan& planned : plan.components) {
        std::unique_ptr<Component> component = planned.type->CreateComponent();
        // Switched off before it is attached, so the object never holds it as an enabled
        // component.
        if (!planned.enabled) component->SetEnabled(false);
        // The object takes ownership; the plan keeps only a plain pointer for SetFields.
        planned.component = &object.AddComponent(std::move(component));
    }
    return object;
}

// Lays the transform layers over each other, key by key and in local space. If the prefab gives
// position (1, 0, 0) and scale (2, 2, 2) and the instance gives position (5, 0, 0), the object
// ends at (5, 0, 0) with the prefab's scale.
void Builder::ApplyTransform(ObjectPlan& plan, GameObject& object) {
    Transform& transform = object.GetTransform();
    for (const Layer& layer : plan.transforms) {
        const Json& value = *layer.value;
        if (auto it = value.find("position"); it != value.end()) {
            FieldValue field(_context, &*it, *layer.where, "transform.position");
            Vector3 position;
            // Written only after a successful read, so a bad value leaves the earlier layer's in
            // place.
            if (field.Read(position)) transform.SetLocalPosition(position);
        }
        if (auto it = value.find("rotation"); it != value.end()) {
            FieldValue field(_context, &*it, *layer.where, "transform.rotation");
            Quaternion rotation;
            if (field.Read(rotation)) transform.SetLocalRotation(rotation);
        }
        if (auto it = value.find("scale"); it != value.end()) {
            FieldValue field(_context, &*it, *layer.where, "transform.scale");
            Vector3 scale;
            if (field.Read(scale)) transform.SetLocalScale(scale);
        }
    }
}

// A pass of its own after Create, so that the context already holds the build's objects while
// values are read, including those later in the file.
void Builder::SetFields() {
    if (_overLimit) return;
    for (auto& plan : _plans) {
        for (ComponentPlan& planned : plan->components) {
            if (!planned.component) continue;
            // The setters work on an untyped address, and the type record supplies the one that
            // its fields expect.
            void* instance = planned.type->InstanceOf(*planned.component);
            for (const Layer& layer : planned.fields) {
                // Copied from the layer, so a problem in an override is reported against the file
                // that wrote the override, not against the prefab.
                Location where = *layer.where;
                where.component = std::string(planned.type->ShortName());
                // A refusal ends the whole pass, not just this layer.
                if (!_context.Spend(where, layer.value->size())) return;
                for (auto it = layer.value->begin(); it != layer.value->end(); ++it) {
                    const FieldInfo* field = planned.type->FindField(it.key());
                    if (!field) {
                        _context.Report(where, "", "unknown field '" + it.key() + "'");
                        continue;
                    }
                    FieldValue value(_context, &it.value(), where, it.key());
                    // Layers run from the prefab outward, so a field set twice ends with the
                    // outermost value.
                    field->set(instance, value);
                }
            }
        }
    }
}

}  // namespace

// The store is shared by the scene builds, run-time instances and asset loads of this source,
// while a Builder lives for a single build.
struct ContentSceneSource::Impl {
    explicit Impl(const ContentFolders& folders) : store(folders) {}
    ContentStore store;
    int instances = 0;
    BuildLimits limits;
};

// Accepts one path component: "Level01" and "a..b" pass, while "", ".." and "a/b" do not. The
// length 3 is spelled out because the set holds a null character, where a plain literal would end.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

ContentSceneSource::ContentSceneSource(const ContentFolders& folders) : _impl(std::make_unique<Impl>(folders)) {}

ContentSceneSource::~ContentSceneSource() = default;

// Takes effect with the next build, since a Builder takes its limits when it is constructed.
// LoadAsset makes its context without them.
void ContentSceneSource::SetBuildLimits(const BuildLimits& limits) { _impl->limits = limits; }

const ContentFolders& ContentSceneSource::Folders() const { return _impl->store.Folders(); }

// Checks every entry before giving up, so all bad names are logged in one run. An empty list is an
// error, because the first scene listed is the one to boot.
bool ContentSceneSource::ReadBuildList(std::vector<std::string>& names) const {
    const std::string path = _impl->store.PathOf("", "build");
    Json doc;
    std::string why;
    if (!Content::ReadJsonFile(path, doc, why)) {
        Log::Error(path + ": " + why);
        return false;
    }
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array() || scenes->empty()) {
        Log::Error(path + ": expected {\"scenes\": [\"Boot\", ...]} with the boot scene first");
        return false;
    }
    std::vector<std::string> list;
    bool ok = true;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& name = (*scenes)[i];
        if (!name.is_string() || !IsPlainName(name.get_ref<const std::string&>())) {
            Log::Error(path + ": scenes[" + std::to_string(i) + "]: expected a scene name (its file name in scenes/, without '/', '\\' or '..'), got " +
                       Content::Describe(name));
            ok = false;
        } else if (std::find(list.begin(), list.end(), name.get<std::string>()) != list.end()) {
            // Compared only with names accepted so far, so a bad name that appears twice is logged
            // for being bad both times.
            Log::Error(path + ": scenes[" + std::to_string(i) + "]: scene '" + name.get<std::string>() + "' is listed twice");
            ok = false;
        } else {
            list.push_back(name.get<std::string>());
        }
    }
    // The caller's list is replaced only as a whole; after any error it is left untouched.
    if (ok) names = std::move(list);
    return ok;
}

// The list is read first, so a failure leaves the scene manager as it was. The manager is handed a
// pointer to this source, which therefore has to stay alive while the manager uses it.
bool ContentSceneSource::Attach(SceneManager& scenes) {
    std::vector<std::string> names;
    if (!ReadBuildList(names)) return false;
    scenes.SetBuildList(std::move(names));
    scenes.SetSource(this);
    return true;
}

bool ContentSceneSource::BuildScene(const std::string& name, Scene& scene) {
    if (!IsPlainName(name)) {
        Log::Error(_impl->store.Folders().First() + ": no scene '" + name + "': a scene is named by its file name in scenes/, without '/', '\\' or '..'");
        return false;
    }
    return BuildSceneFile(_impl->store.PathOf("scenes", name), name, scene);
}

// False can leave a partly built scene behind, and discarding it is up to the caller.
bool ContentSceneSource::BuildSceneFile(const std::string& path, const std::string& name, Scene& scene) {
    Location file;
    file.file = path;
    Json doc;
    std::string why;
    if (!Content::ReadJsonFile(file.file, doc, why)) {
        Log::Error(file.file + ": " + why);
        return false;
    }
    // The document is declared ahead of the builder and so outlives it, which matters because the
    // plans point into it.
    Builder builder(_impl->store, name, _impl->limits);
    // The result is ignored on purpose: an empty scene is valid and gives -1 as well, so only the
    // error count at the end can tell failure.
    builder.AddList(doc, file, false);
    builder.ResolveParents();
    // On with the build even after errors, so every independent problem of the file is reported;
    // the scene manager throws the scene away.
    builder.Create(scene, nullptr, false);
    builder.SetFields();
    return builder.Errors() == 0;
}

GameObject* ContentSceneSource::Instantiate(const std::string& name, Transform* parent) {
    // Without a position and rotation, the root keeps the transform written in the prefab.
    return InstantiateAt(name, parent, nullptr, nullptr);
}

GameObject* ContentSceneSource::Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                            Transform* parent) {
    return InstantiateAt(name, parent, &position, &rotation);
}

// Builds one prefab through the same steps as a scene file. A null result means nothing was kept:
// the problems were found either before any object existed or while the new ones were still
// inactive.
GameObject* ContentSceneSource::InstantiateAt(const std::string& name, Transform* parent, const Vector3* position,
                                              const Quaternion* rotation) {
    assert((parent || Runtime::Current()) && "Instantiate: no engine running: create an Engine::Runtime first");
    // A new object joins its parent's scene; only without a parent does it go to the active one.
    Scene& scene = parent ? parent->GetGameObject().GetScene() : Runtime::Get().Scenes().ActiveScene();
    Builder builder(_impl->store, "run-time instance", _impl->limits);
    // Stands in for an entry in a scene file, so that AddInstance needs no second code path.
    Json entry = Json::object();
    entry["prefab"] = name;
    Location file;
    // Messages begin with a file name; here the call itself takes that place.
    file.file = "Instantiate('" + name + "')";
    const std::string note = " (instantiated at run time)";
    const int root = builder.AddInstance(entry, file, 0, &note);
    builder.ResolveParents();
    // Problems found before anything exists leave nothing behind.
    if (root < 0 || builder.Errors() > 0) return nullptr;

    // The root stays inactive until every field is set: no OnCreate sees a half-set instance.
    builder.Create(scene, parent, true);
    GameObject* object = builder.Object(root);
    // Set after the root is under its parent, because these are world values, and ahead of
    // SetFields. They replace what the prefab gave.
    if (position) object->GetTransform().SetPosition(*position);
    if (rotation) object->GetTransform().SetRotation(*rotation);
    builder.SetFields();
    if (builder.Errors() > 0) {
        // Inactive since it was created, so it goes without a lifecycle call.
        scene.GetRuntime().Destroy(*object);
        return nullptr;
    }
    // Activation comes last and follows the prefab: a root written as inactive is returned
    // inactive, and the caller has to switch it on.
    if (builder.Plan(root).active) object->SetActive(true);
    return object;
}

// Gives null after logging the reason when the store cannot supply the asset.
std::shared_ptr<Asset> ContentSceneSource::LoadAsset(const std::string& name) {
    LoadContext context(_impl->store);
    std::string why;
    std::shared_ptr<Asset> asset = _impl->store.LoadAsset(name, context, why);
    if (!asset) Log::Error(why);
    return asset;
}

}  // namespace Engine

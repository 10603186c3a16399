/*
 * Keeps one TypeInfo per registered type and finds it by std::type_index, by full name or by a
 * trailing part of the name. Add creates an entry, enters it in the lookup maps and then runs the
 * describe callback, which fills the field and method lists through AddField and AddMethod. _types
 * owns the entries through unique_ptr, so the raw pointers in the maps stay valid as it grows. The
 * Detail functions word the errors that ReadRef reports on a FieldValue.
 */
#include "engine/content/TypeRegistry.h"

#include <cassert>

namespace Engine {

namespace {
// The segment after the last "::" outside template arguments: "A::B<C::D>" -> "B<C::D>".
std::string_view LastSegment(std::string_view name) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        else if (c == '>' || c == ')') --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // In "A::B<C::D>" the colon at index 1 sets start to 3; the "::" at index 6 is met at
            // depth 1 and passed over.
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

const char* KindName(TypeKind kind) {
    switch (kind) {
        case TypeKind::Component: return "component";
        case TypeKind::Record: return "record";
        case TypeKind::Asset: return "asset";
    }
    return "type";
}
}  // namespace

TypeInfo::TypeInfo(std::type_index type, std::string name, TypeKind kind)
    : _type(type), _name(std::move(name)), _kind(kind) {
    // Views _name, not the moved-from parameter. The view stays good because a TypeInfo cannot be
    // copied and _name is not changed later.
    _shortName = LastSegment(_name);
}

// Linear and case-sensitive. The result points into _fields, so a later AddField can invalidate
// it.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& field : _fields)
        if (field.name == name) return &field;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const MethodInfo& method : _methods)
        if (method.name == name) return &method;
    return nullptr;
}

void TypeInfo::AddField(std::string name, std::function<void(void*, FieldValue&)> set) {
    assert(!FindField(name) && "TypeBuilder::Field: the same field name is listed twice (check Base<> and Describe)");
    _fields.push_back({std::move(name), std::move(set)});
}

void TypeInfo::AddMethod(std::string name, std::function<void(Component&)> invoke) {
    assert(!FindMethod(name) && "TypeBuilder::Method: the same method name is listed twice (check Base<> and Describe)");
    _methods.push_back({std::move(name), std::move(invoke)});
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use: registrations run during static initialisation, in any order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const std::type_info& type, TypeKind kind, void (*describe)(TypeInfo&)) {
    const std::type_index key(type);
    auto found = _byType.find(key);
    // A repeat registration returns the existing entry without describing it again, which would
    // list its fields twice. ReadField relies on this: it calls RegisterRecord for each record
    // value it reads.
    if (found != _byType.end()) {
        assert(found->second->Kind() == kind &&
               "TypeRegistry: a type is registered as two kinds (component, record, asset): register it once");
        return *found->second;
    }
    _types.push_back(std::make_unique<TypeInfo>(key, std::string(TypeNameOf(type)), kind));
    TypeInfo& info = *_types.back();
    _byType.emplace(key, &info);
    _byName.emplace(info.Name(), &info);
    // Described after it is findable: a record that lists itself (a tree node) finds its own entry.
    describe(info);
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name, std::string* whyNot) const {
    // A full-name match wins at once, even when other types end in the same text.
    auto exact = _byName.find(std::string(name));
    if (exact != _byName.end()) return exact->second;
    // A trailing part of the full name, cut at a "::" ("Enemy", "Enemies::Enemy").
    std::vector<const TypeInfo*> matches;
    for (const auto& type : _types) {
        const std::string& full = type->Name();
        // "Enemy" (5) against "Enemies::Enemy" (14): the tail from 9 matches and "::" stands at 7.
        // "MyEnemy" fails for want of the "::". The size test comes first so that the unsigned
        // subtractions cannot wrap.
        if (full.size() > name.size() + 2 && full.compare(full.size() - name.size(), name.size(), name) == 0 &&
            full.compare(full.size() - name.size() - 2, 2, "::") == 0)
            matches.push_back(type.get());
    }
    if (matches.size() == 1) return matches.front();
    if (whyNot) {
        if (matches.empty()) {
            *whyNot = "unknown type '" + std::string(name) + "' (no registered type has that name)";
        } else {
            *whyNot = "type name '" + std::string(name) + "' is ambiguous: it could be ";
            for (size_t i = 0; i < matches.size(); ++i) {
                // Three matches read "A, B or C": i = 1 adds ", " and i = 2, the last, adds " or
                // ".
                if (i > 0) *whyNot += i + 1 == matches.size() ? " or " : ", ";
                *whyNot += matches[i]->Name();
            }
            *whyNot += "; write the full name";
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : found->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto found = _enums.find(type);
    return found == _enums.end() ? nullptr : &found->second;
}

std::string_view TypeKindName(TypeKind kind) { return KindName(kind); }

namespace Detail {

void RefNamesComponentError(FieldValue& value, const ObjectReference& reference) {
    std::string message = "'";
    message += reference.text;
    message += "' names a component; this field takes an object, written '#objectId'";
    value.Error(message);
}

void RefWrongComponentError(FieldValue& value, const ObjectReference& reference, std::string_view wanted) {
    std::string message = "'";
    message += reference.text;
    message += "' is a ";
    message += reference.component->TypeName();
    message += ", which is not a ";
    message += wanted;
    value.Error(message);
}

// ReadRef calls this when reference.component is null, so reference.object must be set. substr(1)
// drops the leading '#' and would throw on empty text.
void RefNoComponentError(FieldValue& value, const ObjectReference& reference, std::string_view wanted) {
    std::string message = "object '";
    message += reference.text.substr(1);
    message += "' (";
    message += reference.object->Name();
    message += ") has no component that is a ";
    message += wanted;
    value.Error(message);
}

}  // namespace Detail

}  // namespace Engine

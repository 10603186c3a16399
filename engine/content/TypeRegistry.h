#pragma once
// engine/content owns the content files (scenes, prefabs, settings assets, the build list) and the
// type registry that turns the type names in them into objects. This header is the registry: type
// name -> factory, field table (name -> setter) and bindable methods. It knows no file format.
//
// A type registers next to its definition. The class lists its fields by member pointer (private
// members are fine: Describe is a member) and the methods scene files may bind:
//
//     class Enemy : public Engine::Component {
//     public:
//         static void Describe(Engine::TypeBuilder<Enemy>& type);
//         ...
//     };
//     void Enemy::Describe(Engine::TypeBuilder<Enemy>& type) {
//         type.Field("_wrappingZones", &Enemy::_wrappingZones)
//             .Field("_animationSwitcher", &Enemy::_animationSwitcher)
//             .Method("PunchCompleted", &Enemy::PunchCompleted);
//     }
//     TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::Enemy);   // in the .cpp
//
// - Components (default-constructible Engine::Component subclasses): TAPEWISE_REGISTER_COMPONENT.
// - Records, plain structs used as nested fields or list elements: TAPEWISE_REGISTER_RECORD.
// - Settings assets (Engine::Asset subclasses, in content/settings/): TAPEWISE_REGISTER_ASSET.
// - Enums: TAPEWISE_REGISTER_ENUM(T, {{"HEAD", T::HEAD}, {"BODY", T::BODY}}); files give the name
//   or the integer.
// - A derived type takes its base's fields and methods with type.Base<BaseType>().
//
// Names: files may use the full C++ name ("Gameplay::Level::UI::GameScreens") or its last segment
// ("GameScreens") when no other registered type ends the same way.
//
// Field kinds: bool, integers, float, double, std::string, Vector2, Vector3, Quaternion (Euler
// degrees), Color, LayerMask, registered enums, records (any class with a static Describe),
// std::vector of any of these, Engine::Ref<T> (GameObject, Transform, a component class or an
// interface), std::shared_ptr<T> of an asset type, Engine::MethodBinding. Any other member type
// fails to compile, naming the type (Engine::Detail::UnsupportedFieldType<T>).
//
// LINKING: the registrations are static objects, and the linker drops the object files of a static
// library that nothing references, registrations included. Every library that registers types
// must be linked whole into its executable: tapewise_link_whole(<executable> <library>) (CMake,
// defined by engine/content/CMakeLists.txt).

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/FieldValue.h"
#include "engine/content/MethodBinding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace Engine {

enum class TypeKind { Component, Record, Asset };
// "component", "record" or "asset".
std::string_view TypeKindName(TypeKind kind);

// One settable field: reads a file value into the field of instance (a pointer to the described type).
struct FieldInfo {
    std::string name;
    std::function<void(void* instance, FieldValue& value)> set;
};

// One bindable method: calls it on a component of the described type (nothing on any other).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

// A registered enum's names and values.
struct EnumInfo {
    std::string name;  // the full C++ name
    std::vector<std::pair<std::string, int64_t>> values;
};

template <class T>
class TypeBuilder;

// What the registry knows of one type.
class TypeInfo {
public:
    TypeInfo(std::type_index type, std::string name, TypeKind kind);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // The full C++ name, e.g. "Gameplay::Level::Character::Enemies::Enemy".
    const std::string& Name() const { return _name; }
    // The last segment of the name, e.g. "Enemy".
    std::string_view ShortName() const { return _shortName; }
    TypeKind Kind() const { return _kind; }
    std::type_index Type() const { return _type; }

    const std::vector<FieldInfo>& Fields() const { return _fields; }
    const std::vector<MethodInfo>& Methods() const { return _methods; }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;

    // A new default component (component types; nullptr for any other kind).
    std::unique_ptr<Component> CreateComponent() const { return _createComponent ? _createComponent() : nullptr; }
    // A new default asset (asset types; nullptr for any other kind).
    std::shared_ptr<Asset> CreateAsset() const { return _createAsset ? _createAsset() : nullptr; }
    // The instance pointer the field setters take, or nullptr when the object is not of this type
    // (a derived type counts as this type).
    void* InstanceOf(Component& component) const { return _castComponent ? _castComponent(component) : nullptr; }
    void* InstanceOf(Asset& asset) const { return _castAsset ? _castAsset(asset) : nullptr; }
    bool IsInstance(Component& component) const { return InstanceOf(component) != nullptr; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    void AddField(std::string name, std::function<void(void*, FieldValue&)> set);
    void AddMethod(std::string name, std::function<void(Component&)> invoke);

    std::type_index _type;
    std::string _name;
    std::string_view _shortName;
    TypeKind _kind;
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    std::unique_ptr<Component> (*_createComponent)() = nullptr;
    void* (*_castComponent)(Component&) = nullptr;
    std::shared_ptr<Asset> (*_createAsset)() = nullptr;
    void* (*_castAsset)(Asset&) = nullptr;
};

// A class that lists its fields: static void Describe(Engine::TypeBuilder<T>&).
template <class T>
concept Described = requires(TypeBuilder<T>& builder) { T::Describe(builder); };

// Handed to T::Describe to list T's fields and bindable methods.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(&info) {}

    // A field the files may set, by the name they use (usually the member's own name).
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member);
    // A size, radius or extent (float, double, Vector2, Vector3): like Field, but a value below 0
    // (in any component) is an error and leaves the field as it was.
    template <class M, class C>
    TypeBuilder& NonNegativeField(std::string name, M C::*member);
    // A method scene files may bind (button clicks, animation events, cut-scene ends).
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)());
    // Every field and method of Base (which must be Described) as if listed here.
    template <class Base>
    TypeBuilder& Base();

private:
    TypeInfo* _info;
};

// The process-wide table of registered types. Registration happens during static initialisation
// (the TAPEWISE_REGISTER_* macros); lookups afterwards. Not thread-safe.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    const TypeInfo& RegisterComponent();
    template <class T>
    const TypeInfo& RegisterRecord();
    template <class T>
    const TypeInfo& RegisterAsset();
    template <class E>
    void RegisterEnum(std::initializer_list<std::pair<const char*, E>> values);

    // A type by full name or unambiguous short name; nullptr with the reason in whyNot (unknown,
    // or ambiguous naming every candidate).
    const TypeInfo* Find(std::string_view name, std::string* whyNot = nullptr) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of a component's dynamic type, or nullptr.
    const TypeInfo* FindFor(const Component& component) const { return Find(std::type_index(typeid(component))); }
    const EnumInfo* FindEnum(std::type_index type) const;
    // Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }

private:
    TypeRegistry() = default;
    // The entry for type, created (and described by describe) the first time.
    TypeInfo& Add(const std::type_info& type, TypeKind kind, void (*describe)(TypeInfo&));

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::string, std::vector<TypeInfo*>> _byShortName;
    std::unordered_map<std::type_index, EnumInfo> _enums;
};

namespace Detail {
template <class T>
inline constexpr bool ALWAYS_FALSE = false;

// Instantiated for a member type the files cannot set: the compiler names T right here.
template <class T>
struct UnsupportedFieldType {
    static_assert(ALWAYS_FALSE<T>,
                  "TypeBuilder::Field: this member type cannot be set from content files (supported: bool, "
                  "integers, float, double, std::string, Vector2, Vector3, Quaternion, Color, LayerMask, "
                  "registered enums, records with a static Describe, std::vector of these, Engine::Ref<T>, "
                  "std::shared_ptr<asset type>, Engine::MethodBinding); T names the type");
};

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Target = U;
};

// The messages of ReadRef, built out of line: one place for the texts, and no string building
// inlined into every field setter.
void RefNamesComponentError(FieldValue& value, const ObjectReference& reference);
void RefWrongComponentError(FieldValue& value, const ObjectReference& reference, std::string_view wanted);
void RefNoComponentError(FieldValue& value, const ObjectReference& reference, std::string_view wanted);

// Ref<T> from what the file named, checked against T by dynamic type.
template <class T>
bool ReadRef(FieldValue& value, Ref<T>& out) {
    if (value.IsNull()) {
        out.Reset();
        return true;
    }
    ObjectReference reference;
    if (!value.ReadReference(reference)) return false;
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
        if (reference.component) {
            RefNamesComponentError(value, reference);
            return false;
        }
        if constexpr (std::is_same_v<T, GameObject>) out = Ref<T>(reference.object);
        else out = Ref<T>(&reference.object->GetTransform());
        return true;
    } else {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> field: T must be a component class or an interface with a virtual destructor");
        T* found = nullptr;
        if (reference.component) {
            found = dynamic_cast<T*>(reference.component);
            if (!found) {
                RefWrongComponentError(value, reference, TypeNameOf<T>());
                return false;
            }
        } else {
            found = reference.object->GetComponent<T>();
            if (!found) {
                RefNoComponentError(value, reference, TypeNameOf<T>());
                return false;
            }
        }
        out = Ref<T>(found);
        return true;
    }
}

template <class T>
bool ReadAssetPointer(FieldValue& value, std::shared_ptr<T>& out) {
    static_assert(std::is_base_of_v<Asset, T>, "std::shared_ptr<T> field: T must be a settings asset (derive from Engine::Asset)");
    if (value.IsNull()) {
        out.reset();
        return true;
    }
    std::shared_ptr<Asset> asset;
    if (!value.ReadAsset(asset)) return false;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) {
        value.Error("asset '" + asset->Name() + "' is a " + std::string(asset->TypeName()) + ", which is not a " +
                    std::string(TypeNameOf<T>()));
        return false;
    }
    out = std::move(typed);
    return true;
}
}  // namespace Detail

// Reads one file value into out (the field setters' one entry point; recursive for lists and records).
template <class T>
bool ReadField(FieldValue& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.Read(out);
    } else if constexpr (std::is_integral_v<T>) {
        int64_t raw = 0;
        static_assert(sizeof(T) < sizeof(int64_t) || std::is_signed_v<T>, "unsigned 64-bit fields are not supported");
        if (!value.ReadInteger(raw, int64_t(std::numeric_limits<T>::min()), int64_t(std::numeric_limits<T>::max()))) return false;
        out = T(raw);
        return true;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> ||
                         std::is_same_v<T, Color> || std::is_same_v<T, LayerMask> || std::is_same_v<T, MethodBinding>) {
        return value.Read(out);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t raw = 0;
        if (!value.ReadEnum(std::type_index(typeid(T)), raw)) return false;
        out = T(raw);
        return true;
    } else if constexpr (Detail::IsRef<T>::value) {
        return Detail::ReadRef(value, out);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        return Detail::ReadAssetPointer(value, out);
    } else if constexpr (Detail::IsVector<T>::value) {
        using Element = typename Detail::IsVector<T>::Element;
        if (!value.ExpectList()) return false;
        T list;
        list.reserve(value.Size());
        bool ok = true;
        for (size_t i = 0; i < value.Size(); ++i) {
            FieldValue element = value.Element(i);
            Element item{};
            if (ReadField(element, item)) list.push_back(std::move(item));
            else ok = false;
        }
        out = std::move(list);
        return ok;
    } else if constexpr (Described<T>) {
        static_assert(!std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>,
                      "a component or asset cannot be a field by value: use Engine::Ref<T> or std::shared_ptr<T>");
        return value.ReadRecord(TypeRegistry::Instance().RegisterRecord<T>(), &out);
    } else {
        (void)sizeof(Detail::UnsupportedFieldType<T>);
        return false;
    }
}

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "TypeBuilder<T>::Field: the member must belong to T or one of its bases");
    static_assert(!std::is_function_v<M>, "TypeBuilder<T>::Field takes a data member; list methods with Method()");
    _info->AddField(std::move(name), [member](void* instance, FieldValue& value) {
        ReadField(value, static_cast<T*>(instance)->*member);
    });
    return *this;
}

namespace Detail {
inline bool IsNonNegative(double value) { return value >= 0; }
inline bool IsNonNegative(const Vector2& v) { return v.x >= 0 && v.y >= 0; }
inline bool IsNonNegative(const Vector3& v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; }
}  // namespace Detail

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::NonNegativeField(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "TypeBuilder<T>::NonNegativeField: the member must belong to T or one of its bases");
    _info->AddField(std::move(name), [member](void* instance, FieldValue& value) {
        M read = static_cast<T*>(instance)->*member;
        if (!ReadField(value, read)) return;
        if (!Detail::IsNonNegative(read)) {
            value.Error("expected a size of 0 or more, got " + value.Describe());
            return;
        }
        static_cast<T*>(instance)->*member = read;
    });
    return *this;
}

template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>, "TypeBuilder<T>::Method: the method must belong to T or one of its bases");
    static_assert(std::is_base_of_v<Component, T>, "TypeBuilder<T>::Method: only components have bindable methods");
    _info->AddMethod(std::move(name), [method](Component& component) {
        if (T* target = dynamic_cast<T*>(&component)) (target->*method)();
    });
    return *this;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "TypeBuilder<T>::Base<B>: B must be a base class of T");
    static_assert(Described<B>, "TypeBuilder<T>::Base<B>: B needs a static void Describe(Engine::TypeBuilder<B>&)");
    TypeInfo base(std::type_index(typeid(B)), std::string(TypeNameOf<B>()), _info->Kind());
    TypeBuilder<B> builder(base);
    B::Describe(builder);
    // The base's setters take a B*: convert from T* first (the base may not sit at offset 0).
    for (FieldInfo& field : base._fields)
        _info->AddField(field.name, [set = std::move(field.set)](void* instance, FieldValue& value) {
            set(static_cast<B*>(static_cast<T*>(instance)), value);
        });
    for (MethodInfo& method : base._methods) _info->AddMethod(method.name, std::move(method.invoke));
    return *this;
}

namespace Detail {
template <class T>
void DescribeInto(TypeInfo& info) {
    if constexpr (Described<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
}
template <class T>
std::unique_ptr<Component> CreateComponent() {
    return std::make_unique<T>();
}
template <class T>
void* CastComponent(Component& component) {
    return dynamic_cast<T*>(&component);
}
template <class T>
std::shared_ptr<Asset> CreateAsset() {
    return std::make_shared<T>();
}
template <class T>
void* CastAsset(Asset& asset) {
    return dynamic_cast<T*>(&asset);
}
}  // namespace Detail

template <class T>
const TypeInfo& TypeRegistry::RegisterComponent() {
    static_assert(std::is_base_of_v<Component, T>, "TAPEWISE_REGISTER_COMPONENT: T must derive from Engine::Component");
    static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                  "TAPEWISE_REGISTER_COMPONENT: the loader creates components with T(); give T a default constructor");
    TypeInfo& info = Add(typeid(T), TypeKind::Component, &Detail::DescribeInto<T>);
    info._createComponent = &Detail::CreateComponent<T>;
    info._castComponent = &Detail::CastComponent<T>;
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::RegisterRecord() {
    static_assert(!std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>,
                  "TAPEWISE_REGISTER_RECORD: components and assets have their own macros");
    static_assert(std::is_default_constructible_v<T>, "TAPEWISE_REGISTER_RECORD: records need a default constructor");
    return Add(typeid(T), TypeKind::Record, &Detail::DescribeInto<T>);
}

template <class T>
const TypeInfo& TypeRegistry::RegisterAsset() {
    static_assert(std::is_base_of_v<Asset, T>, "TAPEWISE_REGISTER_ASSET: T must derive from Engine::Asset");
    static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                  "TAPEWISE_REGISTER_ASSET: the loader creates assets with T(); give T a default constructor");
    TypeInfo& info = Add(typeid(T), TypeKind::Asset, &Detail::DescribeInto<T>);
    info._createAsset = &Detail::CreateAsset<T>;
    info._castAsset = &Detail::CastAsset<T>;
    return info;
}

template <class E>
void TypeRegistry::RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "TAPEWISE_REGISTER_ENUM: T must be an enum");
    EnumInfo info;
    info.name = std::string(TypeNameOf<E>());
    for (const auto& [name, value] : values) info.values.emplace_back(name, int64_t(value));
    _enums[std::type_index(typeid(E))] = std::move(info);
}

}  // namespace Engine

#define TAPEWISE_REGISTRY_CONCAT_INNER(a, b) a##b
#define TAPEWISE_REGISTRY_CONCAT(a, b) TAPEWISE_REGISTRY_CONCAT_INNER(a, b)
#define TAPEWISE_REGISTRY_STATIC(expression)                                                             \
    [[maybe_unused]] static const bool TAPEWISE_REGISTRY_CONCAT(tapewiseRegistered_, __COUNTER__) = \
        ((expression), true)

// At namespace scope in the type's .cpp (see the linking note at the top of this header).
#define TAPEWISE_REGISTER_COMPONENT(T) TAPEWISE_REGISTRY_STATIC(::Engine::TypeRegistry::Instance().RegisterComponent<T>())
#define TAPEWISE_REGISTER_RECORD(T) TAPEWISE_REGISTRY_STATIC(::Engine::TypeRegistry::Instance().RegisterRecord<T>())
#define TAPEWISE_REGISTER_ASSET(T) TAPEWISE_REGISTRY_STATIC(::Engine::TypeRegistry::Instance().RegisterAsset<T>())
// TAPEWISE_REGISTER_ENUM(T, {{"HEAD", T::HEAD}, {"BODY", T::BODY}})
#define TAPEWISE_REGISTER_ENUM(T, ...) \
    TAPEWISE_REGISTRY_STATIC(::Engine::TypeRegistry::Instance().RegisterEnum<T>(__VA_ARGS__))

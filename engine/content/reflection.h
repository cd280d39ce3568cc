#pragma once
// Reflection: each component type, record type and enumeration registers its
// name, its authored fields and its callable methods once, at start-up.
// Templates and scenes are read through it, UI events and timeline signals
// call methods through it, and the content checker validates with it.
//
//     ENGINE_REFLECT_COMPONENT(Door) {
//         type.field("speed", &Door::speed);
//         type.field("closeAfter", &Door::closeAfter, ranges::kSeconds);  // see field_range.h
//         type.method("Open", &Door::Open);
//     }
//     ENGINE_REFLECT_RECORD(Hinge) { type.field("angle", &Hinge::angle); }
//     ENGINE_REFLECT_ENUM(DoorKind, {{"wood", DoorKind::wood}, {"iron", DoorKind::iron}});
//
// The macros go in a .cpp file; the library that holds it must be linked as a
// whole archive (see engine/CMakeLists.txt), or the registration is dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/field_range.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Component;
class Engine;
class SceneObject;

// Resolves object ids inside the template or scene file being read.
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    // The built object with this id, or null.
    virtual SceneObject* object(std::string_view id) = 0;
    // While validating (nothing is built): whether the id exists and, when a
    // test is given, whether one of its components passes it.
    virtual bool check(std::string_view id, const std::function<bool(const Component&)>& test) = 0;
};

struct ReadContext {
    JsonPath path;
    Engine* engine = nullptr;
    ReferenceResolver* references = nullptr;  // null outside templates and scenes
    bool validating = false;                  // check only: references are not built
    // When set, asset fields load nothing: each resource path they name is
    // handed here instead (listing what a file needs before loading it).
    std::function<void(std::type_index type, const std::string& path)> listAsset;
};

struct WriteContext {
    // The id under which an object is written; empty writes null.
    std::function<std::string(const SceneObject&)> idOf;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* owner, WriteContext& ctx)> write;
    std::function<void(const Json& value, ReadContext& ctx)> check;
};

template <class T>
class Asset;

// An asset argument, loaded where the listener is read (and so made ready
// by the load that reads it): a method taking `const Asset<T>&`.
struct AssetArgument {
    std::shared_ptr<const void> data;         // null: the path loaded nothing
    std::shared_ptr<const std::string> path;  // shared with each call's asset
};

enum class ArgumentKind { None, Int, Float, Bool, String, Object, Asset };
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string, Handle<SceneObject>, AssetArgument>;

struct MethodInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::type_index assetType = typeid(void);  // of an Asset argument
    std::function<void(void* self, const MethodArgument& arg)> invoke;
};

const char* toString(ArgumentKind kind);

// For components the owner pointer passed to fields and methods is the
// Component subobject; for records it is the record itself.
struct RecordType {
    RecordType(std::string n, std::type_index t) : name(std::move(n)), type(t) {}
    virtual ~RecordType() = default;
    std::string name;
    std::type_index type;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::shared_ptr<void>()> createShared;  // records: a default instance
    std::function<void(void*)> afterRead;                 // serialiser callbacks, if the type has them
    std::function<void(void*)> beforeWrite;

    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
    std::string fieldNames() const;
    // Reads an object of field values; unknown names are errors.
    void readFields(void* owner, const Json& values, ReadContext& ctx) const;
    void checkFields(const Json& values, ReadContext& ctx) const;
    Json writeFields(const void* owner, WriteContext& ctx) const;
};

struct ComponentType : RecordType {
    using RecordType::RecordType;
    std::function<std::unique_ptr<Component>()> create;
    // Whether a component is of this type or derived from it.
    std::function<bool(const Component&)> isInstance;
    std::uint8_t hooks = 0;
    // A default instance, never attached: lets checks ask what a type is.
    const Component& prototype() const;
    Component* addTo(SceneObject& object) const;

  private:
    mutable std::unique_ptr<Component> prototype_;
};

struct EnumType {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;
    const std::int64_t* find(std::string_view n) const;
    const std::string* nameOf(std::int64_t v) const;
    std::string names() const;
};

template <class T>
class ComponentTypeBuilder;
template <class T>
class RecordTypeBuilder;

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    const ComponentType* component(std::string_view name);
    const ComponentType* component(std::type_index type);
    const RecordType* record(std::type_index type);
    // A record type by its reflected name, for tools that meet names in data.
    const RecordType* record(std::string_view name);
    const EnumType* enumeration(std::type_index type);
    std::vector<const ComponentType*> components();

    // Called by the registration macros during static initialisation.
    template <class T>
    static bool registerComponent(const char* name, void (*build)(ComponentTypeBuilder<T>&));
    template <class T>
    static bool registerRecord(const char* name, void (*build)(RecordTypeBuilder<T>&));
    template <class E>
    static bool registerEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values);

  private:
    struct Pending {
        std::string name;
        bool isComponent;
        std::function<std::unique_ptr<RecordType>(TypeRegistry&)> build;
    };
    void addPending(std::type_index type, Pending p);
    RecordType* built(std::type_index type);
    void buildAll();

    std::map<std::type_index, Pending> pending_;
    std::map<std::type_index, std::unique_ptr<RecordType>> built_;
    std::map<std::string, std::type_index, std::less<>> componentNames_;
    std::map<std::type_index, EnumType> enums_;
    bool building_ = false;
    template <class T>
    friend class ComponentTypeBuilder;
};

}  // namespace engine

#include "engine/content/field_traits.h"

namespace engine {

namespace detail {
template <class T>
concept HasAfterDeserialize = requires(T t) {
    t.onAfterDeserialize();
};
template <class T>
concept HasBeforeSerialize = requires(T t) {
    t.onBeforeSerialize();
};

template <class Arg>
struct ArgumentOf;
template <>
struct ArgumentOf<int> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
};
template <>
struct ArgumentOf<float> {
    static constexpr ArgumentKind kind = ArgumentKind::Float;
};
template <>
struct ArgumentOf<bool> {
    static constexpr ArgumentKind kind = ArgumentKind::Bool;
};
template <>
struct ArgumentOf<std::string> {
    static constexpr ArgumentKind kind = ArgumentKind::String;
};
template <>
struct ArgumentOf<SceneObject*> {
    static constexpr ArgumentKind kind = ArgumentKind::Object;
};

template <class T>
struct ArgumentOf<Asset<T>> {
    static constexpr ArgumentKind kind = ArgumentKind::Asset;
};

template <class Arg>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
    using Type = T;
};

template <class Arg>
decltype(auto) argumentValue(const MethodArgument& a) {
    using A = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<A, SceneObject*>) {
        return std::get<Handle<SceneObject>>(a).get();
    } else if constexpr (IsAsset<A>::value) {
        const AssetArgument& asset = std::get<AssetArgument>(a);
        return A(std::static_pointer_cast<const typename IsAsset<A>::Type>(asset.data),
                 asset.path);  // allocates nothing
    } else {
        return std::get<A>(a);
    }
}

template <class Owner, class Self>
Self* ownerAs(void* p) {
    if constexpr (std::is_base_of_v<Component, Self>)
        return static_cast<Self*>(static_cast<Component*>(p));
    else
        return static_cast<Self*>(p);
}

template <class Self, class F, class C>
FieldInfo makeField(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, Self>, "the field belongs to another class");
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* owner, const Json& v, ReadContext& ctx) {
        FieldTraits<F>::read(v, static_cast<C&>(*ownerAs<Self, Self>(owner)).*member, ctx);
    };
    f.write = [member](const void* owner, WriteContext& ctx) {
        return FieldTraits<F>::write(static_cast<const C&>(*ownerAs<Self, Self>(const_cast<void*>(owner))).*member,
                                     ctx);
    };
    f.check = [](const Json& v, ReadContext& ctx) {
        F scratch{};
        FieldTraits<F>::read(v, scratch, ctx);
    };
    return f;
}

// Refuses a number (or a list's number) of `v` outside `range`.
void checkRange(const Json& v, const FieldRange& range, ReadContext& ctx);

// A field whose numbers must lie in `range`, checked before they are read.
inline FieldInfo withRange(FieldInfo f, FieldRange range) {
    f.read = [read = std::move(f.read), range](void* owner, const Json& v, ReadContext& ctx) {
        checkRange(v, range, ctx);
        read(owner, v, ctx);
    };
    f.check = [check = std::move(f.check), range](const Json& v, ReadContext& ctx) {
        checkRange(v, range, ctx);
        check(v, ctx);
    };
    return f;
}

template <class Self, class R, class C, class... A>
MethodInfo makeMethod(std::string name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods called from content take at most one argument");
    static_assert(std::is_base_of_v<C, Self>, "the method belongs to another class");
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
        m.argument = ArgumentKind::None;
        m.invoke = [fn](void* self, const MethodArgument&) { (static_cast<C&>(*ownerAs<Self, Self>(self)).*fn)(); };
    } else {
        using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
        m.argument = ArgumentOf<Arg>::kind;
        if constexpr (IsAsset<Arg>::value) m.assetType = typeid(typename IsAsset<Arg>::Type);
        m.invoke = [fn](void* self, const MethodArgument& a) {
            (static_cast<C&>(*ownerAs<Self, Self>(self)).*fn)(argumentValue<Arg>(a));
        };
    }
    return m;
}
}  // namespace detail

template <class T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& t, TypeRegistry& r) : type_(t), registry_(r) {}
    template <class F, class C>
    ComponentTypeBuilder& field(std::string name, F C::*member) {
        type_.fields.push_back(detail::makeField<T>(std::move(name), member));
        return *this;
    }
    template <class F, class C>
    ComponentTypeBuilder& field(std::string name, F C::*member, FieldRange range) {
        type_.fields.push_back(detail::withRange(detail::makeField<T>(std::move(name), member), range));
        return *this;
    }
    template <class R, class C, class... A>
    ComponentTypeBuilder& method(std::string name, R (C::*fn)(A...)) {
        type_.methods.push_back(detail::makeMethod<T>(std::move(name), fn));
        return *this;
    }
    // Takes over the fields and methods of a reflected component base class.
    template <class B>
    ComponentTypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>);
        RecordType* b = registry_.built(typeid(B));
        if (b) {
            type_.fields.insert(type_.fields.begin(), b->fields.begin(), b->fields.end());
            type_.methods.insert(type_.methods.begin(), b->methods.begin(), b->methods.end());
        }
        return *this;
    }

  private:
    ComponentType& type_;
    TypeRegistry& registry_;
};

template <class T>
class RecordTypeBuilder {
  public:
    explicit RecordTypeBuilder(RecordType& t) : type_(t) {}
    template <class F, class C>
    RecordTypeBuilder& field(std::string name, F C::*member) {
        type_.fields.push_back(detail::makeField<T>(std::move(name), member));
        return *this;
    }
    template <class F, class C>
    RecordTypeBuilder& field(std::string name, F C::*member, FieldRange range) {
        type_.fields.push_back(detail::withRange(detail::makeField<T>(std::move(name), member), range));
        return *this;
    }
    template <class R, class C, class... A>
    RecordTypeBuilder& method(std::string name, R (C::*fn)(A...)) {
        type_.methods.push_back(detail::makeMethod<T>(std::move(name), fn));
        return *this;
    }

  private:
    RecordType& type_;
};

template <class T>
bool TypeRegistry::registerComponent(const char* name, void (*build)(ComponentTypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    instance().addPending(typeid(T), {name, true, [name, build](TypeRegistry& r) {
                                          auto t = std::make_unique<ComponentType>(name, typeid(T));
                                          t->create = [] { return std::unique_ptr<Component>(new T()); };
                                          t->isInstance = [](const Component& c) {
                                              return dynamic_cast<const T*>(&c) != nullptr;
                                          };
                                          t->hooks = Component::hooksOf<T>();
                                          ComponentTypeBuilder<T> b(*t, r);
                                          build(b);
                                          return std::unique_ptr<RecordType>(std::move(t));
                                      }});
    return true;
}

template <class T>
bool TypeRegistry::registerRecord(const char* name, void (*build)(RecordTypeBuilder<T>&)) {
    instance().addPending(typeid(T), {name, false, [name, build](TypeRegistry&) {
                                          auto t = std::make_unique<RecordType>(name, typeid(T));
                                          t->createShared = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
                                          RecordTypeBuilder<T> b(*t);
                                          build(b);
                                          if constexpr (detail::HasAfterDeserialize<T>)
                                              t->afterRead = [](void* p) { static_cast<T*>(p)->onAfterDeserialize(); };
                                          if constexpr (detail::HasBeforeSerialize<T>)
                                              t->beforeWrite = [](void* p) { static_cast<T*>(p)->onBeforeSerialize(); };
                                          return t;
                                      }});
    return true;
}

template <class E>
bool TypeRegistry::registerEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumType e;
    e.name = name;
    for (auto& [n, v] : values) e.values.emplace_back(n, static_cast<std::int64_t>(v));
    instance().enums_[typeid(E)] = std::move(e);
    return true;
}

}  // namespace engine

#define ENGINE_CAT_(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT_(a, b)

#define ENGINE_REFLECT_COMPONENT_AS(T, NAME)                                                       \
    static void ENGINE_CAT(engineReflect_, __LINE__)(::engine::ComponentTypeBuilder<T>&);          \
    [[maybe_unused]] static const bool ENGINE_CAT(engineRegistered_, __LINE__) =                   \
        ::engine::TypeRegistry::registerComponent<T>(NAME, &ENGINE_CAT(engineReflect_, __LINE__)); \
    static void ENGINE_CAT(engineReflect_, __LINE__)([[maybe_unused]] ::engine::ComponentTypeBuilder<T> & type)
#define ENGINE_REFLECT_COMPONENT(T) ENGINE_REFLECT_COMPONENT_AS(T, #T)

#define ENGINE_REFLECT_RECORD_AS(T, NAME)                                                       \
    static void ENGINE_CAT(engineReflect_, __LINE__)(::engine::RecordTypeBuilder<T>&);          \
    [[maybe_unused]] static const bool ENGINE_CAT(engineRegistered_, __LINE__) =                \
        ::engine::TypeRegistry::registerRecord<T>(NAME, &ENGINE_CAT(engineReflect_, __LINE__)); \
    static void ENGINE_CAT(engineReflect_, __LINE__)([[maybe_unused]] ::engine::RecordTypeBuilder<T> & type)
#define ENGINE_REFLECT_RECORD(T) ENGINE_REFLECT_RECORD_AS(T, #T)

#define ENGINE_REFLECT_ENUM_AS(E, NAME, ...)                                     \
    [[maybe_unused]] static const bool ENGINE_CAT(engineRegistered_, __LINE__) = \
        ::engine::TypeRegistry::registerEnum<E>(NAME, __VA_ARGS__)
#define ENGINE_REFLECT_ENUM(E, ...) ENGINE_REFLECT_ENUM_AS(E, #E, __VA_ARGS__)

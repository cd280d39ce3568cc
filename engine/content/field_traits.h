/*
 * Picks at compile time how a C++ type travels to and from JSON: FieldTraits<T>::read checks a
 * value and stores it, and write returns it as JSON. Lists and records recurse, a list into the
 * traits of its items and a record through the registry into the traits of its fields. A value of
 * the wrong shape is reported through the JsonPath in the ReadContext, and the code after such a
 * report counts on it not returning. Validation runs the same read functions on a scratch value,
 * with the context's validating flag set.
 */
#pragma once
// How each kind of authored field is read from and written to JSON. Included
// by reflection.h; add a specialisation here for a new kind of field.
//
//   numbers, booleans, strings      as themselves (integers are range-checked)
//   enumerations                    by name: "left_speechBubble"
//   Vec2, Vec3, Vec4                [x, y] / [x, y, z] / [x, y, z, w]
//   Color                           [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa"
//   Handle<SceneObject>             {"ref": "objectId"} or null
//   Handle<SomeComponent>           {"ref": "objectId"}: that object's first such component
//   std::vector<T>                  a list
//   reflected records               an object of their fields
//   Asset<T>                        a resource path: "Sounds/click"
//   CallbackList                    see callback_list.h

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace engine {

namespace detail {
// A JSON number that a float can hold: past +-3.4e38 there is no float
// value, and converting one would be undefined.
inline bool fitsFloat(const Json& v) {
    // is_number() comes first because get<double>() throws the JSON library's own error on other
    // kinds. 3e38 passes and 1e39 does not.
    return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace detail

class Component;
class SceneObject;
struct ReadContext;
struct WriteContext;
class TypeRegistry;

namespace detail {
// Out of line so that this header does not need the registry's definition.
void readRecord(std::type_index type, const char* cppName, void* target, const Json& v, ReadContext& ctx);
Json writeRecord(std::type_index type, const char* cppName, const void* source, WriteContext& ctx);
std::int64_t readEnum(std::type_index type, const char* cppName, const Json& v, ReadContext& ctx);
Json writeEnum(std::type_index type, std::int64_t value);
SceneObject* readObjectReference(const Json& v, ReadContext& ctx, const std::function<bool(const Component&)>& test,
                                 const char* what);
Json writeObjectReference(const SceneObject* o, WriteContext& ctx);
Component* firstComponent(SceneObject& o, const std::function<bool(const Component&)>& test);
SceneObject* objectOf(const Component* c);
// This header only declares ReadContext, so the specialisations below reach its path through this
// function.
JsonPath& pathOf(ReadContext& ctx);
}  // namespace detail

// The general case: a reflected record, read as an object of its fields.
// Other kinds specialise this template below (and in callback_list.h,
// asset.h).
template <class T, class Enable = void>
struct FieldTraits {
    // Numbers, enumerations and the other kinds with a specialisation are matched before this
    // template; a raw pointer or a component ends up here and stops the build.
    static_assert(std::is_class_v<T> && !std::is_base_of_v<Component, T>,
                  "this type cannot be an authored field: use a Handle for components");
    static void read(const Json& v, T& out, ReadContext& ctx);
    static Json write(const T& v, WriteContext& ctx);
};

template <class T, class E>
void FieldTraits<T, E>::read(const Json& v, T& out, ReadContext& ctx) {
    detail::readRecord(typeid(T), typeid(T).name(), &out, v, ctx);
}
template <class T, class E>
Json FieldTraits<T, E>::write(const T& v, WriteContext& ctx) {
    return detail::writeRecord(typeid(T), typeid(T).name(), &v, ctx);
}

template <>
struct FieldTraits<bool> {
    static void read(const Json& v, bool& out, ReadContext& ctx) {
        if (!v.is_boolean()) detail::pathOf(ctx).expected("true or false", v);
        out = v.get<bool>();
    }
    static Json write(bool v, WriteContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const Json& v, T& out, ReadContext& ctx) {
        // 1.0 is refused, because the JSON library keeps a number written with a decimal point as
        // floating-point.
        if (!v.is_number_integer()) detail::pathOf(ctx).expected("a whole number", v);
        bool fits;
        // The library stores parsed numbers from 0 up as unsigned and negative ones as signed, so
        // each is compared in its own 64-bit type.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            // For std::uint8_t, 300 is compared with 255 before the cast would cut it down to 44.
            fits = u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            out = static_cast<T>(u);
        } else {
            auto s = v.get<std::int64_t>();
            // For an unsigned T the s >= 0 test must come first: -1 cast to std::uint64_t becomes
            // 18446744073709551615, which a 64-bit T would accept.
            fits = std::is_signed_v<T> ? (s >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                          s <= static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                                       : s >= 0 && static_cast<std::uint64_t>(s) <= std::numeric_limits<T>::max();
            out = static_cast<T>(s);
        }
        // `out` already holds the cast value here, so a caller whose target must stay unchanged on
        // failure validates first, as JsonIO::fromJson does.
        if (!fits)
            detail::pathOf(ctx).expected("a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                                             " to " + std::to_string(std::numeric_limits<T>::max()),
                                         v);
    }
    static Json write(T v, WriteContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const Json& v, T& out, ReadContext& ctx) {
        if (!v.is_number()) detail::pathOf(ctx).expected("a number", v);
        if constexpr (std::is_same_v<T, float>)
            if (!detail::fitsFloat(v)) detail::pathOf(ctx).expected("a number from -3.4e38 to 3.4e38", v);
        out = v.get<T>();
    }
    static Json write(T v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static void read(const Json& v, std::string& out, ReadContext& ctx) {
        if (!v.is_string()) detail::pathOf(ctx).expected("a text", v);
        out = v.get<std::string>();
    }
    static Json write(const std::string& v, WriteContext&) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json& v, E& out, ReadContext& ctx) {
        out = static_cast<E>(detail::readEnum(typeid(E), typeid(E).name(), v, ctx));
    }
    static Json write(E v, WriteContext&) { return detail::writeEnum(typeid(E), static_cast<std::int64_t>(v)); }
};

namespace detail {
// N is deduced from the array passed in, so the length demanded matches the target: a float[3]
// refuses [1, 2] and [1, 2, 3, 4]. The vector types pass a local array and copy it out afterwards,
// so a bad third number leaves their target as it was.
template <std::size_t N>
void readFloats(const Json& v, float (&out)[N], ReadContext& ctx, const char* what) {
    if (!v.is_array() || v.size() != N) pathOf(ctx).expected(what, v);
    for (std::size_t i = 0; i < N; ++i) {
        if (!fitsFloat(v[i])) pathOf(ctx).expected(what, v);
        out[i] = v[i].get<float>();
    }
}
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
    static void read(const Json& v, Vec2& out, ReadContext& ctx) {
        float f[2];
        detail::readFloats(v, f, ctx, "a list of 2 numbers [x, y]");
        out = {f[0], f[1]};
    }
    static Json write(Vec2 v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
    static void read(const Json& v, Vec3& out, ReadContext& ctx) {
        float f[3];
        detail::readFloats(v, f, ctx, "a list of 3 numbers [x, y, z]");
        out = {f[0], f[1], f[2]};
    }
    static Json write(Vec3 v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vec4> {
    static void read(const Json& v, Vec4& out, ReadContext& ctx) {
        float f[4];
        detail::readFloats(v, f, ctx, "a list of 4 numbers [x, y, z, w]");
        out = {f[0], f[1], f[2], f[3]};
    }
    static Json write(Vec4 v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldTraits<Color> {
    // Both notations are parsed in reflection.cpp; writing uses the list form with alpha,
    // whichever was read.
    static void read(const Json& v, Color& out, ReadContext& ctx);
    static Json write(Color c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldTraits<Handle<SceneObject>> {
    static void read(const Json& v, Handle<SceneObject>& out, ReadContext& ctx) {
        // The empty test means the object needs no particular component. During validation this
        // yields null even for a good reference.
        out = detail::readObjectReference(v, ctx, {}, "an object");
    }
    static Json write(const Handle<SceneObject>& h, WriteContext& ctx) {
        return detail::writeObjectReference(h.get(), ctx);
    }
};

template <class T>
struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const Json& v, Handle<T>& out, ReadContext& ctx) {
        // dynamic_cast makes a component derived from T count as well.
        auto test = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        SceneObject* o = detail::readObjectReference(v, ctx, test, "an object with the wanted component");
        // `o` is null for a JSON null and during validation. Otherwise readObjectReference has
        // already found a match with the same test, so this picks the first one in the object's
        // order.
        out = o ? dynamic_cast<T*>(detail::firstComponent(*o, test)) : nullptr;
    }
    static Json write(const Handle<T>& h, WriteContext& ctx) {
        // Only the object's id is written; which component is meant follows from the field's type
        // when it is read back.
        return detail::writeObjectReference(detail::objectOf(h.get()), ctx);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) detail::pathOf(ctx).expected("a list", v);
        // The JSON list replaces the old items instead of adding to them, so [] empties a list
        // that had defaults.
        out.clear();
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            JsonPath::Scope scope(detail::pathOf(ctx), i);
            // Each item starts from its default, so fields a record leaves out do not pick up
            // values from the item before.
            T item{};
            FieldTraits<T>::read(v[i], item, ctx);
            out.push_back(std::move(item));
        }
    }
    static Json write(const std::vector<T>& list, WriteContext& ctx) {
        Json out = Json::array();
        for (const T& item : list) out.push_back(FieldTraits<T>::write(item, ctx));
        return out;
    }
};

}  // namespace engine

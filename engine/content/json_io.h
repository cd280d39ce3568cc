#pragma once
// The JSON facility: writes and reads the reflected fields of a record or a
// component. Records may define onBeforeSerialize() and onAfterDeserialize(),
// which run before writing and after reading.

#include <string>
#include <string_view>
#include <typeindex>

#include "engine/content/reflection.h"

namespace engine {

class JsonIO {
  public:
    template <class T>
    static Json toJson(const T& value) {
        WriteContext ctx;
        return type<T>().writeFields(owner(value), ctx);
    }
    template <class T>
    static std::string toText(const T& value, bool pretty = false) {
        return toJson(value).dump(pretty ? 2 : -1);
    }
    // Fields missing from `json` keep their values. False, with the reason in
    // `error`, when the JSON does not fit the type; `out` is then unchanged.
    template <class T>
    static bool fromJson(const Json& json, T& out, std::string* error = nullptr) {
        // Checked in full before anything is written, so a failure changes nothing.
        const RecordType& t = type<T>();
        ReadContext ctx;
        try {
            t.checkFields(json, ctx);
            t.readFields(owner(out), json, ctx);
        } catch (const ContentError& e) {
            if (error) *error = e.what();
            return false;
        }
        return true;
    }
    template <class T>
    static bool fromText(std::string_view text, T& out, std::string* error = nullptr) {
        Json json;
        try {
            json = parseJson(text);
        } catch (const ContentError& e) {
            if (error) *error = e.what();
            return false;
        }
        return fromJson(json, out, error);
    }

  private:
    static const RecordType& lookup(std::type_index type, bool component);
    template <class T>
    static const RecordType& type() {
        return lookup(typeid(T), std::is_base_of_v<Component, T>);
    }
    template <class T>
    static void* owner(const T& v) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<Component*>(const_cast<T*>(&v));
        else
            return const_cast<T*>(&v);
    }
};

}  // namespace engine

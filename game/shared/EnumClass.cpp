/*
 * Looks enumerator names up in the engine's type registry, so the text depends on what is
 * registered there.
 */
#include "game/shared/EnumClass.h"

#include <typeinfo>

#include "engine/content/reflection.h"

namespace {
template <class E>
std::string nameOf(E value) {
    const engine::EnumType* e = engine::TypeRegistry::instance().enumeration(typeid(E));
    // Null if the enumeration is unregistered or the value has no name; the number is returned
    // then, such as 9.
    const std::string* n = e ? e->nameOf(static_cast<std::int64_t>(value)) : nullptr;
    return n ? *n : std::to_string(static_cast<std::int64_t>(value));
}
}  // namespace

std::string EnumClass::name(MiniGametype type) {
    return nameOf(type);
}
std::string EnumClass::name(DialogueType type) {
    return nameOf(type);
}

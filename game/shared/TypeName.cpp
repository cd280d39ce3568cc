/*
 * Makes compiler type names readable; the simple form is trimmed from the full one.
 */
#include "game/shared/TypeName.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

std::string fullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must go back through free. If it
    // fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string simpleTypeName(const std::type_info& type) {
    std::string full = fullTypeName(type);
    // Drop template arguments before looking for the last scope.
    std::size_t angle = full.find('<');
    // Without this cut, Box<Generic::Foo> would end as "Foo>" instead of "Box".
    std::string base = angle == std::string::npos ? full : full.substr(0, angle);
    std::size_t colon = base.rfind("::");
    return colon == std::string::npos ? base : base.substr(colon + 2);
}

#pragma once
// Readable names of C++ types for messages and made objects.

#include <string>
#include <typeinfo>

// "Generic::Foo" for Generic::Foo.
std::string fullTypeName(const std::type_info& type);
// "Foo" for Generic::Foo.
std::string simpleTypeName(const std::type_info& type);

template <class T>
std::string fullTypeName() {
    return fullTypeName(typeid(T));
}
template <class T>
std::string simpleTypeName() {
    return simpleTypeName(typeid(T));
}

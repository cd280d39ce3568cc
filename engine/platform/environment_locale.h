#pragma once
// The locale a POSIX system gives a program for its messages: LC_ALL, then
// LC_MESSAGES, then LANG ("es_ES.UTF-8"); empty when none is set. The locale
// piece of the desktop and headless platforms.

#include <string>

namespace engine {

std::string environmentLocale();

}  // namespace engine

#pragma once
// The language a run shows: --lang for this run only, else the one the
// player chose (at first start, the device's: the platform's locale).

#include <string>

namespace engine {
class Engine;
}
struct Options;

// Empty, or what is wrong with --lang (the content has no such language).
std::string startLanguage(engine::Engine& engine, const Options& options, const std::string& deviceLocale);

#include "engine/platform/environment_locale.h"

#include <cstdlib>

namespace engine {

std::string environmentLocale() {
    // The order the C library takes them in for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

}  // namespace engine

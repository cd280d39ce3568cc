#include <cstdlib>
#include <string>

#include "engine/core/localization.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

std::string systemLocale() {
#ifdef __EMSCRIPTEN__
    const char* lang = emscripten_run_script_string("(navigator.language || '') + ''");
    return lang ? lang : "";
#else
    // The order the C library gives them for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
#endif
}

}  // namespace engine

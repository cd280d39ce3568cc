// The web platform's locale piece: the browser's language (navigator.language, "es-ES").

#include <emscripten.h>

#include "engine/platform/web/web_platform.h"

namespace engine {

std::string WebPlatform::locale() const {
    const char* lang = emscripten_run_script_string("(navigator.language || '') + ''");
    return lang ? lang : "";
}

}  // namespace engine

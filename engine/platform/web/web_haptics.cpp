/*
 * Turns a haptic request into a navigator.vibrate pattern chosen by the number of its kind.
 */
#include "engine/platform/web/web_haptics.h"

#include <emscripten.h>

#include "engine/core/log.h"

// clang-format off
EM_JS(int, pl_haptics_available, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

// Times are milliseconds, on and off in turn: [20, 60, 30] buzzes 20, rests 60, buzzes 30.
EM_JS(void, pl_haptics_vibrate, (int kind), {
    var patterns = [[10], [20, 60, 30], [30, 80, 30], [40, 60, 40, 60, 40], [15], [25], [40]];
    try { navigator.vibrate(patterns[kind]); } catch (e) {}
});
// clang-format on

namespace engine {

WebHaptics::WebHaptics() : available_(pl_haptics_available() != 0) {}

void WebHaptics::play(const HapticRequest& request) {
    const auto kind = static_cast<int>(request.kind);
    // Stops None and numbers outside the range before they index the page's patterns.
    if (kind < 0 || kind >= static_cast<int>(HapticKind::None)) return;
    if (!available_) {
        if (!told_) Log::info("This browser cannot vibrate; haptic feedback is skipped.");
        told_ = true;
        return;
    }
    pl_haptics_vibrate(kind);
}

}  // namespace engine

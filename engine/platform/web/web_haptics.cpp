// Browser haptics: the vibration motor through navigator.vibrate, where the
// browser has it (phones' Chromium and Firefox; not desktop browsers, not
// Safari). Each kind has a short pattern of its own, from a 10 ms tick for a
// selection to three pulses for a failure; those are the device's haptics
// here, so the plain-vibration fall-back flag changes nothing. Browsers
// ignore vibration before the player's first touch.

#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/services/haptics.h"

// clang-format off
EM_JS(int, pl_haptics_available, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

EM_JS(void, pl_haptics_vibrate, (int kind), {
    var patterns = [[10], [20, 60, 30], [30, 80, 30], [40, 60, 40, 60, 40], [15], [25], [40]];
    try { navigator.vibrate(patterns[kind]); } catch (e) {}
});
// clang-format on

namespace engine {
namespace {

class WebHaptics final : public Haptics {
public:
    void play(const HapticRequest& request) override {
        const auto kind = static_cast<int>(request.kind);
        if (kind < 0 || kind >= static_cast<int>(HapticKind::None)) return;
        if (!available_) {
            if (!told_) Log::info("This browser cannot vibrate; haptic feedback is skipped.");
            told_ = true;
            return;
        }
        pl_haptics_vibrate(kind);
    }

private:
    bool available_ = pl_haptics_available() != 0;
    bool told_ = false;
};

}  // namespace

std::unique_ptr<Haptics> makeLocalHaptics() { return std::make_unique<WebHaptics>(); }

}  // namespace engine

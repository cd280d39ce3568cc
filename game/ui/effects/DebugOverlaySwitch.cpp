/*
 * Uses the stored preference as the only record of whether the overlay is on: awake applies it,
 * and Tap reads it back to flip it through SetOn, which writes it and updates the overlay.
 */
#include "game/ui/effects/DebugOverlaySwitch.h"

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(DebugOverlaySwitch) {
    type.field("preferenceKey", &DebugOverlaySwitch::preferenceKey);
    type.field("overlay", &DebugOverlaySwitch::overlay);
    type.field("tapsToToggle", &DebugOverlaySwitch::tapsToToggle);
    type.field("tapWindow", &DebugOverlaySwitch::tapWindow);
    type.method("Tap", &DebugOverlaySwitch::Tap);
}

bool DebugOverlaySwitch::IsOn() const {
    return Prefs::getInt(preferenceKey, 0) == 1;
}

void DebugOverlaySwitch::SetOn(bool on) {
    Prefs::setInt(preferenceKey, on ? 1 : 0);
    // Without an overlay the preference is still written.
    if (overlay) overlay->setActive(on);
}

void DebugOverlaySwitch::awake() {
    if (overlay) overlay->setActive(IsOn());
}

void DebugOverlaySwitch::Tap() {
    double now = engine().time().unscaledTime;
    // The window runs from the first tap, not the latest: with 2 seconds, a tap 2.1 seconds after
    // the first starts a new count.
    if (taps_ == 0 || now - firstTapAt_ > static_cast<double>(tapWindow)) {
        taps_ = 0;
        firstTapAt_ = now;
    }
    if (++taps_ < tapsToToggle) return;
    taps_ = 0;
    SetOn(!IsOn());
    Log::info(std::string("Developer setting ") + preferenceKey + (IsOn() ? " on" : " off"));
}

/*
 * Sends each kind of feedback through one helper that asks the stored switch first. The switch is
 * read at every call and not cached, so a change counts from the next touch on.
 */
#include "game/audio/HapticTouchManager.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(HapticTouchManager) {}

namespace {
void feedback(HapticKind kind) {
    if (!HapticTouchManager::isHpaticEnable()) return;
    Services::current().haptics().play({kind, false});
}
}  // namespace

bool HapticTouchManager::isHpaticEnable() {
    // The default of 1 makes a missing key read as on, while a stored 0 or 2 reads as off.
    return Prefs::getInt("IsHapticOn", 1) == 1;
}
void HapticTouchManager::isHpaticEnable(bool value) {
    Prefs::setInt("IsHapticOn", value ? 1 : 0);
}

void HapticTouchManager::LightHapticTouch() {
    feedback(HapticKind::LightImpact);
}
void HapticTouchManager::HeavyHapticTouch() {
    feedback(HapticKind::HeavyImpact);
}
void HapticTouchManager::MediumHapticTouch() {
    // Checked here as well as in feedback, so that nothing is logged while the switch is off.
    if (!isHpaticEnable()) return;
    Log::error("Medium Haptic");
    feedback(HapticKind::MediumImpact);
}
void HapticTouchManager::SuccessHapticTouch() {
    feedback(HapticKind::Success);
}
void HapticTouchManager::WarningHapticTouch() {
    feedback(HapticKind::Warning);
}
void HapticTouchManager::FailureHapticTouch() {
    feedback(HapticKind::Failure);
}
void HapticTouchManager::SelectionHapticTouch() {
    feedback(HapticKind::Selection);
}

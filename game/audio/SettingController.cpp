#include "audio/SettingController.h"

#include "engine/core/preferences.h"
#include "engine/core/reflection.h"

using namespace engine;

ENGINE_REFLECT_ENUM_AS(SettingController::buttonName, "buttonName",
                       {{"SFX", SettingController::buttonName::SFX},
                        {"MUSIC", SettingController::buttonName::MUSIC},
                        {"HAPTIC", SettingController::buttonName::HAPTIC}});

ENGINE_REFLECT_COMPONENT(SettingController) {
    type.field("defaultStatus", &SettingController::defaultStatus);
    type.field("sfxStatus", &SettingController::sfxStatus);
    type.field("musicStatus", &SettingController::musicStatus);
    type.field("hapticStatus", &SettingController::hapticStatus);
}

void SettingController::SfxStatus(int value) {
    Prefs::setInt(sfx, value);
    sfxStatus = value;
}

void SettingController::MusicStatus(int value) {
    Prefs::setInt(music, value);
    musicStatus = value;
}

void SettingController::HapticStatus(int value) {
    Prefs::setInt(haptic, value);
    hapticStatus = value;
}

void SettingController::start() {
    auto stored = [this](const std::string& key) { return Prefs::hasKey(key) ? Prefs::getInt(key) : defaultStatus; };
    SfxStatus(stored(sfx));
    MusicStatus(stored(music));
    HapticStatus(stored(haptic));
}

#pragma once
// The holder of the three sound switches (0 on, 1 off) and, with the settings
// panel, the switches themselves. The audio manager reads the status fields
// at every play; the properties write the store first.

#include <cstdint>
#include <string>

#include "engine/core/component.h"

class SettingController : public engine::Component {
public:
    enum class buttonName : std::int32_t { SFX = 0, MUSIC = 1, HAPTIC = 2 };

    static inline const std::string sfx = "SFX";
    static inline const std::string music = "Music";
    static inline const std::string haptic = "Haptic";

    int defaultStatus = 0;  // a switch's value while its key is not stored
    int sfxStatus = 0;
    int musicStatus = 0;
    int hapticStatus = 0;

    int SfxStatus() const { return sfxStatus; }
    void SfxStatus(int value);
    int MusicStatus() const { return musicStatus; }
    void MusicStatus(int value);
    int HapticStatus() const { return hapticStatus; }
    void HapticStatus(int value);

    void start() override;
};

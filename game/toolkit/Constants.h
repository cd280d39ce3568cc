#pragma once
// Names shared between the game's panels and its level progression. Panel
// names and preference keys reach data, so they are matched letter for letter.

#include <string>
#include <string_view>

namespace Generic {

class Constants {
  public:
    Constants() = delete;

    static inline const std::string Panel_LevelComplete = "LevelCompletePanel";
    static inline const std::string Panel_notifyPanel = "NotifyPanel";
    static constexpr std::string_view Panel_RateUs = "RateUs";
    // Preference-store key of the zero-based index of the level to load.
    static inline const std::string PlayerPrebs_currentLevel = "PlayerPrebs_currentLevel";
};

}  // namespace Generic

#pragma once
// The player's reading-comfort settings as the settings panel keeps them in
// the preference store, each under a key of its own:
//   "TextSize"        0 standard (a missing key), 1 large, 2 largest
//   "ReducedMotion"   1 on, anything else off (a missing key: off)
//   "TapFinishesLine" 0 off, anything else on (a missing key: on)
// The readers look at the store each time, so that a change made in the
// panel holds from the next read on, in every scene; a stored text size
// outside the three steps reads as the nearest one.

#include <string>

class ReadingComfort {
  public:
    static inline const std::string textSizeKey = "TextSize";
    static inline const std::string reducedMotionKey = "ReducedMotion";
    static inline const std::string tapFinishesLineKey = "TapFinishesLine";

    static constexpr int kTextSizeSteps = 3;
    static constexpr int kLargestTextSize = kTextSizeSteps - 1;

    static int TextSize();
    // The factor on font sizes at a step (1 at 0, 1.3 at the largest); a
    // step outside the three counts as the nearest.
    static float TextScale(int step);
    // How far a step is towards the largest, 0 to 1.
    static float TextSizeFraction(int step);

    // No camera shake, no pulse, entrances cut down to a short fade.
    static bool ReducedMotion();
    // A tap on a bubble whose line is still being typed shows it whole.
    static bool TapFinishesLine();
};

/*
 * Answers each comfort question from the preference store without a cached copy, and clamps step
 * numbers before they index or divide.
 */
#include "game/shared/ReadingComfort.h"

#include <algorithm>

#include "engine/storage/preferences.h"

using namespace engine;

namespace {
constexpr float kScales[ReadingComfort::kTextSizeSteps] = {1.0f, 1.15f, 1.3f};

int nearestStep(int step) {
    return std::clamp(step, 0, ReadingComfort::kLargestTextSize);
}
}  // namespace

int ReadingComfort::TextSize() {
    return nearestStep(Prefs::getInt(textSizeKey, 0));
}

float ReadingComfort::TextScale(int step) {
    return kScales[nearestStep(step)];
}

float ReadingComfort::TextSizeFraction(int step) {
    // Steps 0, 1 and 2 give 0, 0.5 and 1; integer division would turn the middle one into 0.
    return static_cast<float>(nearestStep(step)) / static_cast<float>(kLargestTextSize);
}

bool ReadingComfort::ReducedMotion() {
    return Prefs::getInt(reducedMotionKey, 0) == 1;
}

bool ReadingComfort::TapFinishesLine() {
    return Prefs::getInt(tapFinishesLineKey, 1) != 0;
}

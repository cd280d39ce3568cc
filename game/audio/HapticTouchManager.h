#pragma once
// A static front end over the haptics: one operation per feedback kind, each
// behind its own persistent switch "IsHapticOn" (1 on, anything else off; a
// missing key reads as on). Independent of the settings panel's switch.

#include "engine/core/component.h"

class HapticTouchManager : public engine::Component {
  public:
    static bool isHpaticEnable();
    static void isHpaticEnable(bool value);

    static void LightHapticTouch();
    static void HeavyHapticTouch();
    static void MediumHapticTouch();
    static void SuccessHapticTouch();
    static void WarningHapticTouch();
    static void FailureHapticTouch();
    static void SelectionHapticTouch();
};

#pragma once
// A developer setting that shows or hides a diagnostic overlay (the FPS
// readout): kept in the preference store under `preferenceKey` (1 shown,
// anything else hidden, missing: hidden) and applied when the switch
// wakes. Tapping `tapsToToggle` times within `tapWindow` seconds (through
// Tap(), for example from a hidden button) flips it.

#include <string>

#include "engine/core/component.h"

class DebugOverlaySwitch : public engine::Component {
  public:
    std::string preferenceKey = "Debug_ShowFPS";
    engine::Handle<engine::SceneObject> overlay;
    int tapsToToggle = 5;
    float tapWindow = 2;  // seconds of real time

    bool IsOn() const;
    void SetOn(bool on);
    void Tap();

    void awake() override;

  private:
    int taps_ = 0;
    double firstTapAt_ = 0;
};

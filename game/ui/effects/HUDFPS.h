#pragma once
// The frame-rate readout: the mean of the per-frame rates over each
// interval (half a second unless authored), shown as "60.00 FPS". The first
// reading is made on the first frame, from that frame alone.

#include <string>

#include "engine/math/math.h"
#include "engine/ui/text.h"
#include "game/shared/GenericSingletonClass.h"

class HUDFPS : public Generic::GenericSingletonClass<HUDFPS> {
  public:
    float updateInterval = 0.5f;          // seconds of scaled time between readings
    float accum = 0;                      // sum of per-frame rates since the last reading
    int frames = 0;                       // frames since the last reading
    float timeleft = 0;                   // until the next reading
    std::string text;                     // the last reading
    engine::Color textColor{1, 1, 1, 1};  // authored; nothing depends on it
    engine::Handle<engine::Text> textViw;
    float fps = 0;  // the last reading

    float ReturnCurrentFPS() const { return fps; }

    void update() override;
};

/*
 * Averages frame rates over an interval and writes the result to a label. Each update feeds a sum,
 * a count and a countdown; the frame that ends the countdown turns them into a reading and resets
 * them.
 */
#include "game/ui/effects/HUDFPS.h"

#include <cstdio>

#include "engine/content/reflection.h"
#include "engine/core/engine.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(HUDFPS) {
    type.field("updateInterval", &HUDFPS::updateInterval);
    type.field("textColor", &HUDFPS::textColor);
    type.field("textViw", &HUDFPS::textViw);
}

void HUDFPS::update() {
    const TimeState& t = engine().time();
    float dt = static_cast<float>(t.deltaTime);
    float rate;
    if (dt > 0) {
        // Cancels the time scale out: at scale 0.5, a frame of 0.008 scaled seconds gives 0.5 /
        // 0.008 = 62.5.
        rate = static_cast<float>(t.timeScale) / dt;
    } else {
        // Paused (time scale 0): scaled time stands still, so measure in real time.
        dt = static_cast<float>(t.unscaledDeltaTime);
        rate = dt > 0 ? 1 / dt : 0;
    }
    timeleft -= dt;
    accum += rate;
    ++frames;
    if (timeleft <= 0) {
        fps = accum / static_cast<float>(frames);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f FPS", static_cast<double>(fps));
        text = buffer;
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
    if (textViw) textViw->setText(text);
}

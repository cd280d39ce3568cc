#pragma once
// The page's clock: the browser's monotonic time. A frame counts at most a
// third of a second, so a stall does not throw the game forward, and the
// time the page spends hidden is left out (resume()).

#include "engine/core/time.h"

class PageClock final : public engine::Clock {
public:
    PageClock();
    double tick() override;
    double realtimeSinceStart() const override;
    // The next tick leaves out the time since the last one.
    void resume();

private:
    double startMs_;
    double lastMs_;
    double skippedMs_ = 0;
};

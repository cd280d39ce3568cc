/*
 * Derives frame steps and running time from the browser's millisecond count, with lastMs_ as the
 * mark that both tick() and resume() move up to now.
 */
#include "page_clock.h"

#include <emscripten.h>

#include <algorithm>

namespace {
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
}

PageClock::PageClock() : startMs_(emscripten_get_now()), lastMs_(startMs_) {}

double PageClock::tick() {
    const double now = emscripten_get_now();
    const double seconds = (now - lastMs_) / 1000.0;
    lastMs_ = now;
    // Only the returned step is capped: after a stall of 2 s it is a third of a second, while
    // realtimeSinceStart() still counts the full 2 s.
    return std::clamp(seconds, 0.0, kMaxFrameSeconds);
}

double PageClock::realtimeSinceStart() const { return (emscripten_get_now() - startMs_ - skippedMs_) / 1000.0; }

void PageClock::resume() {
    const double now = emscripten_get_now();
    skippedMs_ += now - lastMs_;
    lastMs_ = now;
}

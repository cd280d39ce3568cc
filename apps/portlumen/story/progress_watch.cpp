/*
 * Derives the run's progress from level_start and level_complete events and times the stretch
 * since the last of them. overdue() compares that stretch with the limit whenever it is asked.
 */
#include "apps/portlumen/story/progress_watch.h"

#include <cmath>

ProgressWatch::ProgressWatch(engine::Engine& engine, double limitSeconds)
    : engine_(engine), hub_(engine.system<engine::EventHub>()), limit_(limitSeconds) {
    // Until a level starts, time counts from construction, which puts the boot under the same
    // limit.
    since_ = engine.time().unscaledTime;
    id_ = hub_.addListener([this](const engine::GameEvent& e) {
        auto level = e.fields.value("level", 0);
        if (e.kind == "level_start") {
            // Starts of 3, 4 and 3 with a completion between them set wrapped_ at the last one;
            // restarting 3 before any completion does not.
            if (first_ == 0)
                first_ = level;
            else if (level == first_ && completed_ > 0)
                wrapped_ = true;
            current_ = level;
            since_ = engine_.time().unscaledTime;
        } else if (e.kind == "level_complete") {
            ++completed_;
            // The panel waits for its button: that counts towards the next level.
            since_ = engine_.time().unscaledTime;
        }
    });
}

ProgressWatch::~ProgressWatch() {
    hub_.removeListener(id_);
}

std::optional<std::string> ProgressWatch::overdue() const {
    double spent = engine_.time().unscaledTime - since_;
    // A stretch of exactly the limit is still in time.
    if (spent <= limit_) return std::nullopt;
    std::string limit = std::to_string(static_cast<long>(std::lround(limit_))) + " s";
    if (current_ == 0) return "no level started within " + limit + " of the start";
    return "level " + std::to_string(current_) + " did not reach its end within " + limit + " of game time";
}

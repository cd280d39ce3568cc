/*
 * Keeps the enabled players in a list and ticks each once per frame. Marker actions may add or
 * remove players during step(), so removal then only empties the slot, and the nulls are swept out
 * afterwards.
 */
#include "engine/timeline/timeline_system.h"

#include <algorithm>

#include "engine/timeline/timeline_player.h"

namespace engine {

TimelineSystem::TimelineSystem(Engine& engine) : EngineSystem(FramePhase::Timeline), engine_(engine) {}

void TimelineSystem::add(TimelinePlayer& player) {
    // Adding a player twice has no effect.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void TimelineSystem::remove(TimelinePlayer& player) {
    auto it = std::find(players_.begin(), players_.end(), &player);
    if (it == players_.end()) return;
    // Erasing now would shift later players down and make the loop in step() miss one.
    if (stepping_) {
        *it = nullptr;
        anyRemoved_ = true;
    } else {
        players_.erase(it);
    }
}

std::size_t TimelineSystem::playerCount() const {
    return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }));
}

void TimelineSystem::step() {
    stepping_ = true;
    // Players added by a marker's actions wait for the next frame.
    const std::size_t count = players_.size();
    // Goes by index because an added player may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i)
        if (TimelinePlayer* p = players_[i]) p->tick(engine_.time());
    stepping_ = false;
    if (anyRemoved_) {
        players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
        anyRemoved_ = false;
    }
}

}  // namespace engine

#pragma once
// Steps the timeline players in the timeline phase of every frame, in the
// order in which they were enabled. Players add themselves when enabled on an
// active object and leave when disabled; one enabled during the phase is
// stepped from the next frame on.

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class TimelinePlayer;

class TimelineSystem final : public EngineSystem {
  public:
    explicit TimelineSystem(Engine& engine);

    void add(TimelinePlayer& player);
    void remove(TimelinePlayer& player);
    std::size_t playerCount() const;

    void step() override;

  private:
    Engine& engine_;
    std::vector<TimelinePlayer*> players_;  // null: removed while stepping
    bool stepping_ = false;
    bool anyRemoved_ = false;
};

}  // namespace engine

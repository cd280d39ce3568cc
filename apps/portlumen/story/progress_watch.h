#pragma once
// Follows the levels through their game events: which level is playing, when
// the story has come round to the level it started at, and whether a level
// has run past a time limit without reaching its end.

#include <optional>
#include <string>

#include "engine/events/events.h"

class ProgressWatch {
  public:
    // `limitSeconds`: unscaled game time a level may take from its start to
    // its end (and the boot to the first level).
    ProgressWatch(engine::Engine& engine, double limitSeconds);
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    // A level started again that was the first of the run, after at least
    // one level was completed.
    bool wrapped() const { return wrapped_; }
    int levelsCompleted() const { return completed_; }
    int currentLevel() const { return current_; }  // 0 before the first
    // Set once a level (or the boot) has run past the limit: what is stuck.
    std::optional<std::string> overdue() const;

  private:
    engine::Engine& engine_;
    engine::EventHub& hub_;
    engine::EventHub::ListenerId id_;
    double limit_;
    double since_ = 0;  // unscaled time the current stretch began
    int first_ = 0, current_ = 0, completed_ = 0;
    bool wrapped_ = false;
};

#pragma once
// The story on the terminal as it happens: one readable line per moment
// (a level's start with its title, each bubble, the options shown and the one
// picked, mini-games started and won, a level's end), with the game time.
//
//    0:00  Level 1: The Stray
//    0:09    Mira thinks: "What do I do with this cat?"
//    0:09    Options: "Share your bread" | "Shoo it away" | "Ask Ana"
//    0:11    Picked: "Shoo it away"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/events/events.h"

class StoryTeller {
  public:
    // The line for an event, or nothing for events that are not story
    // (sounds, panels, ...).
    static std::optional<std::string> line(const engine::GameEvent& event);

    // Writes the lines to `out` while it lives.
    StoryTeller(engine::Engine& engine, std::FILE* out);
    ~StoryTeller();
    StoryTeller(const StoryTeller&) = delete;
    StoryTeller& operator=(const StoryTeller&) = delete;

  private:
    engine::EventHub& hub_;
    engine::EventHub::ListenerId id_;
};

// "hit the green zone" for "MiniGame_hitTheGreen"; the type itself when unknown.
std::string miniGameTitle(const std::string& type);

#pragma once
// The built-in player (--autoplay, and the explorer's walker). Between frames
// it looks at the screen as a player would: it reads the bubble that is
// open, waits until it is typed out and as long as reading it takes, picks one of the options on the
// choice panel, presses the buttons of the other panels, and plays the
// mini-game that is running. It acts only through simulated touches on the
// input system, never by calling game code, and draws from a random source
// of its own, so that the game's own draws are the same whether it plays or
// a recording of it is replayed.

#include <cstdint>
#include <random>
#include <string>

#include "apps/portlumen/player/minigame_player.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/input/input_simulator.h"

class AutoPlayer {
  public:
    struct Style {
        double glanceSeconds = 0.8;  // before answering any panel
        double readingSecondsPerChar = 0.03;
        // Random taps and drags on each mini-game before playing it properly
        // (the explorer's walks); 0 plays it straight away.
        int mischief = 0;
    };

    AutoPlayer(engine::Engine& engine, std::uint64_t seed);
    AutoPlayer(engine::Engine& engine, std::uint64_t seed, Style style);

    // Looks at the screen and queues the next touches; call before each step.
    void beforeFrame();

  private:
    engine::SceneObject* panelOnScreen() const;
    void answer(engine::SceneObject& panel);
    // One random tap or drag on the game.
    void fool(engine::SceneObject& game);
    void tap(engine::Vec2 at);
    int pick(int count);
    double now() const;

    engine::Engine& engine_;
    engine::InputSimulator& input_;
    std::mt19937_64 random_;
    Style style_;
    engine::Handle<engine::SceneObject> panel_;  // the panel being answered
    double panelSeenAt_ = 0;
    double lastTapAt_ = -1;
    double readUntil_ = 0;  // reading the open bubble until then
    engine::Handle<engine::SceneObject> bubbleRead_;
    std::string bubbleText_;
    engine::Handle<engine::SceneObject> game_;  // the mini-game being played
    int mischiefLeft_ = 0;
    MiniGamePlayer miniGames_;
};

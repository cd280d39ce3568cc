#pragma once
// The built-in player's hands for the mini-games: each frame it looks at the
// running game and plays it through the ordinary input path, as a patient
// player would: drags the scissors onto the next line, tries the keys in
// turn, taps when the pointer stands in the green, taps the cut-scene on,
// traces circles until the pattern is painted.

#include "engine/core/engine.h"
#include "engine/core/handle.h"

class MiniGameHandler;

class MiniGamePlayer {
  public:
    // True while a game is being played.
    bool update(engine::Engine& e);

  private:
    engine::Handle<MiniGameHandler> handler_;
    engine::Handle<engine::SceneObject> game_;
    double startedAt_ = 0;
    double nextMoveAt_ = 0;
    int keyIndex_ = 0;
    bool fingerDown_ = false;
    float angle_ = 0;
};

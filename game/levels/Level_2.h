#pragma once
// Level 2: the opening, one choice point, then the scripted key mini-game and
// the clips that follow it. Its cut-scenes open the timeline bubbles one
// after another; picking "Barter" skips to the bargain (entry 2).

#include "game/levels/LevelRunner.h"

class Level_2 : public LevelRunner {
  public:
    Level_2();
    // The scripted mini-game step: pauses the cut-scene, switches the object
    // lists and runs miniGameType with "Choose the correct key."; an open
    // bubble stays open.
    void LoadMiniGame() { runScriptedMiniGame(); }

  private:
    static Settings settings();
};

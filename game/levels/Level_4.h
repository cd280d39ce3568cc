#pragma once
// Level 4: the opening, a choice point, a second sequence and a second choice
// point whose option's clips end the level.

#include "game/levels/LevelRunner.h"

class Level_4 : public LevelRunner {
  public:
    Level_4();
    // Bindable from the cut-scenes; this level has no scripted mini-game.
    void loadMiniGame() {}

  private:
    static Settings settings();
};

#pragma once
// Level 1: the opening, one choice point, and the picked option's clips end
// the level. Its clips never open bubbles: the only bubble it can show is the
// choice point's prompt.

#include "game/levels/LevelRunner.h"

class Level_1 : public LevelRunner {
  public:
    Level_1();

  private:
    static Settings settings();
};

#pragma once
// Level 3: the opening, a choice point, a second sequence, a second choice
// point and a third sequence. Its cut-scenes open the timeline bubbles and
// slow time down and back.

#include "game/levels/LevelRunner.h"

class Level_3 : public LevelRunner {
  public:
    Level_3();

  private:
    static Settings settings();
};

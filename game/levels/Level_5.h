#pragma once
// Levels 5 and 6 (one script, two templates): the opening, a choice point, a
// second sequence, then the scripted cutting mini-game and the clips that
// follow it. A cut-scene may call playChoices_two, which shows the second
// choice point and leaves finishLevel in the follow-up slot.

#include "game/levels/LevelRunner.h"

class Level_5 : public LevelRunner {
  public:
    Level_5();
    // The scripted mini-game step: pauses the cut-scene, closes the bubble,
    // switches the object lists and runs miniGameType with "Cut on dotted lines".
    void loadMiniGame() { runScriptedMiniGame(); }
    // Bindable from the cut-scenes; these levels have no timeline bubbles.
    void showDialogue() {}

  private:
    static Settings settings();
};

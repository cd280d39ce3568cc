/*
 * Configures LevelRunner for a choice that leads into the scripted mini-game, and registers the
 * inherited fields and methods that content binds by name.
 */
#include "game/levels/Level_2.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(Level_2) {
    type.field("canvas", &Level_2::canvas);
    type.field("diractor", &Level_2::diractor);
    type.field("playablesList", &Level_2::playablesList);
    type.field("choicesData", &Level_2::choicesData);
    type.field("timeLineDialogues", &Level_2::timeLineDialogues);
    type.field("miniGameType", &Level_2::miniGameType);
    type.field("playable_minigame", &Level_2::playable_minigame);
    type.field("enableObjects", &Level_2::enableObjects);
    type.field("disableObjects", &Level_2::disableObjects);
    type.method("showDialogue", &Level_2::showDialogue);
    type.method("closeDialogue", &Level_2::closeDialogue);
    type.method("slowTime", &Level_2::slowTime);
    type.method("normalTime", &Level_2::normalTime);
    type.method("SpeakDialogue", &Level_2::SpeakDialogue);
}

// settings() runs before the base class exists, so it must stay static and read no member of the
// level.
Level_2::Level_2() : LevelRunner(settings()) {}

LevelRunner::Settings Level_2::settings() {
    Settings s;
    // A pair is a step and the step that follows it; scriptedMiniGame starts no pair of its own.
    s.chain = {{Step::playChoices_one, Step::scriptedMiniGame}};
    s.miniGameText = "Choose the correct key.";
    s.closesBubbleFirst = false;
    s.optionHookText = "Barter";
    s.optionHookIndex = 2;
    return s;
}

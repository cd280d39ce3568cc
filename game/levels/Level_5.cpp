/*
 * Configures LevelRunner so that the second sequence runs into the scripted mini-game, and
 * registers the fields and methods that content fills or binds by name. Level_6 inherits these
 * settings.
 */
#include "game/levels/Level_5.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(Level_5) {
    type.field("canvas", &Level_5::canvas);
    type.field("diractor", &Level_5::diractor);
    type.field("playablesList", &Level_5::playablesList);
    type.field("choicesData", &Level_5::choicesData);
    type.field("playablesList_two", &Level_5::playablesList_two);
    type.field("choicesData_two", &Level_5::choicesData_two);
    type.field("miniGameType", &Level_5::miniGameType);
    type.field("playable_minigame", &Level_5::playable_minigame);
    type.field("enableObjects", &Level_5::enableObjects);
    type.field("disableObjects", &Level_5::disableObjects);
    type.method("showDialogue", &Level_5::showDialogue);
    type.method("closeDialogue", &Level_5::closeDialogue);
    type.method("playChoices_two", &Level_5::playChoices_two);
}

Level_5::Level_5() : LevelRunner(settings()) {}

LevelRunner::Settings Level_5::settings() {
    Settings s;
    // No pair leads to playChoices_two: the chain stops at scriptedMiniGame, and the third pair
    // takes effect when a cut-scene calls the method registered above.
    s.chain = {{Step::playChoices_one, Step::playPlayables_two},
               {Step::playPlayables_two, Step::scriptedMiniGame},
               {Step::playChoices_two, Step::finishLevel}};
    s.miniGameText = "Cut on dotted lines";
    s.closesBubbleFirst = true;
    return s;
}

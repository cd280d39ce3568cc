/*
 * Supplies LevelRunner with a chain of three pairs and registers two sets of clips and choices for
 * content to fill.
 */
#include "game/levels/Level_4.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(Level_4) {
    type.field("canvas", &Level_4::canvas);
    type.field("diractor", &Level_4::diractor);
    type.field("playablesList", &Level_4::playablesList);
    type.field("choicesData", &Level_4::choicesData);
    type.field("timeLineDialogues", &Level_4::timeLineDialogues);
    type.field("playablesList_two", &Level_4::playablesList_two);
    type.field("choicesData_two", &Level_4::choicesData_two);
    type.method("showDialogue", &Level_4::showDialogue);
    type.method("closeDialogue", &Level_4::closeDialogue);
    // The body is empty, but the name must stay registered for a cut-scene that binds it.
    type.method("loadMiniGame", &Level_4::loadMiniGame);
}

Level_4::Level_4() : LevelRunner(settings()) {}

LevelRunner::Settings Level_4::settings() {
    Settings s;
    // The last pair goes from playChoices_two to finishLevel, so no third sequence is registered.
    s.chain = {{Step::playChoices_one, Step::playPlayables_two},
               {Step::playPlayables_two, Step::playChoices_two},
               {Step::playChoices_two, Step::finishLevel}};
    return s;
}

/*
 * Drives LevelRunner through two choice points and the sequences around them, described by a list
 * of step pairs, and registers what content binds by name.
 */
#include "game/levels/Level_3.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(Level_3) {
    type.field("canvas", &Level_3::canvas);
    type.field("diractor", &Level_3::diractor);
    type.field("playablesList", &Level_3::playablesList);
    type.field("choicesData", &Level_3::choicesData);
    type.field("timeLineDialogues", &Level_3::timeLineDialogues);
    type.field("playablesList_two", &Level_3::playablesList_two);
    type.field("choicesData_two", &Level_3::choicesData_two);
    type.field("playablesList_three", &Level_3::playablesList_three);
    type.method("showDialogue", &Level_3::showDialogue);
    type.method("closeDialogue", &Level_3::closeDialogue);
    type.method("slowTime", &Level_3::slowTime);
    type.method("normalTime", &Level_3::normalTime);
}

Level_3::Level_3() : LevelRunner(settings()) {}

LevelRunner::Settings Level_3::settings() {
    Settings s;
    // The second step of each pair is the first of the next, so the run ends in finishLevel
    // without a gap; inserting a step means splitting one pair into two.
    s.chain = {{Step::playChoices_one, Step::playPlayables_two},
               {Step::playPlayables_two, Step::playChoices_two},
               {Step::playChoices_two, Step::playPlayables_three},
               {Step::playPlayables_three, Step::finishLevel}};
    return s;
}

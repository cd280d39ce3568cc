/*
 * Gives LevelRunner a one-link chain, so the first choice's clips lead straight to finishLevel,
 * and exposes four inherited fields to content.
 */
#include "game/levels/Level_1.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(Level_1) {
    type.field("canvas", &Level_1::canvas);
    type.field("diractor", &Level_1::diractor);
    type.field("playablesList", &Level_1::playablesList);
    type.field("choicesData", &Level_1::choicesData);
}

Level_1::Level_1() : LevelRunner(settings()) {}

LevelRunner::Settings Level_1::settings() {
    Settings s;
    s.clipBubbles = false;
    s.chain = {{Step::playChoices_one, Step::finishLevel}};
    return s;
}

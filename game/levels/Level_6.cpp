/*
 * Registers Level_6 with Level_5 as its base and adds nothing else.
 */
#include "game/levels/Level_6.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(Level_6) {
    type.base<Level_5>();
}

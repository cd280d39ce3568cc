/*
 * Registers the component for use in scenes, with no fields or methods exposed.
 */
#include "game/services/LoadAdditiveScene.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(LoadAdditiveScene) {}

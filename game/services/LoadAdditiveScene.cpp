#include "game/services/LoadAdditiveScene.h"

#include "engine/core/reflection.h"

ENGINE_REFLECT_COMPONENT(LoadAdditiveScene) {}

#include "game/levels/CustomSignal.h"

#include "engine/core/reflection.h"

ENGINE_REFLECT_COMPONENT(CustomSignal) {}

/*
 * Registers the component with reflection; the body is empty because it has no fields.
 */
#include "game/levels/CustomSignal.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(CustomSignal) {}

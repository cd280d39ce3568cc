#pragma once
// Declared for the shared layer: a component that does nothing.

#include "engine/core/component.h"

class LoadAdditiveScene : public engine::Component {};

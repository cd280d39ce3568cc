#pragma once
// A graphic that takes pointer input, with its quadrilateral on the screen as
// of one moment in a frame: what the UI system and its dispatchers hit-test.

#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace engine {

class Graphic;

struct HitTarget {
    Handle<Graphic> graphic;
    Vec2 corners[4];  // screen pixels, y up, in order around the quad
};

}  // namespace engine

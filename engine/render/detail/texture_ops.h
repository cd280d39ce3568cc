#pragma once
// Internal texture helpers shared by the loaders.

#include "engine/render/texture.h"

namespace engine::detail {

// Gives fully transparent pixels next to visible ones the colour of their
// visible neighbours (alpha stays 0). Backends that filter straight-alpha
// textures bilinearly then blend towards the shape's colour at its edges
// instead of towards black, so anti-aliased edges show no dark fringe.
void bleedEdgeColors(Texture& texture, int passes = 2);

}  // namespace engine::detail

#pragma once
// Projection of world-space quads into the draw list, shared by the world
// renderers.

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace engine::detail {

// A textured quad given by its world corners in order around it (bottom
// left, bottom right, top right, top left) and their texture coordinates.
// Under a perspective camera a foreshortened quad is cut into a grid, so that
// its texture is not bent by per-triangle (affine) mapping; parts behind the
// near plane are left out, and a quad wholly outside the view costs nothing.
void drawWorldQuad(DrawList& list, const ScreenProjection& projection, const Vec3 (&corners)[4], const Vec2 (&uvs)[4],
                   Color color);

}  // namespace engine::detail

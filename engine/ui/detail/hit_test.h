#pragma once
// Internal: the graphics that take pointer input, with their screen
// quadrilaterals, topmost first, as of one moment in a frame.

#include <vector>

#include "engine/math/math.h"
#include "engine/ui/hit_target.h"

namespace engine {
class Canvas;
class Graphic;
class SceneObject;
}  // namespace engine

namespace engine::detail {

// The name the web page's state still uses (apps/web/page_state.cpp).
using HitTarget = engine::HitTarget;

// Topmost first: canvases in reverse drawing order, elements in reverse
// hierarchy order. Into `out`, whose room is kept.
void collectHitTargets(const std::vector<Canvas*>& canvasesInDrawOrder, std::vector<HitTarget>& out);
// The first target containing `p` that still takes input now (and, with
// onlyHidingWorld, hides the world).
Graphic* topmost(const std::vector<HitTarget>& targets, Vec2 p, bool onlyHidingWorld = false);
bool quadContains(const Vec2 (&corners)[4], Vec2 p);
// Brings every active rectangle under `root` up to date, parents first.
void syncRects(SceneObject& root);
// Destruction was requested for the object or one of its parents.
bool doomed(const SceneObject& object);

}  // namespace engine::detail

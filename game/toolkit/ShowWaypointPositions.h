#pragma once
// Draws the path through the active objects below this one, in depth-first
// order: a line from each waypoint to the next and a wire sphere (radius 0.3)
// around every waypoint but the first. It draws only in the engine's debug
// view, never in the game.
//
// The engine's transforms belong to their scene objects, so the lists hold
// handles to the objects; a destroyed waypoint reads as empty.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/gizmos/debug_draw.h"
#include "engine/math/math.h"

namespace Generic {

class ShowWaypointPositions : public engine::Component, public engine::DebugDrawer {
  public:
    engine::Color rayColor{1, 1, 1, 1};
    std::vector<engine::Handle<engine::SceneObject>> path_objs;  // the waypoints, refreshed by each drawing
    std::vector<engine::Handle<engine::SceneObject>> theArray;   // this object and the active ones below it
    bool enable = false;

    void onDebugDraw() override;
};

}  // namespace Generic

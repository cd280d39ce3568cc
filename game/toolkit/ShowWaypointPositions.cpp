/*
 * Registers the component's fields and, on each debug drawing while enabled, rebuilds both lists
 * from the scene and draws the path. Because the lists are refilled each time, edits to them do
 * not last.
 */
#include "game/toolkit/ShowWaypointPositions.h"

#include "engine/content/reflection.h"
#include "engine/core/scene_object.h"

ENGINE_REFLECT_COMPONENT_AS(Generic::ShowWaypointPositions, "ShowWaypointPositions") {
    type.field("rayColor", &Generic::ShowWaypointPositions::rayColor);
    type.field("path_objs", &Generic::ShowWaypointPositions::path_objs);
    type.field("theArray", &Generic::ShowWaypointPositions::theArray);
    type.field("enable", &Generic::ShowWaypointPositions::enable);
}

namespace Generic {

namespace {
constexpr float kWaypointRadius = 0.3f;

void collectActive(engine::SceneObject& o, std::vector<engine::Handle<engine::SceneObject>>& out) {
    // An inactive object ends the descent, so its whole subtree is left out.
    if (!o.activeInHierarchy()) return;
    out.emplace_back(&o);
    for (engine::SceneObject* child : o.children()) collectActive(*child, out);
}
}  // namespace

void ShowWaypointPositions::onDebugDraw() {
    if (!enable) return;
    engine::DebugDraw::setColor(rayColor);
    theArray.clear();
    collectActive(object(), theArray);
    path_objs.clear();
    for (const auto& t : theArray)
        if (t.get() != &object()) path_objs.push_back(t);
    // Starts at 1 so that each step has a predecessor; with fewer than two waypoints nothing is
    // drawn.
    for (std::size_t i = 1; i < path_objs.size(); ++i) {
        engine::Vec3 from = path_objs[i - 1]->transform().position();
        engine::Vec3 to = path_objs[i]->transform().position();
        engine::DebugDraw::drawLine(from, to);
        engine::DebugDraw::drawWireSphere(to, kWaypointRadius);
    }
}

}  // namespace Generic

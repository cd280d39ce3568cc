/*
 * Collects the lines and wire spheres of one frame. step() empties the list, raises drawing_ and
 * calls the drawers one by one; their DebugDraw calls find the system again through
 * drawingSystem() and append to that list, stamped with the current colour. The list then stays
 * readable until the next step refills it or the view is switched off.
 */
#include "engine/gizmos/debug_draw.h"

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// Drawing after the other renderers lets a backend overlay the shapes.
constexpr int kDebugDrawOrder = 1000;

DebugDrawSystem* drawingSystem() {
    Engine* e = Engine::currentOrNull();
    DebugDrawSystem* s = e ? e->findSystem<DebugDrawSystem>() : nullptr;
    return s && s->drawing() ? s : nullptr;
}
}  // namespace

DebugDrawSystem::DebugDrawSystem(Engine& engine) : EngineSystem(FramePhase::Render, kDebugDrawOrder), engine_(engine) {}

void DebugDrawSystem::setEnabled(bool on) {
    enabled_ = on;
    if (!on) shapes_.clear();
}

void DebugDrawSystem::step() {
    if (!enabled_) return;
    shapes_.clear();
    drawing_ = true;
    for (DebugDrawer* drawer : engine_.findObjectsOfType<DebugDrawer>()) {
        // A drawer that is not a Component gives null here: it has no active state to check, so it
        // is drawn regardless.
        auto* component = dynamic_cast<Component*>(drawer);
        if (component && !component->isActiveAndEnabled()) continue;
        color_ = Color{};
        // A debug aid must not take the frame down with it.
        try {
            drawer->onDebugDraw();
        } catch (const std::exception& e) {
            // Shapes added before the throw stay in the list, and the loop goes on to the next
            // drawer.
            std::string where = component ? component->object().displayText() + ": " : "";
            Log::error(where + "debug drawing stopped with an exception: " + e.what());
        }
    }
    drawing_ = false;
}

void DebugDraw::setDebugView(bool on) {
    Engine& e = Engine::current();
    if (on)
        e.system<DebugDrawSystem>().setEnabled(true);
    else if (auto* s = e.findSystem<DebugDrawSystem>())
        s->setEnabled(false);
}

bool DebugDraw::debugView() {
    auto* s = Engine::current().findSystem<DebugDrawSystem>();
    return s && s->enabled();
}

void DebugDraw::setColor(Color color) {
    if (auto* s = drawingSystem()) s->setColor(color);
}

Color DebugDraw::color() {
    auto* s = drawingSystem();
    return s ? s->color() : Color{};
}

void DebugDraw::drawLine(Vec3 from, Vec3 to) {
    if (auto* s = drawingSystem()) s->add({DebugShape::Kind::Line, from, to, 0, s->color()});
}

void DebugDraw::drawWireSphere(Vec3 center, float radius) {
    // A sphere has no end point; its centre is stored twice, so the defaulted == still compares
    // equal spheres as equal.
    if (auto* s = drawingSystem()) s->add({DebugShape::Kind::WireSphere, center, center, radius, s->color()});
}

const std::vector<DebugShape>& DebugDraw::drawn() {
    static const std::vector<DebugShape> none;
    auto* s = Engine::current().findSystem<DebugDrawSystem>();
    return s ? s->shapes() : none;
}

}  // namespace engine

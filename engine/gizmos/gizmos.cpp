/*
 * Gathers gizmo shapes from the drawers once per render step and holds them for whoever reads
 * drawn(). Gizmos is a thin front over GizmoSystem: the switch and queries reach the system
 * directly, while colour and shape calls pass through drawingSystem() and count only while step()
 * is running the drawers.
 */
#include "engine/gizmos/gizmos.h"

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// Drawing after the other renderers lets a backend overlay the shapes.
constexpr int kGizmoOrder = 1000;

// Only looks the system up and checks its `drawing_` flag, so a stray draw call outside the pass
// has no effect.
GizmoSystem* drawingSystem() {
    Engine* e = Engine::currentOrNull();
    GizmoSystem* s = e ? e->findSystem<GizmoSystem>() : nullptr;
    return s && s->drawing() ? s : nullptr;
}
}  // namespace

GizmoSystem::GizmoSystem(Engine& engine) : EngineSystem(FramePhase::Render, kGizmoOrder), engine_(engine) {}

// Switching on adds nothing by itself; shapes appear with the next step(). Switching off discards
// the last ones immediately.
void GizmoSystem::setEnabled(bool on) {
    enabled_ = on;
    if (!on) shapes_.clear();
}

void GizmoSystem::step() {
    if (!enabled_) return;
    // Each pass starts from an empty list, so shapes do not pile up over frames and a drawer must
    // draw again every time.
    shapes_.clear();
    drawing_ = true;
    for (GizmoDrawer* drawer : engine_.findObjectsOfType<GizmoDrawer>()) {
        auto* component = dynamic_cast<Component*>(drawer);
        // Skips inactive or disabled components, while drawers that are no Component are still
        // called.
        if (component && !component->isActiveAndEnabled()) continue;
        color_ = Color{};
        // A debug aid must not take the frame down with it.
        try {
            // A throwing drawer loses only the rest of its own drawing; what it had added remains.
            drawer->onDrawGizmos();
        } catch (const std::exception& e) {
            std::string where = component ? component->object().displayText() + ": " : "";
            Log::error(where + "debug drawing stopped with an exception: " + e.what());
        }
    }
    drawing_ = false;
}

void Gizmos::setDebugView(bool on) {
    Engine& e = Engine::current();
    if (on) e.system<GizmoSystem>().setEnabled(true);
    else if (auto* s = e.findSystem<GizmoSystem>()) s->setEnabled(false);
}

bool Gizmos::debugView() {
    auto* s = Engine::current().findSystem<GizmoSystem>();
    return s && s->enabled();
}

void Gizmos::setColor(Color color) {
    if (auto* s = drawingSystem()) s->setColor(color);
}

// Outside the pass this gives a default Color, not the one last set.
Color Gizmos::color() {
    auto* s = drawingSystem();
    return s ? s->color() : Color{};
}

void Gizmos::drawLine(Vec3 from, Vec3 to) {
    if (auto* s = drawingSystem()) s->add({GizmoShape::Kind::Line, from, to, 0, s->color()});
}

// A sphere has no end point, so the centre fills both position fields.
void Gizmos::drawWireSphere(Vec3 center, float radius) {
    if (auto* s = drawingSystem()) s->add({GizmoShape::Kind::WireSphere, center, center, radius, s->color()});
}

// The reference follows the live list, so its contents change at the next step() or switch-off;
// copy it to compare frames.
const std::vector<GizmoShape>& Gizmos::drawn() {
    static const std::vector<GizmoShape> none;
    auto* s = Engine::current().findSystem<GizmoSystem>();
    return s ? s->shapes() : none;
}

}  // namespace engine

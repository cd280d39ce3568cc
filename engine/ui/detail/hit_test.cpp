#include "engine/ui/detail/hit_test.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::detail {

namespace {
float cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Hierarchy order, parents first; a disabled canvas below the root hides its part.
void collect(SceneObject& o, bool isRoot, std::vector<HitTarget>& out) {
    if (!o.activeInHierarchy()) return;
    if (!isRoot)
        if (auto* c = o.getComponent<Canvas>(); c && !c->isActiveAndEnabled()) return;
    if (auto* rect = o.getComponent<UIRect>()) {
        rect->sync();
        for (Graphic* g : o.getComponents<Graphic>()) {
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            Vec3 w[4];
            rect->worldCorners(w);
            out.push_back({g, {w[0].xy(), w[1].xy(), w[2].xy(), w[3].xy()}});
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), false, out);
}
}  // namespace

void syncRects(SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* rect = o.getComponent<UIRect>()) rect->sync();
    for (std::size_t i = 0; i < o.childCount(); ++i) syncRects(*o.child(i));
}

bool doomed(const SceneObject& object) {
    for (const SceneObject* p = &object; p; p = p->parent())
        if (p->destroyRequested()) return true;
    return false;
}

bool quadContains(const Vec2 (&q)[4], Vec2 p) {
    float area = cross(q[0], q[1], q[2]) + cross(q[0], q[2], q[3]);
    if (area == 0) return false;  // a quad of no size holds nothing
    bool anyNegative = false, anyPositive = false;
    for (int i = 0; i < 4; ++i) {
        float c = cross(q[i], q[(i + 1) % 4], p);
        anyNegative |= c < 0;
        anyPositive |= c > 0;
    }
    return !(anyNegative && anyPositive);  // either winding (mirrored elements)
}

std::vector<HitTarget> collectHitTargets(const std::vector<Canvas*>& canvasesInDrawOrder) {
    std::vector<HitTarget> out;
    for (auto it = canvasesInDrawOrder.rbegin(); it != canvasesInDrawOrder.rend(); ++it) {
        std::vector<HitTarget> one;
        collect((*it)->object(), true, one);
        out.insert(out.end(), std::make_move_iterator(one.rbegin()),
                   std::make_move_iterator(one.rend()));
    }
    return out;
}

Graphic* topmost(const std::vector<HitTarget>& targets, Vec2 p, bool onlyHidingWorld) {
    for (const HitTarget& t : targets) {
        Graphic* g = t.graphic.get();
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget() || doomed(g->object())) continue;
        if (onlyHidingWorld && !g->hidesWorld()) continue;
        if (quadContains(t.corners, p)) return g;
    }
    return nullptr;
}

}  // namespace engine::detail

/*
 * Takes a snapshot of the graphics that accept the pointer and answers point queries against it.
 * Collecting stores each graphic's corners by value, so a query tests positions as they were then,
 * while enabled state, raycastTarget and pending destruction are read again at query time. The
 * list is filled first and can then be queried many times.
 */
#include "engine/ui/detail/hit_test.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/rect_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::detail {

namespace {
// Twice the signed area of triangle a, b, p: positive with p left of the line from a to b, 0 on
// it. For (0,0), (2,0), (0,1) it is 2.
float cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Hierarchy order, parents first; a disabled canvas below the root hides its part.
void collect(SceneObject& root, std::vector<HitTarget>& out) {
    walkRects(root, HiddenCanvases::Skip, [&](SceneObject& o, UIRect& rect, const Rect& r) {
        for (Graphic* g : rect.graphics()) {
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            const Mat4& m = o.transform().localToWorld();
            out.push_back({g,
                           {m.transformPoint({r.x, r.y, 0}).xy(), m.transformPoint({r.x + r.width, r.y, 0}).xy(),
                            m.transformPoint({r.x + r.width, r.y + r.height, 0}).xy(),
                            m.transformPoint({r.x, r.y + r.height, 0}).xy()}});
        }
    });
}
}  // namespace

void syncRects(SceneObject& root) {
    // The visitor is empty because the walk itself calls syncWithin on each rectangle.
    walkRects(root, HiddenCanvases::Visit, [](SceneObject&, UIRect&, const Rect&) {});
}

bool doomed(const SceneObject& object) {
    for (const SceneObject* p = &object; p; p = p->parent())
        if (p->destroyRequested()) return true;
    return false;
}

bool quadContains(const Vec2 (&q)[4], Vec2 p) {
    float area = cross(q[0], q[1], q[2]) + cross(q[0], q[2], q[3]);
    // With all corners at one point each cross product below is 0, so without this check the quad
    // would contain every p.
    if (area == 0) return false;  // a quad of no size holds nothing
    bool anyNegative = false, anyPositive = false;
    for (int i = 0; i < 4; ++i) {
        float c = cross(q[i], q[(i + 1) % 4], p);
        anyNegative |= c < 0;
        anyPositive |= c > 0;
    }
    // A point on an edge gives 0 there, sets neither flag and counts as inside.
    return !(anyNegative && anyPositive);  // either winding (mirrored elements)
}

void collectHitTargets(const std::vector<Canvas*>& canvasesInDrawOrder, std::vector<HitTarget>& out) {
    out.clear();
    for (auto it = canvasesInDrawOrder.rbegin(); it != canvasesInDrawOrder.rend(); ++it) {
        const std::size_t first = out.size();
        collect((*it)->object(), out);
        // Reverses just the stretch this canvas appended; the canvases before it keep their place.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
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

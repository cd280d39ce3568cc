#pragma once
// Internal: the walk that drawing, hit-testing and layout share. It visits
// the active objects under a root, parents first, each rectangle brought up
// to date on the way down from its parent's size, so that no element looks
// its parent up or works a size out twice.

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine::detail {

enum class HiddenCanvases { Skip, Visit };

// visit(SceneObject&, UIRect&, Rect local) for every object with a rectangle;
// `local` is its rectangle in its own space (UIRect::rect()). A disabled
// canvas below the root hides its part unless told to visit it.
template <class Visit>
void walkRects(SceneObject& o, const UIRect* parent, Vec2 parentSize, bool isRoot, HiddenCanvases hidden,
               Visit& visit) {
    if (!o.activeInHierarchy()) return;
    if (!isRoot && hidden == HiddenCanvases::Skip)
        if (auto* c = o.getComponent<Canvas>(); c && !c->isActiveAndEnabled()) return;
    UIRect* rect = o.getComponent<UIRect>();
    Vec2 size{};
    if (rect) {
        rect->syncWithin(parent, parentSize);
        size = rect->sizeWithin(parentSize);
        visit(o, *rect, Rect{-rect->pivot.x * size.x, -rect->pivot.y * size.y, size.x, size.y});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) walkRects(*o.child(i), rect, size, false, hidden, visit);
}

template <class Visit>
void walkRects(SceneObject& root, HiddenCanvases hidden, Visit&& visit) {
    const SceneObject* p = root.parent();
    const UIRect* parent = p ? p->getComponent<UIRect>() : nullptr;
    walkRects(root, parent, parent ? parent->size() : Vec2{}, true, hidden, visit);
}

}  // namespace engine::detail

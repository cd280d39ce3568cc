/*
 * Works out a UI element's rectangle from its anchors, pivot and sizeDelta, and keeps the
 * transform in step with it. Sizes are computed on demand by asking up the parents, whereas the
 * position lives in the transform: each sync measures how far the anchor reference point has moved
 * since the last one and shifts the local position by as much. Reading or setting the anchored
 * position therefore syncs first.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return {lerp(a.x, b.x, t.x), lerp(a.y, b.y, t.y)};
}
}  // namespace

void FieldTraits<AuthoredPosition>::read(const Json& v, AuthoredPosition& out, ReadContext& ctx) {
    // A null leaves the field unset, so awake() does not move the transform.
    if (v.is_null()) {
        out = {};
        return;
    }
    FieldTraits<Vec2>::read(v, out.value, ctx);
    out.set = true;
}

Json FieldTraits<AuthoredPosition>::write(const AuthoredPosition& p, WriteContext& ctx) {
    if (!p.set) return nullptr;
    return FieldTraits<Vec2>::write(p.value, ctx);
}

UIRect& UIRect::of(SceneObject& object) {
    if (auto* r = object.getComponent<UIRect>()) return *r;
    return *object.addComponent<UIRect>();
}

const UIRect* UIRect::parentRect() const {
    const SceneObject* p = object().parent();
    return p ? p->getComponent<UIRect>() : nullptr;
}

Vec2 UIRect::parentSize() const {
    const UIRect* r = parentRect();
    return r ? r->size() : Vec2{};
}

Vec2 UIRect::sizeWithin(Vec2 parentSize) const {
    // With a parent 800 wide, anchors 0 and 1 and sizeDelta -20, the width is 780. With equal
    // anchors the parent's size drops out.
    return mul(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Vec2 UIRect::size() const {
    return sizeWithin(parentSize());
}

void UIRect::setSize(Vec2 s) {
    // The inverse of sizeWithin() for the parent's present size; if the anchors are apart, a later
    // change of the parent still resizes the element.
    sizeDelta = s - mul(parentSize(), anchorMax - anchorMin);
}

Vec2 UIRect::referencePoint(const UIRect* parent, Vec2 ps) const {
    if (!parent) return {};  // under a plain object: a rectangle of no size at its origin
    Vec2 parentMin = -mul(parent->pivot, ps);
    // For a parent 200 wide with pivot 0.5, the left edge is at -100; both anchors at 1 put the
    // reference at x = 100, the right edge.
    return parentMin + mul(ps, lerp2(anchorMin, anchorMax, pivot));
}

void UIRect::sync() {
    const UIRect* parent = parentRect();
    syncWithin(parent, parent ? parent->size() : Vec2{});
}

void UIRect::syncWithin(const UIRect* parentRect, Vec2 parentSize) {
    SceneObject* parent = object().parent();
    Vec2 ref = referencePoint(parentRect, parentSize);
    if (!placed_ || placedParent_.get() != parent) {
        // First placement, or a new parent: the transform is taken as it is.
        placed_ = true;
        placedParent_ = parent;
        placedReference_ = ref;
        return;
    }
    // Only the shift is added below: when the reference goes from 100 to 150, a local x of 90
    // becomes 140, still -10 from it.
    if (ref == placedReference_) return;
    Vec3 p = transform().localPosition();
    p.x += ref.x - placedReference_.x;
    p.y += ref.y - placedReference_.y;
    placedReference_ = ref;
    transform().setLocalPosition(p);
}

const std::vector<Graphic*>& UIRect::graphics() {
    const std::uint32_t revision = object().componentsRevision();
    // The flag covers the first call, when the initial revision of 0 could match by chance.
    if (graphicsKnown_ && graphicsRevision_ == revision) return graphics_;
    graphics_.clear();
    for (const auto& c : object().components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) graphics_.push_back(g);
    graphicsRevision_ = revision;
    graphicsKnown_ = true;
    return graphics_;
}

Vec2 UIRect::anchoredPosition() {
    sync();
    return transform().localPosition().xy() - placedReference_;
}

void UIRect::setAnchoredPosition(Vec2 a) {
    sync();
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({placedReference_.x + a.x, placedReference_.y + a.y, p.z});
}

Rect UIRect::rect() {
    sync();
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void UIRect::worldCorners(Vec3 out[4]) {
    Rect r = rect();
    const Mat4& m = transform().localToWorld();
    out[0] = m.transformPoint({r.x, r.y, 0});
    out[1] = m.transformPoint({r.x + r.width, r.y, 0});
    out[2] = m.transformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.transformPoint({r.x, r.y + r.height, 0});
}

void UIRect::awake() {
    sync();
    if (authoredAnchoredPosition.set) setAnchoredPosition(authoredAnchoredPosition.value);
}

}  // namespace engine

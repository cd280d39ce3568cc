#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"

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

Vec2 UIRect::parentSize() const {
    const SceneObject* p = object().parent();
    const UIRect* r = p ? p->getComponent<UIRect>() : nullptr;
    return r ? r->size() : Vec2{};
}

Vec2 UIRect::size() const {
    return mul(parentSize(), anchorMax - anchorMin) + sizeDelta;
}

void UIRect::setSize(Vec2 s) {
    sizeDelta = s - mul(parentSize(), anchorMax - anchorMin);
}

Vec2 UIRect::referencePoint() const {
    const SceneObject* p = object().parent();
    const UIRect* r = p ? p->getComponent<UIRect>() : nullptr;
    if (!r) return {};  // under a plain object: a rectangle of no size at its origin
    Vec2 ps = r->size();
    Vec2 parentMin = -mul(r->pivot, ps);
    return parentMin + mul(ps, lerp2(anchorMin, anchorMax, pivot));
}

void UIRect::sync() {
    SceneObject* parent = object().parent();
    Vec2 ref = referencePoint();
    if (!placed_ || placedParent_.get() != parent) {
        // First placement, or a new parent: the transform is taken as it is.
        placed_ = true;
        placedParent_ = parent;
        placedReference_ = ref;
        return;
    }
    if (ref == placedReference_) return;
    Vec3 p = transform().localPosition();
    p.x += ref.x - placedReference_.x;
    p.y += ref.y - placedReference_.y;
    placedReference_ = ref;
    transform().setLocalPosition(p);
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

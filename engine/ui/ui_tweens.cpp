/*
 * Supplies the tween system with ways to read and write a rectangle's anchored position as a Vec4
 * whose last two parts stay zero. The three accessors share one reader and differ in their writer,
 * which decides whether x, y or both change. Each tween targets the rectangle's scene object, and
 * the rectangle is looked up again at each read and write.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
// A target without a rectangle reads as zero and ignores writes.
Vec4 readAnchored(SceneObject& o) {
    auto* r = o.getComponent<UIRect>();
    Vec2 p = r ? r->anchoredPosition() : Vec2{};
    return {p.x, p.y, 0, 0};
}
void writeAnchored(SceneObject& o, const Vec4& v) {
    if (auto* r = o.getComponent<UIRect>()) r->setAnchoredPosition({v.x, v.y});
}
void writeAnchoredX(SceneObject& o, const Vec4& v) {
    // Takes y from the rectangle at the moment of writing, so a y tween running alongside keeps
    // its progress.
    if (auto* r = o.getComponent<UIRect>()) r->setAnchoredPosition({v.x, r->anchoredPosition().y});
}
void writeAnchoredY(SceneObject& o, const Vec4& v) {
    if (auto* r = o.getComponent<UIRect>()) r->setAnchoredPosition({r->anchoredPosition().x, v.y});
}

const TweenAccessor kAnchored{readAnchored, writeAnchored};
const TweenAccessor kAnchoredX{readAnchored, writeAnchoredX};
const TweenAccessor kAnchoredY{readAnchored, writeAnchoredY};
}  // namespace

TweenRef UITween::moveAnchored(UIRect& rect, Vec2 to, float duration) {
    return Tween::custom(rect.object(), kAnchored, {to.x, to.y, 0, 0}, duration);
}

TweenRef UITween::moveAnchoredX(UIRect& rect, float to, float duration) {
    // The current y just fills the end value's second slot; writeAnchoredX ignores it.
    Vec2 now = rect.anchoredPosition();
    return Tween::custom(rect.object(), kAnchoredX, {to, now.y, 0, 0}, duration);
}

TweenRef UITween::moveAnchoredY(UIRect& rect, float to, float duration) {
    Vec2 now = rect.anchoredPosition();
    return Tween::custom(rect.object(), kAnchoredY, {now.x, to, 0, 0}, duration);
}

}  // namespace engine

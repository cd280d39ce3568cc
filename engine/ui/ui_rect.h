#pragma once
// A UI element's rectangle, placed inside its parent's rectangle.
//
// The anchors (anchorMin, anchorMax: 0..1 across the parent's rectangle)
// mark a point or an area of the parent. The element's size is the anchor
// area's size plus sizeDelta. The pivot (0..1 across the element) is the
// point that sits at the object's local position, and anchoredPosition is
// that position measured from the anchor point (the point of the anchor area
// at the pivot's fractions). Units are canvas units (reference pixels).
//
// The object's transform stays the one truth for placement: anchoredPosition
// is read from the local position, and setting it moves the transform.
// Changing the anchors, the pivot, sizeDelta or a parent's size keeps
// anchoredPosition: the transform follows at the next read of the rectangle
// or at the next UI pass (before input dispatch and before drawing), so
// corner-anchored elements stay in their corner when the screen changes.
// Moving the object to another parent keeps its transform as it is.
//
// In a template, "position" places the object; a UIRect's authored
// "anchoredPosition" (optional) instead places it relative to its anchors
// once, when it first becomes active under its parent.

#include <cstdint>
#include <vector>

#include "engine/content/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Graphic;

// An anchored position as authored; `set` is false unless the field was given.
struct AuthoredPosition {
    Vec2 value;
    bool set = false;
};

template <>
struct FieldTraits<AuthoredPosition> {
    static void read(const Json& v, AuthoredPosition& out, ReadContext& ctx);
    static Json write(const AuthoredPosition& p, WriteContext& ctx);
};

class UIRect final : public Component {
  public:
    // Authored.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    AuthoredPosition authoredAnchoredPosition;  // "anchoredPosition" in templates

    // The object's UIRect, added if it has none.
    static UIRect& of(SceneObject& object);

    Vec2 anchoredPosition();
    void setAnchoredPosition(Vec2 p);
    // The element's size in canvas units.
    Vec2 size() const;
    // Sets sizeDelta so that the element has this size with its anchors.
    void setSize(Vec2 size);
    // The rectangle in the object's local space (the pivot at the origin).
    Rect rect();
    // The rectangle's corners in world space, counter-clockwise from the
    // lower left. On a canvas, world x and y are screen pixels (y up).
    void worldCorners(Vec3 out[4]);

    // Moves the transform to keep anchoredPosition after a change of the
    // anchors, the pivot or the parent's size. Reads do this themselves.
    void sync();

    // For walks down the hierarchy, which know the parent's rectangle
    // (null when the parent object has none) and its size already: sync()
    // and size() without looking up the parent again.
    void syncWithin(const UIRect* parent, Vec2 parentSize);
    Vec2 sizeWithin(Vec2 parentSize) const;

    // The graphics on this object, in component order.
    const std::vector<Graphic*>& graphics();

    void awake() override;

  private:
    const UIRect* parentRect() const;
    Vec2 parentSize() const;
    Vec2 referencePoint(const UIRect* parent, Vec2 parentSize) const;  // in the parent's local space

    Handle<SceneObject> placedParent_;
    Vec2 placedReference_;
    bool placed_ = false;
    std::vector<Graphic*> graphics_;
    std::uint32_t graphicsRevision_ = 0;  // of the object's components when graphics_ was made
    bool graphicsKnown_ = false;
};

}  // namespace engine

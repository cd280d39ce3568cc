#pragma once
// A visible UI element (image, label): a colour, whether it takes pointer
// input, and the triangles it draws in its rectangle. Every graphic has a
// UIRect (added when missing). Canvases draw the graphics under them in
// hierarchy order, parents first; the UI input dispatcher hit-tests the
// graphics whose raycastTarget is set.

#include "engine/core/color_target.h"
#include "engine/core/component.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

namespace detail {
struct UIReflection;
}

class Graphic : public Component, public ColorTarget {
  public:
    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }
    // Hit by the pointer (and blocking what lies under it). Default true.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // A press on it is kept from the colliders under it: true for everything
    // that is seen.
    virtual bool hidesWorld() const { return true; }

    // A multiplier on the colour that buttons set for their pressed and
    // disabled looks; not authored, and not seen by colour tweens.
    Color tint() const { return tint_; }
    void setTint(Color t) { tint_ = t; }
    // The colour triangles get: colour times tint.
    Color drawColor() const;

    // Appends the triangles for `rect` (the element's local rectangle).
    virtual void populateMesh(UIMesh& mesh, const Rect& rect) = 0;

    void awake() override;

  private:
    friend struct detail::UIReflection;
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    Color tint_{1, 1, 1, 1};
};

}  // namespace engine

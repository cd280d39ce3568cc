#pragma once
// A UI image: a sprite (or a plain colour without one) drawn in the
// element's rectangle, tinted by its colour.
//   simple   the whole sprite stretched over the rectangle
//   sliced   nine-slice: the sprite's borders keep their size, the middle
//            stretches (borders in sprite pixels, 100 pixels per canvas unit
//            at 100 sprite pixels per unit; shrunk to fit a small rectangle)
//   filled   only a part, by fillAmount 0..1:
//              horizontal  from the left (fillOrigin 0) or the right (1)
//              vertical    from the bottom (0) or the top (1)
//              radial360   a sector from the centre, starting at the bottom
//                          (0), right (1), top (2) or left (3), turning
//                          clockwise or not; angles are measured as if the
//                          rectangle were a square, so 0.125 reaches a corner
// preserveAspect (simple and filled) fits the sprite's shape inside the
// rectangle around the pivot instead of stretching it.

#include "engine/content/asset.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image final : public Graphic, public SpriteTarget {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Asset<Sprite>& sprite() const override { return sprite_; }
    void setSprite(const Asset<Sprite>& s) override { sprite_ = s; }
    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    // 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }

    // Sizes the rectangle to the sprite at 100 sprite pixels per unit.
    void setNativeSize();

    void populateMesh(UIMesh& mesh, const Rect& rect) override;

  private:
    friend struct detail::UIReflection;
    Asset<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
};

}  // namespace engine

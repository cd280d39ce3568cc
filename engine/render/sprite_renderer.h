#pragma once
// A sprite in the world, drawn by cameras: the sprite's rectangle in its
// object's x-y plane (pivot at the object's position, sized by the sprite's
// pixels per unit, scaled, turned and moved with the object), tinted by
// `color`.
//
// Authored fields: "sprite" (a sprite asset), "color", "flipX", "flipY",
// "sortingOrder" (lower draws first) and "layer" (0..31, see
// Camera::cullingMask).

#include "engine/content/reflection.h"
#include "engine/core/color_target.h"
#include "engine/core/component.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Component, public ColorTarget, public SpriteTarget, public WorldRenderer {
  public:
    const Asset<Sprite>& sprite() const override { return sprite_; }
    void setSprite(const Asset<Sprite>& s) override { sprite_ = s; }
    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    int sortingOrder() const override { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    int renderLayer() const override { return layer_; }
    void setRenderLayer(int layer) { layer_ = layer; }

    // The sprite's size in world units, before the object's scale.
    Vec2 size() const;

    Vec3 sortPosition() const override;
    void drawWorld(DrawList& list, const Camera& camera) override;
    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentTypeBuilder<SpriteRenderer>& type);

  private:
    Asset<Sprite> sprite_;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingOrder_ = 0;
    int layer_ = 0;
    RenderSystem* renderSystem_ = nullptr;  // while enabled
};

}  // namespace engine

/*
 * Draws a sprite asset as one textured, tinted quad in the world. Enabling registers the component
 * with the render system and keeps a pointer to it, which disabling clears. When drawn, the pixel
 * rectangle goes through size() to corners around the pivot, then through the object's matrix to
 * world space, and is paired with texture coordinates. A missing sprite, an empty texture or
 * rectangle, or an alpha of zero draws nothing.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/detail/world_quad.h"

namespace engine {

ENGINE_REFLECT_COMPONENT(SpriteRenderer) {
    SpriteRenderer::reflect(type);
}

void SpriteRenderer::reflect(ComponentTypeBuilder<SpriteRenderer>& type) {
    type.field("sprite", &SpriteRenderer::sprite_)
        .field("color", &SpriteRenderer::color_)
        .field("flipX", &SpriteRenderer::flipX_)
        .field("flipY", &SpriteRenderer::flipY_)
        .field("sortingOrder", &SpriteRenderer::sortingOrder_)
        .field("layer", &SpriteRenderer::layer_);
}

void SpriteRenderer::onEnable() {
    renderSystem_ = &engine().system<RenderSystem>();
    renderSystem_->addRenderer(*this);
}

void SpriteRenderer::onDisable() {
    // Looked up again and tested, so with no render system to be found there is simply nothing to
    // leave.
    if (auto* rs = engine().findSystem<RenderSystem>()) rs->removeRenderer(*this);
    renderSystem_ = nullptr;
}

Vec2 SpriteRenderer::size() const {
    if (!sprite_) return {};
    float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
    return {sprite_->width / ppu, sprite_->height / ppu};
}

Vec3 SpriteRenderer::sortPosition() const {
    return transform().position();
}

void SpriteRenderer::drawWorld(DrawList& list, const Camera& camera) {
    if (!sprite_ || !sprite_->texture || color_.a <= 0) return;
    const Sprite& s = *sprite_;
    const Texture& tex = *s.texture;
    if (tex.width <= 0 || tex.height <= 0 || s.width <= 0 || s.height <= 0) return;

    const Vec2 sz = size();
    // The pivot falls on the local origin: a sprite 2 units wide with pivot.x 0.25 spans -0.5 to
    // 1.5.
    const float left = -s.pivot.x * sz.x, right = (1 - s.pivot.x) * sz.x;
    const float bottom = -s.pivot.y * sz.y, top = (1 - s.pivot.y) * sz.y;
    // The object's matrix is affine, so this is transformPoint without the
    // divide, term for term, inlined.
    const Mat4& m = transform().localToWorld();
    auto corner = [&m](float x, float y) {
        auto row = [&](int r) { return m.at(r, 0) * x + m.at(r, 1) * y + m.at(r, 2) * 0.0f + m.at(r, 3) * 1.0f; };
        return Vec3{row(0), row(1), row(2)};
    };
    const Vec3 corners[4] = {corner(left, bottom), corner(right, bottom), corner(right, top), corner(left, top)};

    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    float u0 = s.x / tw, u1 = (s.x + s.width) / tw;
    float vTop = s.y / th, vBottom = (s.y + s.height) / th;
    if (flipX_) std::swap(u0, u1);
    // Flips exchange texture coordinates only, so the corners and the pivot stay where they are.
    if (flipY_) std::swap(vTop, vBottom);
    const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};

    list.setTexture(&tex);
    RenderSystem& rs = renderSystem_ ? *renderSystem_ : engine().system<RenderSystem>();
    detail::drawWorldQuad(list, rs.projection(camera), corners, uvs, color_);
}

}  // namespace engine

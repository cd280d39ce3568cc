/*
 * Collects shapes as vertices, indices and batches: each shape asks current() for a batch, appends
 * its corners and raises that batch's index count. setTexture and setClip only record state, so a
 * change with no shape after it adds no batch.
 */
#include "engine/render/draw_list.h"

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    texture_ = nullptr;
    clip_ = {};
}

void DrawList::setTexture(const Texture* texture) {
    texture_ = texture;
}
void DrawList::setClip(ClipRect clip) {
    clip_ = clip;
}

DrawBatch& DrawList::current() {
    // Only the last batch is compared, which keeps the drawing order: textures A, B, A give three
    // batches.
    if (batches_.empty() || batches_.back().texture != texture_ || !(batches_.back().clip == clip_))
        batches_.push_back({texture_, clip_, static_cast<std::uint32_t>(indices_.size()), 0});
    return batches_.back();
}

void DrawList::addTriangle(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2) {
    // The reference stays good because nothing below adds a batch.
    DrawBatch& b = current();
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back(v0);
    vertices_.push_back(v1);
    vertices_.push_back(v2);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    b.indexCount += 3;
}

void DrawList::addQuad(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, const DrawVertex& v3) {
    DrawBatch& b = current();
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back(v0);
    vertices_.push_back(v1);
    vertices_.push_back(v2);
    vertices_.push_back(v3);
    // Two triangles share the v0 to v2 diagonal: with base 8 they are 8, 9, 10 and 8, 10, 11.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    b.indexCount += 6;
}

void DrawList::addRect(float x, float y, float w, float h, Color c, Vec2 uv0, Vec2 uv1) {
    addQuad({{x, y}, {uv0.x, uv0.y}, c}, {{x + w, y}, {uv1.x, uv0.y}, c}, {{x + w, y + h}, {uv1.x, uv1.y}, c},
            {{x, y + h}, {uv0.x, uv1.y}, c});
}

}  // namespace engine

/*
 * Appends triangles to one flat vertex list, cut into runs that each draw with a single texture.
 */
#include "engine/ui/ui_mesh.h"

namespace engine {

void UIMesh::clear() {
    vertices_.clear();
    runs_.clear();
    texture_ = nullptr;
}

void UIMesh::addTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    // A run opens only when a triangle needs it, so a texture set and then replaced unused leaves
    // no empty run.
    if (runs_.empty() || runs_.back().texture != texture_)
        runs_.push_back({texture_, static_cast<std::uint32_t>(vertices_.size()), 0});
    vertices_.insert(vertices_.end(), {a, b, c});
    runs_.back().vertexCount += 3;
}

void UIMesh::addQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

}  // namespace engine

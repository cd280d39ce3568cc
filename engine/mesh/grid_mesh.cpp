/*
 * Computes a grid's vertex positions on demand from its four public fields, storing no vertex
 * list, so a changed field shows in the next call. vertexCount() is the gate: an invalid size
 * makes it 0, which leaves vertices() empty and every index out of range for vertex().
 */
#include "engine/mesh/grid_mesh.h"

#include <string>

#include "engine/content/reflection.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REFLECT_COMPONENT(GridMesh) {
    type.field("width", &GridMesh::width);
    type.field("depth", &GridMesh::depth);
    type.field("columns", &GridMesh::columns);
    type.field("rows", &GridMesh::rows);
}

namespace {
float along(float size, int i, int count) {
    // A single vertex sits at the centre, which also avoids dividing by count - 1 = 0.
    if (count < 2) return 0;
    return -size / 2 + size * static_cast<float>(i) / static_cast<float>(count - 1);
}
}  // namespace

bool GridMesh::validSize() const {
    // Capping each side also keeps columns * rows within int: at most 1,048,576.
    return columns >= 1 && rows >= 1 && columns <= kMaxVerticesPerSide && rows <= kMaxVerticesPerSide;
}

void GridMesh::awake() {
    if (!validSize())
        Log::error(object().displayText() + ": GridMesh has " + std::to_string(columns) + " x " + std::to_string(rows) +
                   " vertices; each side takes 1 to 1024. The mesh is empty.");
}

int GridMesh::vertexCount() const {
    return validSize() ? columns * rows : 0;
}

Vec3 GridMesh::vertex(int index) const {
    ENGINE_ASSERT(index >= 0 && index < vertexCount(), "GridMesh::vertex(" + std::to_string(index) +
                                                           ") is outside its " + std::to_string(vertexCount()) +
                                                           " vertices; check vertexCount() first");
    // In the default grid index 25 is column 3, row 2, which lands at (-2, 0, -3).
    return {along(width, index % columns, columns), 0, along(depth, index / columns, rows)};
}

std::vector<Vec3> GridMesh::vertices() const {
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(vertexCount()));
    for (int i = 0; i < vertexCount(); ++i) out.push_back(vertex(i));
    return out;
}

}  // namespace engine

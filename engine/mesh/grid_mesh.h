#pragma once
// A flat mesh: a grid of vertices in its object's local x-z plane (y = 0),
// centred on the object's origin. Vertices go row by row: index
// row * columns + column, columns along +x and rows along +z, so the first
// row starts at (-width/2, 0, -depth/2). The default is 11 x 11 vertices over
// 10 x 10 units, whose vertices 0, 10 and 110 are three of its corners.
//
// Only positions are kept; nothing draws the mesh.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class GridMesh : public Component {
  public:
    static constexpr int kMaxVerticesPerSide = 1024;

    float width = 10;  // local units along x
    float depth = 10;  // local units along z
    int columns = 11;  // vertices along x, 1 to 1024
    int rows = 11;     // vertices along z, 1 to 1024

    // Reports a grid size outside 1 to 1024, naming the object.
    void awake() override;

    // 0 for a grid size outside 1 to 1024.
    int vertexCount() const;
    // Local positions in index order.
    std::vector<Vec3> vertices() const;
    // One local position; `index` must be below vertexCount().
    Vec3 vertex(int index) const;

  private:
    bool validSize() const;
};

}  // namespace engine

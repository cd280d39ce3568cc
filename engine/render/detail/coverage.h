#pragma once
// Anti-aliased coverage of filled outlines and thick lines, in pixels: the
// rasteriser behind vector sprites (and the default particle dot).

#include <vector>

#include "engine/core/math.h"

namespace engine::detail {

// Points in pixels, x right, y down.
using Contour = std::vector<Vec2>;

// Coverage 0..1 per pixel over a rectangle of a canvas.
struct Mask {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<float> coverage;  // width * height, rows from the top
    bool empty() const { return width <= 0 || height <= 0; }
    float at(int x, int y) const {
        return coverage[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x - x0)];
    }
};

// Exact area coverage of closed contours (non-zero winding; contours of the
// same orientation add up, opposite ones cut holes), clipped to a canvas of
// canvasWidth x canvasHeight pixels.
Mask fillCoverage(const std::vector<Contour>& contours, int canvasWidth, int canvasHeight);

// Coverage of a line `width` pixels thick along each polyline (closed: back
// to its first point), with round joins and caps.
Mask strokeCoverage(const std::vector<Contour>& lines, bool closed, float width, int canvasWidth, int canvasHeight);

}  // namespace engine::detail

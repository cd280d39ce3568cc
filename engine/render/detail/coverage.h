#pragma once
// Anti-aliased coverage of filled outlines and thick lines, in pixels: the
// rasteriser behind vector sprites (and the default particle dot). Coverage
// is handed out a few rows at a time, top to bottom, so that a shape as
// large as the screen never needs a buffer as large as the screen.

#include <vector>

#include "engine/math/math.h"

namespace engine::detail {

// Points in pixels, x right, y down.
using Contour = std::vector<Vec2>;

// Coverage is worked out in bands of this many rows, which start at whole
// multiples of it, so that a shape gives the same coverage whether its rows
// are asked for together or a few bands at a time.
constexpr int kCoverageBandRows = 32;

// Receives the coverage of a shape row by row, top to bottom: coverage[i]
// (0..1) is that of pixel (x0 + i, y). Rows the shape cannot touch are
// skipped; rows it touches may still hold zeros.
class CoverageRows {
  public:
    virtual void row(int y, int x0, int count, const float* coverage) = 0;

  protected:
    ~CoverageRows() = default;
};

// Exact area coverage of closed contours (non-zero winding; contours of the
// same orientation add up, opposite ones cut holes), clipped to a canvas of
// canvasWidth x canvasHeight pixels, in rows [rowTop, rowBottom) only (both
// whole multiples of kCoverageBandRows, or the canvas's own edges).
void fillCoverage(const std::vector<Contour>& contours, int canvasWidth, int canvasHeight, CoverageRows& out,
                  int rowTop = 0, int rowBottom = 1 << 30);

// Coverage of a line `width` pixels thick along each polyline (closed: back
// to its first point), with round joins and caps; rows as above.
void strokeCoverage(const std::vector<Contour>& lines, bool closed, float width, int canvasWidth, int canvasHeight,
                    CoverageRows& out, int rowTop = 0, int rowBottom = 1 << 30);

}  // namespace engine::detail

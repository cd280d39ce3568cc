#pragma once
// Vector drawings: sprites made of simple shapes, rasterised once when they
// load, with anti-aliased edges, into the sprite's texture, at the size the
// screen shows them (see RenderSystem::drawingScale). "Sprites/house"
// loads Sprites/house.json:
//
//   {
//     "size": [200, 240],           the drawing's box in drawing units (required)
//     "resolution": 2,              texture pixels per drawing unit (default 1)
//     "pixelsPerUnit": 100,         drawing units per world unit (default 100)
//     "pivot": [0.5, 0],            0..1 across the box from the bottom left (default centre)
//     "border": [12, 12, 12, 12],   nine-slice borders in drawing units: left, bottom, right, top
//     "colors": {"wall": "#f4e3c1", "roof": "#b5533c"},   names for the colours below
//     "shapes": [
//       {"rect": [30, 110, 140, 120], "fill": "wall", "outline": "#5a3b2e", "outlineWidth": 4},
//       {"polygon": [[15, 115], [100, 30], [185, 115]], "fill": "roof"},
//       {"rect": [85, 160, 30, 70], "radius": 6, "fill": "#7a4b2f"},
//       {"circle": [60, 150, 12], "fill": "#9fd3f0", "outline": "#5a3b2e", "outlineWidth": 3},
//       {"line": [[150, 60], [150, 20], [170, 20]], "width": 8, "fill": "#6b6b6b"}
//     ]
//   }
//
// Coordinates are drawing units from the top left of the box, y down, as in
// most drawing programs. Shapes are painted in order, later ones on top:
//
//   {"rect": [x, y, width, height], "radius": r}   corners rounded by r (default 0)
//   {"circle": [cx, cy, r]}
//   {"ellipse": [cx, cy, rx, ry]}
//   {"polygon": [[x, y], ...]}      closed; also a flat list [x0, y0, x1, y1, ...]
//   {"line": [[x, y], ...], "width": w}   an open line w units thick, round ends
//   {"group": [shapes...], "offset": [x, y], "scale": s or [sx, sy], "rotate": degrees}
//       draws its shapes moved, scaled (a negative scale mirrors) and turned
//       about the group's origin; "opacity" multiplies theirs
//
// Paint and options, on any shape but a group:
//   "fill": colour            "#rrggbb", "#rrggbbaa", "#rgb", [r, g, b] or [r, g, b, a] in 0..1,
//                             or a name from "colors"; for a line, the line's colour
//   "gradient": {"from": [x, y], "to": [x, y], "colors": [c0, c1, ...]}
//                             instead of "fill": colours evenly spaced from `from` to `to`
//   "outline": colour, "outlineWidth": w    an outline centred on the edge (w default 2);
//                             a line's outline runs around the line, beneath it
//   "opacity": 0..1           (default 1)
//   "rotate": degrees         turns the shape about the centre of its bounds
//   "smooth": true            polygons and lines: a smooth curve through the points
//   "comment": "..."          ignored, for notes (allowed in every object)
//
// A mistake (an unknown key, a missing value, a colour name not in "colors")
// is a ContentError naming the JSON pointer of the offending value.

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/content/content_error.h"
#include "engine/render/sprite.h"

namespace engine {

// A drawing read and checked, painted into its texture a few rows at a time
// (so that drawing a large one can be spread over frames; the pixels are the
// same however the work is cut).
class DrawingRaster {
  public:
    // Reads and checks the whole drawing at `scale` (as rasterizeDrawing);
    // throws ContentError.
    explicit DrawingRaster(const Json& drawing, float scale = 1);
    ~DrawingRaster();
    DrawingRaster(DrawingRaster&&) noexcept;
    DrawingRaster& operator=(DrawingRaster&&) noexcept;

    // The sprite it makes, without the texture.
    const Sprite& frame() const;
    // The work of painting it all, in the units of paint(); known before
    // any of it is painted (the texture is made by the first paint()).
    std::size_t work() const;
    // Paints whole bands of rows, about `work` pixels of shapes (at least
    // one band); true once every row is painted.
    bool paint(std::size_t work);
    bool finished() const;
    float progress() const;  // 0..1, of the rows
    // The sprite with its texture; paints what is left first. Once only.
    Sprite finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Rasterises a drawing into a sprite with its own texture, with `scale`
// times its resolution texture pixels per drawing unit (its world size stays
// the same; each side is 1 to 4096 pixels). Throws ContentError with the
// JSON pointer of the first problem.
Sprite rasterizeDrawing(const Json& drawing, float scale = 1);

// The sprite rasterizeDrawing() would make, without reading the shapes or
// making the texture: its rectangle (the texture's size), pivot, pixels per
// unit and border.
Sprite drawingFrame(const Json& drawing, float scale = 1);

}  // namespace engine

#pragma once
// Debug drawing: lines and wire spheres drawn by components in the debug view
// only. The view is off unless something switches it on, and the game never
// does; tools and tests do. While it is on, the render phase of every frame
// asks each active, enabled component that is a DebugDrawer to draw, and
// keeps what was drawn in that frame (DebugDraw::drawn()) for a backend or a
// test to show. Outside that pass the drawing calls do nothing.

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/math.h"

namespace engine {

// Implemented by components that draw debug shapes; called only in the
// debug view, once per frame, with the colour reset to opaque white.
class DebugDrawer {
  public:
    virtual ~DebugDrawer() = default;
    virtual void onDebugDraw() = 0;
};

struct DebugShape {
    enum class Kind : std::uint8_t { Line, WireSphere };
    Kind kind = Kind::Line;
    Vec3 from;         // a line's start, a sphere's centre (world space)
    Vec3 to;           // a line's end
    float radius = 0;  // a sphere's radius
    Color color;
    bool operator==(const DebugShape&) const = default;
};

class DebugDraw {
  public:
    // The debug view switch of the current engine; off by default.
    static void setDebugView(bool on);
    static bool debugView();
    // The colour of the shapes drawn next, while drawing.
    static void setColor(Color color);
    static Color color();
    static void drawLine(Vec3 from, Vec3 to);
    static void drawWireSphere(Vec3 center, float radius);
    // What the drawers drew in the last frame of the debug view, in order.
    static const std::vector<DebugShape>& drawn();
};

// The engine system behind DebugDraw; made when the view is first switched on.
class DebugDrawSystem final : public EngineSystem {
  public:
    explicit DebugDrawSystem(Engine& engine);
    void step() override;

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    bool drawing() const { return drawing_; }
    void setColor(Color c) { color_ = c; }
    Color color() const { return color_; }
    void add(DebugShape shape) { shapes_.push_back(shape); }
    const std::vector<DebugShape>& shapes() const { return shapes_; }

  private:
    Engine& engine_;
    std::vector<DebugShape> shapes_;
    Color color_;
    bool enabled_ = false;
    bool drawing_ = false;
};

}  // namespace engine

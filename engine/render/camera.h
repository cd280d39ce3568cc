#pragma once
// Cameras. A camera looks along its object's forward axis (+z), with +y up
// and +x to the right. Screen points are pixels from the bottom-left corner
// (y up), as pointer data gives them; viewport points run 0..1 across the
// camera's part of the screen. The camera's scale plays no part.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

// How a camera maps the world onto the draw list this frame: world to clip
// space, then the viewport in draw-list pixels (origin top left, y down).
struct ScreenProjection {
    Mat4 worldToClip;
    float x = 0, y = 0, width = 0, height = 0;  // the viewport in draw-list pixels
    bool perspective = true;
    float nearClip = 0.3f;
    // A world length s at clip depth w spans s * focalScale / w of the
    // view's half height (the projection's y scale).
    float focalScale = 1;
    // A clip-space point (after the divide by w) in draw-list pixels.
    Vec2 toPixels(float ndcX, float ndcY) const {
        return {x + (ndcX + 1) * 0.5f * width, y + (1 - ndcY) * 0.5f * height};
    }
};

class Camera : public Component {
  public:
    enum class Projection { Perspective, Orthographic };

    // Authored.
    Projection projection = Projection::Perspective;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height, in world units
    // Orthographic only. When above 0, the view shows the width that
    // orthographicSize gives at this aspect (width / height), whatever the
    // screen: on a narrower screen it grows in height, so a scene authored
    // for 9:16 (0.5625) keeps its whole width on a taller phone and shows
    // more above and below, the way a canvas grows there; on a wider screen
    // the viewport narrows about its centre to that aspect (bars at the
    // sides), so what stands off stage stays unseen.
    float fitWidthAspect = 0;
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;  // cameras draw in ascending depth
    Color background = Color::rgba8(49, 77, 121);
    bool clearBackground = true;  // false: draws over what earlier cameras drew
    Vec4 viewport{0, 0, 1, 1};    // x, y, width, height as fractions of the screen
    // Which world renderers this camera draws: bit n set draws those on
    // render layer n (sprites and particles are on layer 0 unless authored).
    // 0 draws no world at all, as for a camera that only shows a canvas.
    int cullingMask = -1;

    // The first enabled camera on an active object tagged "MainCamera", in
    // the order they were enabled, or null.
    static Camera* main();

    float aspect() const;
    // The viewport as it falls on a screen of that size: `viewport`, or less
    // wide where fitWidthAspect keeps bars at the sides.
    Vec4 viewportOn(float screenWidth, float screenHeight) const;
    // Half the height the orthographic view shows on this screen:
    // orthographicSize, or more where fitWidthAspect asks for the width.
    float orthographicHalfHeight() const { return orthographicHalfHeight(aspect()); }
    float orthographicHalfHeight(float aspect) const;
    // The camera's part of the screen, in pixels.
    float pixelWidth() const;
    float pixelHeight() const;
    Mat4 worldToCamera() const;  // view space: x right, y up, looking down -z
    Mat4 projectionMatrix() const;

    Ray screenPointToRay(Vec2 screen) const;
    // x, y in screen pixels; z the distance in front of the camera along its axis.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // `screen.z` is the distance in front of the camera along its axis.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewportPoint) const;
    Vec3 worldToViewportPoint(Vec3 world) const { return screenToViewportPoint(worldToScreenPoint(world)); }
    Vec3 viewportToWorldPoint(Vec3 viewportPoint) const {
        return screenToWorldPoint(viewportToScreenPoint(viewportPoint));
    }

    // For world renderers: the mapping onto a screen of the given size.
    ScreenProjection screenProjection(int screenWidth, int screenHeight) const;
    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
    }

    void onEnable() override;
    void onDisable() override;

  private:
    float screenWidth() const;
    float screenHeight() const;
};

}  // namespace engine

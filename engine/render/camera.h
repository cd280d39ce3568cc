#pragma once
// Cameras. A camera looks along its object's forward axis (+z), with +y up
// and +x to the right. Screen points are pixels from the bottom-left corner
// (y up), as pointer data gives them; viewport points run 0..1 across the
// camera's part of the screen.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };

    // Authored.
    Projection projection = Projection::Perspective;
    float fieldOfView = 60;       // vertical, degrees
    float orthographicSize = 5;   // half the view's height, in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;              // cameras draw in ascending depth
    Color background = Color::rgba8(49, 77, 121);
    bool clearBackground = true;  // false: draws over what earlier cameras drew
    Vec4 viewport{0, 0, 1, 1};    // x, y, width, height as fractions of the screen

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    float aspect() const;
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

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

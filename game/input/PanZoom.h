#pragma once
// Zooms a perspective camera with a two-finger pinch, by narrowing (fingers
// spreading) or widening (pinching) its field of view within limits.
// Spreading can also drift the camera towards where the pointer is, by
// moveSpeed. It checks the fingers every frame, and once more on each press
// the scene's gesture detector reports.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

class PanZoom : public engine::Component {
  public:
    engine::Handle<engine::Camera> _cam;      // authored: the camera zoomed and moved
    engine::Handle<engine::Camera> _lookcam;  // authored; unused
    engine::Vec3 touchStart;                  // unused
    float zoomOutMin = 15;                    // field-of-view limits, degrees
    float zoomOutMax = 30;
    float ZoomSpeed = 1;
    float moveSpeed = 0;   // drift while zooming in, per second at the screen's far corner
    engine::Vec3 initPos;  // the camera's position on the first frame

    // One pinch step: with exactly two touches, zooms by the change of their
    // distance since the last frame, times 0.01 and ZoomSpeed.
    void nMouseDown();
    // Narrows the field of view by `increment` degrees (widens it when
    // negative), within the limits.
    void zoom(float increment);

    void start() override;
    void update() override;
};

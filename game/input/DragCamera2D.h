#pragma once
// Pans a camera over a ground plane with one finger, and moves it to points
// of interest on request. It moves its own object (the camera's or a parent
// of it): panning in the object's local x and z (y is height), within limits
// interpolated by the camera's field of view between two authored sets;
// centring and reset moves are tweens of the object's position. It listens
// to the scene's shared gesture detector: a press anchors the pan where the
// camera is, each drag step with exactly one touch down pans (the mouse
// alone never pans), and nothing moves until the pointer has left a
// 20-pixel dead zone around the press.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/shared/GenericSingletonClass.h"

class DragCamera2D : public Generic::GenericSingletonClass<DragCamera2D> {
  public:
    engine::Handle<engine::Camera> cam;  // authored; the main camera when empty on the first frame
    bool dragEnabled = true;
    float dragSpeed = -0.06f;                 // negative: the camera moves against the finger
    engine::Vec3 distance;                    // offset added by MoveCameraForCenter; (30, 0, 10) from the first frame
    std::optional<engine::RaycastHit> hit3d;  // the last release's ray hit
    static constexpr float CAMERA_Y_POSITION = 0;  // height of every centring and reset target

    // Authored: the field-of-view range over which the limits are interpolated.
    float maxFov = 0, minFov = 0;
    // Limits of the pan target's x, now and (authored) at maxFov and minFov.
    float min_xLimit = 0, max_xLimit = 0;
    float min_xLimit_AtMaxFOV = 0, max_xLimit_AtMaxFOV = 0, min_xLimit_AtMinFOV = 0, max_xLimit_AtMinFOV = 0;
    // Limits of the pan target's z (the second ground axis).
    float min_yLimit = 0, max_yLimit = 0;
    float min_yLimit_AtMaxFOV = 0, max_yLimit_AtMaxFOV = 0, min_yLimit_AtMinFOV = 0, max_yLimit_AtMinFOV = 0;
    engine::Handle<engine::SceneObject> _scrollBar;  // authored; unused

    engine::Vec3 startPosition;                           // pointer at the last press, screen pixels
    engine::Vec3 endPosition;                             // pointer at the last release
    std::string lastHitObject;                            // tag of what was under the last press; empty after a release
    engine::Vec3 cameraPosition;                          // the pan target, local coordinates
    engine::Vec3 cameraDifference, cameraTargetPosition;  // unused
    engine::Vec3 cameraRotation;                          // authored: turns each pan movement, Euler degrees
    // The pointer at the previous pan step; negative until the first press.
    engine::Vec3 mouselastPosition{-9999, -9999, 0};

    void start() override;
    void update() override;

    void DragStartDetected();
    void MouseDownDetected();
    void MouseUpDetected();
    // One pan step.
    void panControl();
    // The current limits, for the camera's field of view now (not clamped to
    // the authored range: outside it they extrapolate).
    void SetCurrentClampLimit();

    // Stops any tween of the object (without its callback) and tweens its
    // position to objPosi plus `distance`, at height CAMERA_Y_POSITION,
    // within the limits on the axes whose flag is set.
    void MoveCameraForCenter(engine::Vec3 objPosi, std::function<void()> callBack = {}, float time = 0.2f,
                             bool isNeedToChangeZ = true, bool isNeedToChangeX = true);
    // The same without `distance`.
    void MoveCameraForCenterWithoutOffset(engine::Vec3 objPosi, std::function<void()> callBack = {}, float time = 0.2f,
                                          bool isNeedToChangeZ = true, bool isNeedToChangeX = true);
    // Tweens the position to `pos` exactly in 0.5 s; no limits, running tweens kept.
    void MoveCameraToPosition(engine::Vec3 pos, std::function<void()> _action);
    // Moves z to min_yLimit_AtMaxFOV and y to CAMERA_Y_POSITION in 5 s.
    void DoReset();

  private:
    void moveForCenter(engine::Vec3 target, std::function<void()> callBack, float time, bool clampZ, bool clampX);
};

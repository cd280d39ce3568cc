#pragma once
// Camera shake: put it on a camera's object (or the camera's parent) and call
// shakeOnce(). Each shake moves and turns the object by smooth noise whose
// strength fades in over fadeInTime, then out over fadeOutTime; shakes that
// overlap add up.
//
// The offset is put on for drawing only: it is applied in the late-update
// phase and taken off again before the next frame's input phase, so that
// input, updates, routines and tweens all see and move the object's rest
// placement, and the object is back exactly at rest when the last shake
// ends. A move made between those two points (outside the frame loop) is
// kept as a move relative to the shaken placement.
//
// Time: by default a shake runs in unscaled time, so that it keeps shaking
// while the game's time is slowed or stopped; set useUnscaledTime to false
// to follow scaled time. A shake starts moving in the frame after the call.
// Disabling the component drops its shakes and puts the object at rest.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

namespace detail {
class CameraShakeSystem;
}

class CameraShake : public Component {
  public:
    // Authored.
    // Local position offset at full strength, per unit of magnitude.
    Vec3 positionInfluence{0.1f, 0.1f, 0.1f};
    // Rotation offset in degrees at full strength, per unit of magnitude.
    Vec3 rotationInfluence{1.0f, 1.0f, 1.0f};
    bool useUnscaledTime = true;
    // Shakes of two components with the same seed follow the same noise.
    std::uint32_t seed = 0;

    // Starts a shake. magnitude scales the offsets; roughness is how fast the
    // noise moves (1 is a slow sway, 5 a hard rattle); times in seconds, 0
    // meaning at once. Returns the shake's id (1, 2, ... per component).
    int shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // Ends every shake and puts the object at rest now.
    void stopAll();

    int activeShakeCount() const { return static_cast<int>(shakes_.size()); }
    // The strength of shake `id` in this frame, from 0 to 1; 0 once it is over.
    float fadeOf(int id) const;
    // The offsets applied in this frame: local position, and Euler degrees
    // added to the local rotation.
    Vec3 positionOffset() const { return positionOffset_; }
    Vec3 rotationOffset() const { return rotationOffset_; }

    void lateUpdate() override;
    void onDisable() override;

  private:
    friend class detail::CameraShakeSystem;
    struct Shake {
        int id;
        std::uint32_t noiseSeed;
        float magnitude;
        float roughness;
        float fadeIn;
        float fadeOut;
        std::uint64_t startFrame;  // holds still until the frame after this one
        double elapsed = 0;
        float fade() const;
        // With a microsecond to spare: 0.8f + 0.8f is a hair over the 96 frames of 1.6 s.
        bool over() const { return elapsed + 1e-6 >= static_cast<double>(fadeIn) + static_cast<double>(fadeOut); }
    };
    // Called before the next frame's input: back to rest.
    void takeOffsetOff();

    std::vector<Shake> shakes_;
    int nextId_ = 1;
    bool applied_ = false;
    Vec3 positionOffset_{};
    Vec3 rotationOffset_{};
    Vec3 restPosition_{};
    Quat restRotation_{};
    Vec3 writtenPosition_{};
    Quat writtenRotation_{};
};

// One-dimensional gradient noise with values in [-1, 1], smooth in x and 0
// at whole numbers. Different seeds give unrelated curves.
float gradientNoise(std::uint32_t seed, double x);

}  // namespace engine

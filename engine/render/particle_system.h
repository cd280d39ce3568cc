#pragma once
// Particles: a burst of small sprites that fly out, fall, shrink and fade,
// drawn in the world by cameras facing the camera. A burst is emitted each
// time the object becomes active (when playOnEnable) and on demand; going
// inactive clears the particles, so deactivating and reactivating the object
// replays the effect from its start. Particles live in world space: moving
// the object later does not drag them along. Randomness comes from the
// engine's random source, so runs repeat exactly on a fixed clock.
//
// Authored fields (world units, seconds and degrees):
//   playOnEnable   burst when enabled (default true)
//   burstCount     particles per burst (30)
//   rate, duration particles per second emitted after Play(), for `duration`
//                  seconds (0: until Stop()); rate 0 (default) emits bursts only
//   maxParticles   alive at once (500)
//   lifetime       [min, max] seconds each particle lives ([1, 1])
//   speed          [min, max] starting speed ([2, 4])
//   angle, spread  direction in the object's x-y plane (90: up) and the width
//                  of the cone around it (360: every way)
//   emitRadius     particles start within this distance of the object (0)
//   gravity        acceleration ([0, 0, 0]); drag: speed lost per second (0)
//   startSize      [min, max] size; endSize: size at the end of life as a
//                  multiple of the start size (1)
//   colors         each particle takes one at random (none: white)
//   endTint        multiplies a particle's colour by the end of its life,
//                  from white ([1, 1, 1, 0]: fades out)
//   spin           [min, max] turn in degrees per second
//   sprite         the particle's image (none: a soft round dot)
//   sortingOrder, layer, useUnscaledTime
// Methods: Play (a burst, and the rate from the start), Emit(count), Stop
// (no more emission), Clear (no particles).

#include <vector>

#include "engine/content/reflection.h"
#include "engine/core/component.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem : public Component, public WorldRenderer {
  public:
    struct Particle {
        Vec3 position;  // world
        Vec3 velocity;  // world units per second
        float age = 0, lifetime = 1;
        float size = 0.1f;
        float rotation = 0, spin = 0;  // degrees, degrees per second
        Color color;
    };

    // Authored.
    bool playOnEnable = true;
    int burstCount = 30;
    float rate = 0;
    float duration = 0;
    int maxParticles = 500;
    Vec2 lifetime{1, 1};
    Vec2 speed{2, 4};
    float angle = 90;
    float spread = 360;
    float emitRadius = 0;
    Vec3 gravity{};
    float drag = 0;
    Vec2 startSize{0.1f, 0.2f};
    float endSize = 1;
    std::vector<Color> colors;
    Color endTint{1, 1, 1, 0};
    Vec2 spin{0, 0};
    Asset<Sprite> sprite;
    int sortingOrderValue = 0;
    int layer = 0;
    bool useUnscaledTime = false;

    void Play();
    void Emit(int count);
    void Stop();
    void Clear();

    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    int sortingOrder() const override { return sortingOrderValue; }
    int renderLayer() const override { return layer; }
    Vec3 sortPosition() const override;
    void drawWorld(DrawList& list, const Camera& camera) override;

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void emitOne();
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0;     // seconds since Play()
    float emitBacklog_ = 0;  // fractional particles owed by the rate
};

}  // namespace engine

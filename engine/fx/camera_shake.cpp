#include "engine/fx/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REFLECT_COMPONENT(CameraShake) {
    type.field("positionInfluence", &CameraShake::positionInfluence);
    type.field("rotationInfluence", &CameraShake::rotationInfluence);
    type.field("useUnscaledTime", &CameraShake::useUnscaledTime);
    type.field("seed", &CameraShake::seed);
    type.method("stopAll", &CameraShake::stopAll);
}

namespace detail {

// Takes the offsets of last frame's shaken objects off before anything of the
// new frame looks at them (input dispatch casts rays from cameras).
class CameraShakeSystem final : public EngineSystem {
  public:
    explicit CameraShakeSystem(Engine&) : EngineSystem(FramePhase::Input, -1000) {}
    void step() override {
        for (const Handle<CameraShake>& h : shaken_)
            if (CameraShake* c = h.get()) c->takeOffsetOff();
        shaken_.clear();
    }
    void add(CameraShake& c) { shaken_.emplace_back(&c); }

  private:
    std::vector<Handle<CameraShake>> shaken_;
};

}  // namespace detail

namespace {

// Noise cells per second for each unit of roughness.
constexpr double kCellsPerRoughness = 5.0;

std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A gradient in [-1, 1] for one lattice point.
float gradientAt(std::uint32_t seed, std::int64_t cell) {
    auto c = static_cast<std::uint64_t>(cell);
    std::uint32_t h = mix(seed ^ mix(static_cast<std::uint32_t>(c) ^ mix(static_cast<std::uint32_t>(c >> 32))));
    return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}

// Six noise channels per shake: position x, y, z, rotation x, y, z.
constexpr std::uint32_t kChannelStride = 0x9e3779b9U;

}  // namespace

float gradientNoise(std::uint32_t seed, double x) {
    double cell = std::floor(x);
    auto i = static_cast<std::int64_t>(cell);
    auto f = static_cast<float>(x - cell);
    float a = gradientAt(seed, i) * f;
    float b = gradientAt(seed, i + 1) * (f - 1.0f);
    float t = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // A 1-D gradient curve stays within half its gradients' range.
    return std::clamp(2.0f * lerp(a, b, t), -1.0f, 1.0f);
}

float CameraShake::Shake::fade() const {
    auto t = static_cast<float>(elapsed);
    if (t < fadeIn) return t / fadeIn;
    if (fadeOut <= 0) return 0;
    return clamp01(1.0f - (t - fadeIn) / fadeOut);
}

int CameraShake::shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    auto bad = [](float v) { return !std::isfinite(v) || v < 0; };
    if (bad(magnitude) || bad(roughness) || bad(fadeInTime) || bad(fadeOutTime)) {
        Log::error("CameraShake on " + object().displayText() +
                   ": shakeOnce needs magnitude, roughness and fade times of 0 or more; the shake was skipped.");
        return 0;
    }
    if (fadeInTime + fadeOutTime <= 0) return 0;  // a shake that lasts no time moves nothing
    int id = nextId_++;
    std::uint32_t noiseSeed = mix(seed * 0x85ebca6bU + static_cast<std::uint32_t>(id));
    shakes_.push_back({id, noiseSeed, magnitude, roughness, fadeInTime, fadeOutTime, engine().time().frameCount});
    return id;
}

float CameraShake::fadeOf(int id) const {
    for (const Shake& s : shakes_)
        if (s.id == id) return s.fade();
    return 0;
}

void CameraShake::lateUpdate() {
    if (shakes_.empty() && !applied_) return;
    const TimeState& time = engine().time();
    double dt = useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime;

    Vec3 position{}, rotation{};
    for (Shake& s : shakes_) {
        if (time.frameCount != s.startFrame) s.elapsed += dt;
        float strength = s.magnitude * s.fade();
        if (strength <= 0) continue;
        double x = s.elapsed * static_cast<double>(s.roughness) * kCellsPerRoughness;
        float n[6];
        for (std::uint32_t k = 0; k < 6; ++k) {
            std::uint32_t channel = s.noiseSeed + k * kChannelStride;
            // Each channel starts at its own phase, so that they never all
            // pass through zero (the rest placement) together.
            double phase = static_cast<double>(mix(channel) >> 8) / 16777216.0;
            n[k] = gradientNoise(channel, x + phase);
        }
        position += Vec3{n[0], n[1], n[2]}.scaled(positionInfluence) * strength;
        rotation += Vec3{n[3], n[4], n[5]}.scaled(rotationInfluence) * strength;
    }
    std::erase_if(shakes_, [](const Shake& s) { return s.over(); });

    // The offset is off at this point (taken off before input), so what the
    // transform holds now is this frame's rest placement.
    Transform& t = transform();
    takeOffsetOff();  // normally done already, before input
    positionOffset_ = position;
    rotationOffset_ = rotation;
    if (shakes_.empty() && position == Vec3{} && rotation == Vec3{}) return;
    restPosition_ = t.localPosition();
    restRotation_ = t.localRotation();
    writtenPosition_ = restPosition_ + position;
    writtenRotation_ = restRotation_ * Quat::euler(rotation);
    t.setLocalPosition(writtenPosition_);
    t.setLocalRotation(writtenRotation_);
    applied_ = true;
    engine().system<detail::CameraShakeSystem>().add(*this);
}

void CameraShake::takeOffsetOff() {
    if (!applied_) return;
    applied_ = false;
    Transform& t = transform();
    // Untouched since we wrote it: back to the exact rest. Moved meanwhile:
    // keep that move and take only our offset away.
    Vec3 p = t.localPosition();
    Quat r = t.localRotation();
    t.setLocalPosition(p == writtenPosition_ ? restPosition_ : p - positionOffset_);
    t.setLocalRotation(r == writtenRotation_ ? restRotation_ : r * Quat::euler(rotationOffset_).inverse());
}

void CameraShake::stopAll() {
    shakes_.clear();
    takeOffsetOff();
    positionOffset_ = {};
    rotationOffset_ = {};
}

void CameraShake::onDisable() {
    stopAll();
}

}  // namespace engine

/*
 * Simulates particles on the CPU and draws them as quads facing the screen. Play and update decide
 * how many are due, Emit applies the cap, and emitOne picks each one's starting values in world
 * space. update ages and removes particles first, then moves the rest, then emits, so those it
 * emits start the frame at age 0. drawWorld changes no particle: it derives size and colour from
 * age each time.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/detail/coverage.h"
#include "engine/render/draw_list.h"

namespace engine {

ENGINE_REFLECT_COMPONENT(ParticleSystem) {
    // The registered names are separate from the C++ ones: "sortingOrder" maps to
    // sortingOrderValue, since sortingOrder is already a method.
    type.field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("rate", &ParticleSystem::rate)
        .field("duration", &ParticleSystem::duration, ranges::kSeconds)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("lifetime", &ParticleSystem::lifetime, ranges::kSeconds)
        .field("speed", &ParticleSystem::speed)
        .field("angle", &ParticleSystem::angle)
        .field("spread", &ParticleSystem::spread)
        .field("emitRadius", &ParticleSystem::emitRadius)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("startSize", &ParticleSystem::startSize, ranges::kSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("colors", &ParticleSystem::colors)
        .field("endTint", &ParticleSystem::endTint)
        .field("spin", &ParticleSystem::spin)
        .field("sprite", &ParticleSystem::sprite)
        .field("sortingOrder", &ParticleSystem::sortingOrderValue)
        .field("layer", &ParticleSystem::layer)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .method("Play", &ParticleSystem::Play)
        .method("Emit", &ParticleSystem::Emit)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

namespace {

constexpr int kParticleLimit = 100000;  // whatever maxParticles says

// A white dot with a soft edge, for particles without a sprite of their own.
const Texture& defaultDot() {
    // Built on the first call, then shared by every system without a usable sprite.
    static const std::unique_ptr<Texture> dot = [] {
        constexpr int kSide = 32;
        detail::Contour circle;
        // A 64-sided polygon of radius 15 in a 32-pixel square leaves a one-pixel margin, so the
        // soft edge is not cut off.
        for (int i = 0; i < 64; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / 64.0f;
            circle.push_back({16 + 15 * std::cos(a), 16 + 15 * std::sin(a)});
        }
        auto t = std::make_unique<Texture>(Texture::coverage(kSide, kSide));
        struct Alpha final : detail::CoverageRows {
            Texture* t;
            explicit Alpha(Texture* texture) : t(texture) {}
            void row(int y, int x0, int count, const float* coverage) override {
                for (int i = 0; i < count; ++i)
                    t->rgba[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x0 + i)] =
                        toByte(coverage[i]);
            }
        } alpha(t.get());
        detail::fillCoverage({circle}, kSide, kSide, alpha);
        t->revision = 1;
        return t;
    }();
    return *dot;
}

// Takes the ends in either order. Equal ends draw nothing from the random source, so fixing a
// range shifts the values that later draws get.
float between(RandomSource& r, Vec2 range) {
    float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
    return lo == hi ? lo : r.range(lo, hi);
}

}  // namespace

void ParticleSystem::onEnable() {
    engine().system<RenderSystem>().addRenderer(*this);
    // Room for all it may show, so that playing it later allocates nothing.
    particles_.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, kParticleLimit)));
    if (playOnEnable) Play();
}

void ParticleSystem::onDisable() {
    // Looked up with a null check, so disabling also works when there is no render system.
    if (auto* rs = engine().findSystem<RenderSystem>()) rs->removeRenderer(*this);
    Clear();
    Stop();
}

// Adds its burst to the particles already alive, and restarts the emission clock. With a rate of 0
// it also ends an emission still running.
void ParticleSystem::Play() {
    Emit(burstCount);
    emitting_ = rate > 0;
    emitTime_ = 0;
    emitBacklog_ = 0;
}

void ParticleSystem::Emit(int count) {
    const int cap = std::clamp(maxParticles, 0, kParticleLimit);
    // Excess is dropped: with a cap of 500 and 490 alive, Emit(30) adds 10.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) emitOne();
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

// Emission goes on if it was running, and the vector keeps its room for later bursts.
void ParticleSystem::Clear() {
    particles_.clear();
}

// Does not check the cap; Emit does. The order of the random draws is part of the result: moving
// or adding one changes what a repeated run shows.
void ParticleSystem::emitOne() {
    RandomSource& r = engine().random();
    const Transform& t = transform();
    Particle p;
    // The spread is centred on the angle: angle 90 and spread 60 give 60 to 120 degrees.
    float a = (angle + (spread > 0 ? r.range(-spread * 0.5f, spread * 0.5f) : 0.0f)) * kDegToRad;
    Vec3 dir = t.rotation() * Vec3{std::cos(a), std::sin(a), 0};
    p.position = t.position();
    if (emitRadius > 0) {
        // The square root spreads starts evenly over the disc's area; without it half of them
        // would fall within half the radius, a quarter of the area.
        float pa = r.range(0.0f, 2 * kPi), pr = emitRadius * std::sqrt(r.value());
        p.position += t.rotation() * Vec3{std::cos(pa) * pr, std::sin(pa) * pr, 0};
    }
    p.velocity = dir * between(r, speed);
    // Kept above zero because drawWorld divides by it.
    p.lifetime = std::max(between(r, lifetime), 1e-3f);
    p.size = between(r, startSize);
    p.spin = between(r, spin);
    p.rotation = spin.x != 0 || spin.y != 0 ? r.range(0.0f, 360.0f) : 0.0f;
    if (!colors.empty()) p.color = colors[static_cast<std::size_t>(r.range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
}

void ParticleSystem::update() {
    const TimeState& ts = engine().time();
    const auto dt = static_cast<float>(useUnscaledTime ? ts.unscaledDeltaTime : ts.deltaTime);
    if (dt <= 0) return;
    for (Particle& p : particles_) p.age += dt;
    // Removing the dead before emitting frees their places under the cap in the same update.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    // Floored at 0, or strong drag over a long frame would reverse the motion: drag 20 at dt 0.1
    // would give -1.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    if (emitting_) {
        float span = dt;
        // Only the part of the frame inside the duration emits: duration 1, emitTime_ 0.95 and dt
        // 0.1 leave a span of 0.05.
        if (duration > 0 && emitTime_ + dt > duration) span = std::max(0.0f, duration - emitTime_);
        emitTime_ += dt;
        emitBacklog_ = std::min(emitBacklog_ + rate * span, static_cast<float>(kParticleLimit));
        // Whole particles are emitted and the fraction carried over: rate 30 at 60 updates a
        // second adds 0.5 each time, so one every second update. Those the cap refuses are not
        // owed later.
        auto due = static_cast<int>(emitBacklog_);
        emitBacklog_ -= static_cast<float>(due);
        Emit(due);
        if (duration > 0 && emitTime_ >= duration) emitting_ = false;
    }
}

Vec3 ParticleSystem::sortPosition() const {
    return transform().position();
}

void ParticleSystem::drawWorld(DrawList& list, const Camera& camera) {
    if (particles_.empty()) return;
    const Texture* tex = &defaultDot();
    Vec2 uv0{0, 0}, uv1{1, 1};
    float aspect = 1;
    if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0 && sprite->height > 0) {
        tex = sprite->texture.get();
        const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        uv0 = {sprite->x / tw, sprite->y / th};
        uv1 = {(sprite->x + sprite->width) / tw, (sprite->y + sprite->height) / th};
        // A particle's size is its height; the width follows the sprite's proportions.
        aspect = sprite->width / sprite->height;
    }
    const ScreenProjection& proj = engine().system<RenderSystem>().projection(camera);
    list.setTexture(tex);
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color c{p.color.r * lerp(1, endTint.r, t), p.color.g * lerp(1, endTint.g, t),
                      p.color.b * lerp(1, endTint.b, t), p.color.a * lerp(1, endTint.a, t)};
        if (c.a <= 0) continue;
        const Vec4 clip = proj.worldToClip.transform({p.position.x, p.position.y, p.position.z, 1});
        if (proj.perspective && clip.w < proj.nearClip) continue;
        // Also covers projections without perspective, ahead of the division by w.
        if (clip.w <= 0) continue;
        const Vec2 centre = proj.toPixels(clip.x / clip.w, clip.y / clip.w);
        // Half the particle's height in pixels at its depth.
        const float half = p.size * lerp(1, endSize, t) * proj.focalScale / clip.w * proj.height * 0.25f;
        if (half <= 0.01f) continue;
        const float hx = half * aspect, hy = half;
        const float r = p.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        // Screen y points down: a positive spin turns anticlockwise as seen.
        auto corner = [&](float x, float y, Vec2 uv) {
            // At 90 degrees the corner offset (hx, 0) becomes (0, -hx), straight up the screen.
            // Turning happens in pixels, so the shape is not skewed.
            return DrawVertex{{centre.x + x * cs + y * sn, centre.y - x * sn + y * cs}, uv, c};
        };
        // From the bottom left, anticlockwise as seen; the bottom corners take uv1.y because v
        // grows downwards in the image.
        list.addQuad(corner(-hx, hy, {uv0.x, uv1.y}), corner(hx, hy, {uv1.x, uv1.y}), corner(hx, -hy, {uv1.x, uv0.y}),
                     corner(-hx, -hy, {uv0.x, uv0.y}));
    }
}

}  // namespace engine

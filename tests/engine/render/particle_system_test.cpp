/*
 * Runs particle systems in an engine whose clock the tests move, then reads particle counts, ages
 * and velocities from the component, or vertices from the last frame's draw list. The tests that
 * build a system in code add the component, set its fields, start emission and advance time.
 * Adding it to an active object already emits a burst with the default fields, so these tests
 * discard that burst, by toggling the object or calling Clear, before they measure.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/render/particle_system.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

class ParticleSystemTest : public RenderTest {
  protected:
    // A system made in code: its first burst (on enable, with the defaults)
    // is cleared, then it is set up and reactivated.
    ParticleSystem& make(int burst, Vec2 lifetime) {
        SceneObject& o = engine().createObject("Confetti");
        auto* p = o.addComponent<ParticleSystem>();
        p->burstCount = burst;
        p->lifetime = lifetime;
        // Going inactive empties the system and going active emits again, so the whole burst is
        // born with the fields set above.
        o.setActive(false);
        o.setActive(true);
        return *p;
    }
};

TEST_F(ParticleSystemTest, ActivatingTheObjectEmitsABurstThatLivesItsLifetime) {
    ParticleSystem& p = make(12, {0.5f, 0.5f});
    EXPECT_EQ(p.particleCount(), 12);
    advance(0.45);
    EXPECT_EQ(p.particleCount(), 12);
    // 0.45 + 0.1 = 0.55 seconds, past the lifetime of 0.5 by more than a frame, so the check does
    // not hang on which frame removes the particles.
    advance(0.1);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ReactivatingReplaysTheEffectFromItsStart) {
    ParticleSystem& p = make(10, {2, 2});
    advance(0.5);
    p.object().setActive(false);
    EXPECT_EQ(p.particleCount(), 0);
    p.object().setActive(true);
    EXPECT_EQ(p.particleCount(), 10);
    for (const auto& particle : p.particles()) EXPECT_EQ(particle.age, 0);
}

TEST_F(ParticleSystemTest, LifetimesFallInsideTheirRange) {
    ParticleSystem& p = make(200, {0.5f, 1.0f});
    // Both start outside the range from their own far side, so the first particle replaces them.
    float lo = 10, hi = 0;
    for (const auto& particle : p.particles()) {
        lo = std::min(lo, particle.lifetime);
        hi = std::max(hi, particle.lifetime);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.0f);
    // Being inside the range is not enough: with 200 draws the extremes must also come near both
    // ends, or a constant lifetime would pass.
    EXPECT_LT(lo, 0.6f);
    EXPECT_GT(hi, 0.9f);
    // Half of the range 0.5 to 1.0 has run out, so about 100 of 200 should be left; the bounds are
    // wide because the draw is random. The next advance reaches 1.05, beyond the longest lifetime.
    advance(0.75);
    EXPECT_GT(p.particleCount(), 20);
    EXPECT_LT(p.particleCount(), 180);
    advance(0.3);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesFlyOutWithinTheirConeAndFall) {
    SceneObject& o = engine().createObject("Fountain");
    o.transform().setPosition({1, 2, 3});
    auto* p = o.addComponent<ParticleSystem>();
    p->playOnEnable = false;
    p->angle = 90;
    p->spread = 20;
    p->speed = {5, 5};
    p->gravity = {0, -10, 0};
    p->lifetime = {5, 5};
    p->Clear();  // the burst of its first enabling, with the defaults
    p->Emit(50);
    for (const auto& particle : p->particles()) {
        EXPECT_EQ(particle.position, (Vec3{1, 2, 3}));
        EXPECT_NEAR(particle.velocity.length(), 5, 1e-4f);
        // The spread of 20 degrees is the full cone, so a particle leans at most 10 degrees from
        // straight up; the extra 0.01 is for rounding.
        EXPECT_GT(particle.velocity.y, 5 * std::cos(10.01f * kDegToRad));
    }
    step(30);  // half a second
    // Gravity takes 10 * 0.5 = 5 off an upward speed that began at 5 or less, which leaves about 0
    // at most.
    for (const auto& particle : p->particles()) EXPECT_LT(particle.velocity.y, 0.1f);
    EXPECT_EQ(p->particleCount(), 50);
}

TEST_F(ParticleSystemTest, TheRateEmitsForItsDurationAndTheCapHolds) {
    SceneObject& o = engine().createObject("Smoke");
    auto* p = o.addComponent<ParticleSystem>();
    p->playOnEnable = false;
    p->burstCount = 0;
    p->rate = 20;
    p->duration = 1;
    p->lifetime = {10, 10};
    p->Clear();
    p->Play();
    advance(2);
    // 20 per second for a duration of 1 gives 20, one either way for frame timing. The lifetime of
    // 10 keeps them all alive through the two seconds.
    EXPECT_NEAR(p->particleCount(), 20, 1);
    EXPECT_FALSE(p->isEmitting());
    p->maxParticles = 25;
    // With about 20 alive and a cap of 25, roughly 5 of the 100 asked for find room.
    p->Emit(100);
    EXPECT_EQ(p->particleCount(), 25);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto positions = [&] {
        ParticleSystem& p = make(20, {3, 3});
        p.gravity = {0, -3, 0};
        advance(0.5);
        std::vector<Vec3> out;
        for (const auto& particle : p.particles()) out.push_back(particle.position);
        return out;
    };
    auto first = positions();
    restartEngine(testsupport::testConfig(log_));
    // The fixture's constructor gave its backend to the engine that has just been replaced, so the
    // new one needs its own.
    renderSystem().setBackend(std::make_unique<NullRenderBackend>(1080, 1920));
    EXPECT_EQ(positions(), first);
}

TEST_F(ParticleSystemTest, LiveParticlesDrawAsQuadsThroughCameras) {
    Camera& cam = makeCamera(Camera::Projection::Perspective);
    cam.clearBackground = false;
    ParticleSystem& p = make(8, {1, 1});
    p.speed = {0, 0};
    p.startSize = {1, 1};
    p.colors = {{1, 0, 0, 1}};
    // Speed, size and colours were set after make had emitted, so the burst is replayed to be born
    // with them.
    p.object().setActive(false);
    p.object().setActive(true);
    step();
    const DrawList& f = renderSystem().lastFrame();
    EXPECT_EQ(f.indices().size(), 8u * 6u);
    // One world unit at distance 10 under a 60 degree view: 1920 / (2 * 10 * tan 30) pixels.
    float side = f.vertices()[1].position.x - f.vertices()[0].position.x;
    EXPECT_NEAR(side, 1920.0f / (20 * std::tan(30 * kDegToRad)), 0.5f);
    // One frame old: the fade to the end tint has just begun.
    EXPECT_NEAR(f.vertices()[0].color.a, 1 - 1 / 60.0f, 1e-4f);
    EXPECT_EQ(f.vertices()[0].color.r, 1);
    advance(0.5);
    // About 0.52 seconds into a life of 1 the alpha is near 0.48, within the tolerance of a half.
    EXPECT_NEAR(renderSystem().lastFrame().vertices()[0].color.a, 0.5f, 0.05f);
}

TEST_F(ParticleSystemTest, AuthoredFieldsAndMethodsComeFromTemplates) {
    engine().resources().addFile("Prefabs/Confetti.json", R"({"name": "Confetti", "components": [
        {"type": "ParticleSystem", "fields": {"burstCount": 7, "lifetime": [0.2, 0.4], "speed": [1, 2],
         "spread": 90, "gravity": [0, -5, 0], "colors": ["#ff0000", "#00ff00"], "endTint": [1, 1, 1, 0],
         "startSize": [0.1, 0.1], "endSize": 0, "spin": [-90, 90], "sortingOrder": 4}}]})");
    SceneObject* o = engine().resources().instantiate("Prefabs/Confetti");
    ASSERT_NE(o, nullptr);
    auto* p = o->getComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->particleCount(), 7) << "fields are set before the object is enabled";
    EXPECT_EQ(p->sortingOrder(), 4);
    const ComponentType* type = TypeRegistry::instance().component("ParticleSystem");
    ASSERT_NE(type, nullptr);
    const MethodInfo* emit = type->findMethod("Emit");
    ASSERT_NE(emit, nullptr);
    // The method is found by name and called on the base class pointer; its 3 particles join the 7
    // of the burst.
    emit->invoke(static_cast<Component*>(p), MethodArgument{3});
    EXPECT_EQ(p->particleCount(), 10);
}

}  // namespace

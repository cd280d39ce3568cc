// One frame of the engine with 10,000 objects: per-frame components, running
// tweens and waiting routines. Reports nanoseconds per object per frame and
// heap allocations per frame once steady.

#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "tools/alloc_counter/alloc_counter.h"

using namespace engine;

namespace {

EngineConfig quietConfig() {
    EngineConfig c;
    c.logToTerminal = false;
    c.readBuildSettings = false;
    return c;
}

class Spinner : public Component {
  public:
    float angle = 0;
    // Writes the transform on every update, so no object is idle in the measured frames. The angle
    // grows without wrapping; a frame of 1/60 s adds 1.5 degrees.
    void update() override {
        angle += 90.0f * Time::deltaTime();
        transform().setLocalEulerAngles({0, 0, angle});
    }
};

class Sleeper : public Component {
  public:
    void start() override { startRoutine(sleep()); }
    // Each wait lasts at least 1000 seconds of game time, about 60000 frames at 60 a second, so
    // the measured cost is that of waiting and not of resuming. The random part spreads the ends.
    Routine sleep() {
        while (true) co_await wait::seconds(1000.0 + static_cast<double>(Random::range(0, 100)));
    }
};

void report(benchmark::State& state, int objects, std::uint64_t allocations) {
    // The rate is objects stepped per second, and kInvert turns it into seconds per object. 100
    // iterations of 10000 objects in 0.5 s give 0.5 / 1000000 s, shown as 500 ns.
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_PerFrameComponents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e(quietConfig());
    for (int i = 0; i < n; ++i) e.createObject("spinner").addComponent<Spinner>();
    // Steps a few frames before the count is read, so that creating the objects and their first
    // frames stay out of both the timing and the allocations.
    e.stepFrames(3);
    std::uint64_t before = allocations::total();
    for (auto _ : state) e.step();
    report(state, n, allocations::total() - before);
}
BENCHMARK(BM_PerFrameComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RunningTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e(quietConfig());
    for (int i = 0; i < n; ++i) {
        // Each object gets its own target height, so no two tweens compute the same movement.
        SceneObject& o = e.createObject("tweened");
        // Long and looping, so that every tween is running in every frame.
        Tween::moveLocal(o, {100, static_cast<float>(i), 0}, 10).setEase(Ease::InOutSine).setLoops(0);
    }
    e.stepFrames(3);
    std::uint64_t before = allocations::total();
    for (auto _ : state) e.step();
    report(state, n, allocations::total() - before);
}
BENCHMARK(BM_RunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e(quietConfig());
    for (int i = 0; i < n; ++i) e.createObject("sleeper").addComponent<Sleeper>();
    // The routines begin in start(), so the objects must have been started and reached their wait
    // before measuring.
    e.stepFrames(3);
    std::uint64_t before = allocations::total();
    for (auto _ : state) e.step();
    report(state, n, allocations::total() - before);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

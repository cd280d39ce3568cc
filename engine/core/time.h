#pragma once
// Frame time. `Time` reads the current engine's clock state.

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;               // scaled seconds since start, this frame included
    double unscaledTime = 0;       // real seconds since start (by the engine's clock)
    double deltaTime = 0;          // scaled duration of this frame
    double unscaledDeltaTime = 0;  // real duration of this frame
    double timeScale = 1;
    std::uint64_t frameCount = 0;  // 1 during the first frame
};

// Where frame durations come from. A fixed clock makes runs repeatable.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the previous call (or since start for the first one).
    virtual double tick() = 0;
    // Real seconds since the clock was made.
    virtual double realtimeSinceStart() const = 0;
    // The game was paused: the next tick() leaves out the time since the
    // last one.
    virtual void resume() {}
};

class FixedClock final : public Clock {
  public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double tick() override {
        elapsed_ += step_;
        return step_;
    }
    double realtimeSinceStart() const override { return elapsed_; }
    double step() const { return step_; }

  private:
    double step_;
    double elapsed_ = 0;
};

// The machine's steady clock. A frame counts at most `maxDelta` seconds, so a
// stall (a debugger, a slow load) does not throw the game forward.
class WallClock final : public Clock {
  public:
    explicit WallClock(double maxDelta = 1.0 / 3.0);
    double tick() override;
    double realtimeSinceStart() const override;
    void resume() override;

  private:
    double maxDelta_;
    std::int64_t startNs_;
    std::int64_t lastNs_;
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static float timeScale();
    // 1 is normal speed, 0.5 half speed, 0 stops scaled time. Negative values
    // are refused.
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
    static float realtimeSinceStartup();
    static const TimeState& state();
};

}  // namespace engine

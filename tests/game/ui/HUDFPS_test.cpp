/*
 * Drives the FPS readout with scripted frame lengths and checks the text it shows. The scripted
 * clock goes into a restarted engine, then a label and the readout are put on one object and
 * joined by hand. Each step takes one duration from the list, so the tests can say on which frame
 * a new reading falls.
 */
#include <gmock/gmock.h>

#include <deque>

#include "engine/ui/text.h"
#include "game/ui/effects/HUDFPS.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Frame durations from a list; the last one repeats.
class ScriptedClock final : public Clock {
  public:
    explicit ScriptedClock(std::deque<double> steps) : steps_(std::move(steps)) {}
    // Needs a non-empty list, since front() is read before the size is checked.
    double tick() override {
        double d = steps_.front();
        if (steps_.size() > 1) steps_.pop_front();
        elapsed_ += d;
        return d;
    }
    double realtimeSinceStart() const override { return elapsed_; }

  private:
    std::deque<double> steps_;
    double elapsed_ = 0;
};

class HUDFPSTest : public testsupport::EngineTest {
  protected:
    // Both components belong to the engine just built, so run() must come before any use of label
    // or hud.
    void run(std::deque<double> frameDurations) {
        auto config = testsupport::testConfig(log_);
        config.clock = std::make_unique<ScriptedClock>(std::move(frameDurations));
        restartEngine(std::move(config));
        SceneObject& o = engine().createObject("FPS");
        label = o.addComponent<Text>();
        hud = o.addComponent<HUDFPS>();
        hud->textViw = label;
    }
    std::string shown() const { return label->text(); }
    Text* label = nullptr;
    HUDFPS* hud = nullptr;
};

TEST_F(HUDFPSTest, AtASteadySixtyTheReadingIsSixtyRefreshedEveryHalfSecond) {
    run({1.0 / 60});
    step();
    EXPECT_EQ(shown(), "60.00 FPS");
    EXPECT_FLOAT_EQ(hud->ReturnCurrentFPS(), 60.0f);
    EXPECT_EQ(HUDFPS::Instance(), hud);
}

TEST_F(HUDFPSTest, TheFirstReadingIsOfTheFirstFrameAloneThenEachIsTheMeanOfAnInterval) {
    // A first frame of 1/32 s; then a half second of 16 frames at 64 per
    // second and 4 at 16 per second.
    std::deque<double> frames{1.0 / 32};
    frames.insert(frames.end(), 16, 1.0 / 64);
    frames.insert(frames.end(), 4, 1.0 / 16);
    frames.push_back(1.0 / 64);
    run(frames);
    step();
    EXPECT_EQ(shown(), "32.00 FPS");
    // 16/64 + 3/16 = 0.4375 s, still short of the half second, so the old reading stands.
    step(19);
    EXPECT_EQ(shown(), "32.00 FPS");
    step();
    // The mean is of the frames' own rates. Dividing 20 frames by 0.5 s would give 40.
    EXPECT_EQ(shown(), "54.40 FPS");  // (16 x 64 + 4 x 16) / 20
}

TEST_F(HUDFPSTest, APausedGameStillGetsReadings) {
    run({1.0 / 64});
    engine().setTimeScale(0);
    step();
    EXPECT_EQ(shown(), "64.00 FPS");
    // The first reading set the count back to 0. 31 frames of 1/64 s leave it one short of the
    // half second.
    step(31);
    EXPECT_EQ(hud->frames, 31);
    step();
    EXPECT_EQ(hud->frames, 0);  // a new reading after half a second of real time
    EXPECT_EQ(shown(), "64.00 FPS");
}

}  // namespace

#pragma once
// A fresh engine per test: fixed 60 Hz clock, memory preferences, the log
// recorded (and kept off the terminal), assertions turned into exceptions.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/recording_log_sink.h"

namespace testsupport {

struct AssertionFailed : std::logic_error {
    using std::logic_error::logic_error;
};

engine::EngineConfig testConfig(std::shared_ptr<engine::RecordingLogSink> log);

class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    engine::Engine& engine() { return *engine_; }
    engine::RecordingLogSink& log() { return *log_; }
    void step(int frames = 1) { engine_->stepFrames(frames); }
    void advance(double seconds) { engine_->advance(seconds); }
    double now() const { return engine_->time().time; }
    std::uint64_t frame() const { return engine_->time().frameCount; }
    // Replaces the engine (the old one is destroyed first).
    void restartEngine(engine::EngineConfig config);

    std::shared_ptr<engine::RecordingLogSink> log_ = std::make_shared<engine::RecordingLogSink>();
    // What recorders saw. Declared before the engine so that it outlives the
    // hooks the engine runs when it is torn down.
    std::vector<std::string> events;
    std::unique_ptr<engine::Engine> engine_;

  private:
    engine::AssertHandler previousHandler_;
};

}  // namespace testsupport

/*
 * Builds and tears down the engine each test runs on, with a handler that turns failed assertions
 * into exceptions a test can expect.
 */
#include "tests/support/engine_test.h"

#include <unistd.h>

namespace testsupport {

engine::EngineConfig testConfig(std::shared_ptr<engine::RecordingLogSink> log) {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the folder.
    engine::EngineConfig c;
    // Whatever a test writes (analytics files, say) stays out of the user's folder.
    c.dataDir = ::testing::TempDir() + "portlumen-test-data-" + std::to_string(::getpid());
    c.clock = std::make_unique<engine::FixedClock>(1.0 / 60.0);
    c.logToTerminal = false;
    c.extraLogSink = std::move(log);
    return c;
}

EngineTest::EngineTest() {
    // Set before the engine is built, so assertions during its construction throw too.
    previousHandler_ =
        engine::setAssertHandler([](const char*, int, const std::string& message) { throw AssertionFailed(message); });
    engine_ = std::make_unique<engine::Engine>(testConfig(log_));
}

EngineTest::~EngineTest() {
    // The engine goes first, so its teardown still runs under the test's handler.
    engine_.reset();
    engine::setAssertHandler(std::move(previousHandler_));
}

void EngineTest::restartEngine(engine::EngineConfig config) {
    // Emptied first because a plain assignment would build the new engine while the old one is
    // still alive.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::move(config));
}

}  // namespace testsupport

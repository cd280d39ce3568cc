// The headless platform: its surface, its clock, and screenshots.

#include <gmock/gmock.h>

#include <filesystem>

#include "engine/platform/frame_loop.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class HeadlessPlatformTest : public testsupport::EngineTest {
  protected:
    // Looked up on each call because attach() replaces the backend; a reference kept across an
    // attach would refer to the old one.
    RenderBackend& screen() { return engine().system<RenderSystem>().backend(); }
    // The process id keeps test processes that run side by side out of each other's directory.
    fs::path dir = fs::path(testing::TempDir()) / ("pl-headless-" + std::to_string(::getpid()));
    ~HeadlessPlatformTest() override { fs::remove_all(dir); }
};

TEST_F(HeadlessPlatformTest, TheRequestedSizeElseItsOwn) {
    HeadlessPlatform platform({720, 1280});
    ASSERT_TRUE(platform.attach(engine()));
    EXPECT_EQ(screen().width(), 720);
    EXPECT_EQ(screen().height(), 1280);
    // The first attach passed no request and got the constructor's size. The second goes to the
    // same platform and engine, so a requested size also wins over a surface already in place.
    SurfaceRequest request;
    request.width = 270;
    request.height = 480;
    ASSERT_TRUE(platform.attach(engine(), request));
    EXPECT_EQ(screen().width(), 270);
    EXPECT_EQ(screen().height(), 480);
}

// Drawn, the screen can be saved; otherwise nothing is drawn, the textures
// are held as a phone's GPU would, and a screenshot is refused once, said.
TEST_F(HeadlessPlatformTest, AReadableScreenIsDrawnAndSaved) {
    HeadlessPlatform platform;
    SurfaceRequest request;
    request.width = 90;
    request.height = 160;
    // This flag alone selects the backend that really draws; the next test leaves it out and gets
    // the null backend.
    request.readable = true;
    ASSERT_TRUE(platform.attach(engine(), request));
    EXPECT_NE(dynamic_cast<OffscreenRenderBackend*>(&screen()), nullptr);
    // Frames are run before saving so that the surface has been through the render path and is not
    // saved straight after its creation.
    FrameLoop(engine(), platform, {.frames = 2}).run();
    fs::create_directories(dir);
    EXPECT_TRUE(platform.saveScreen((dir / "shot.png").string()));
    EXPECT_GT(fs::file_size(dir / "shot.png"), 0u);
}

TEST_F(HeadlessPlatformTest, AnUnreadableScreenDrawsNothingAndIsNotSaved) {
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.attach(engine()));
    EXPECT_NE(dynamic_cast<NullRenderBackend*>(&screen()), nullptr);
    EXPECT_FALSE(platform.saveScreen((dir / "shot.png").string()));
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    // One refused save gives exactly one error, and no file is left behind.
    EXPECT_EQ(log().texts(LogLevel::Error).size(), 1u);
}

TEST_F(HeadlessPlatformTest, AFixedClockThatNeverPauses) {
    HeadlessPlatform platform;
    EngineConfig config;
    // No fixed clock is asked for here, so the one that results is the platform's own choice,
    // unlike the scripted platform, which gets a wall clock from the same call.
    FrameLoop::configure(config, platform);
    EXPECT_NE(dynamic_cast<FixedClock*>(config.clock.get()), nullptr);
    ASSERT_TRUE(platform.attach(engine()));
    FrameLoop loop(engine(), platform, {.frames = 3});
    loop.run();
    EXPECT_EQ(loop.frames(), 3);
    EXPECT_FALSE(engine().applicationPaused());
}

}  // namespace

// The desktop platform on SDL's offscreen video driver: no display needed.
// Events are pushed on SDL's queue as a window system would.

#include <gmock/gmock.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/desktop/desktop_platform.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/mouse_as_touch.h"
#include "tests/engine/platform/desktop/offscreen_window.h"
#include "tests/support/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The loop is built on the engine and the platform, so it is made last and dropped first. Tests
// push SDL events and then call runOnce(), which is when they take effect.
class DesktopPlatformTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        // The dummy driver keeps SDL from opening a sound device, so the tests also run on
        // machines without one.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // offscreenWindow() sets the video driver variables while this argument is evaluated, so
        // they are in place before the platform exists.
        platform = std::make_unique<DesktopPlatform>(desktoptest::offscreenWindow());
        SurfaceRequest request;
        request.notice = "progress is not being saved";
        // When this skips, TearDown still runs with loop empty, and resetting an empty pointer
        // does nothing.
        if (!platform->attach(engine(), request))
            GTEST_SKIP() << "SDL cannot open a window here: " << testing::PrintToString(log().texts());
        loop = std::make_unique<FrameLoop>(engine(), *platform);
    }
    void TearDown() override {
        loop.reset();
        restartEngine(testsupport::testConfig(log_));  // the window goes with the engine, before the platform
        platform.reset();
    }

    // SDL copies the event into its queue, so passing the address of a parameter is enough.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events keep their coordinates in different members of SDL's event
        // union. Both count y from the top of the window.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    static void window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        push(e);
    }

    std::unique_ptr<DesktopPlatform> platform;
    std::unique_ptr<FrameLoop> loop;
};

// The left button is touch 0, as a phone's finger, in pixels from the bottom.
TEST_F(DesktopPlatformTest, TheMouseIsAFinger) {
    mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    ASSERT_TRUE(loop->runOnce());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, kMouseFinger);
    // The window is 160 high, so 40 from the top is 160 - 40 = 120 from the bottom.
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{30, 120}));
    EXPECT_FALSE(engine().system<InputSystem>().mousePresent()) << "no mouse device: a finger";
    mouse(SDL_MOUSEMOTION, 50, 40);
    ASSERT_TRUE(loop->runOnce());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{50, 120}));
    mouse(SDL_MOUSEBUTTONUP, 50, 40);
    loop->runOnce();
    // The release takes one frame to be seen as ended; the touch is gone after the next.
    loop->runOnce();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(loop->frames(), 4);
}

// The event that takes the window away from the player and the one that undoes it.
struct WindowCase {
    const char* name;
    SDL_WindowEventID away, back;
};

// Adds the parameter to the plain fixture, so each case gets the same window and loop as the other
// tests.
class DesktopPause : public DesktopPlatformTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(DesktopPause, OutOfFocusOrMinimisedTheGameStandsStill) {
    ASSERT_TRUE(loop->runOnce());
    window(GetParam().away);
    ASSERT_TRUE(loop->runOnce());
    // While paused, runOnce() still returns true, so the loop lives on and can see the window come
    // back, but the frame count stays at 1.
    ASSERT_TRUE(loop->runOnce());
    EXPECT_TRUE(engine().applicationPaused());
    EXPECT_EQ(loop->frames(), 1);
    window(GetParam().back);
    ASSERT_TRUE(loop->runOnce());
    EXPECT_FALSE(engine().applicationPaused());
    EXPECT_EQ(loop->frames(), 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopPause,
                         testing::Values(WindowCase{"Focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                         WindowCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                         WindowCase{"Hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DesktopPlatformTest, ClosingTheWindowEndsTheLoop) {
    ASSERT_TRUE(loop->runOnce());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The quit event ends the loop before another frame is run, so the count stays at the one
    // frame above.
    EXPECT_FALSE(loop->runOnce());
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(loop->frames(), 1);
}

TEST_F(DesktopPlatformTest, TheNoticeIsInTheTitleAndTheScreenIsSaved) {
    SDL_Window* shown = nullptr;
    // The platform does not hand out its window, so it is looked up by its title among SDL's
    // window ids, which start at 1.
    for (Uint32 id = 1; id < 256 && !shown; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id);
            w && std::string(SDL_GetWindowTitle(w)) == "Port Lumen - progress is not being saved")
            shown = w;
    EXPECT_NE(shown, nullptr);
    ASSERT_TRUE(loop->runOnce());
    // The process id keeps test runs going on at the same time from writing to the same file.
    const fs::path file = fs::path(testing::TempDir()) / ("pl-desktop-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(platform->saveScreen(file.string()));
    // Shows only that something was written; the picture itself is not compared.
    EXPECT_GT(fs::file_size(file), 0u);
    fs::remove(file);
}

}  // namespace

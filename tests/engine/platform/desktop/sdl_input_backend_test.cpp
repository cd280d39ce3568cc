// The SDL input backend on SDL's own event queue: no window or display needed.

#include <gmock/gmock.h>

#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/platform/desktop/sdl_input_backend.h"
#include "tests/support/engine_test.h"

using namespace engine;
using K = PointerEvent::Kind;

namespace {

// Events are pushed on SDL's queue and read back with poll(). Pointer events gather in seen over
// all polls of a test, while the quit, focus and resize flags are returned for each poll alone.
class SdlInputBackendTest : public testsupport::EngineTest {
  protected:
    // Half the window points as drawable pixels, as on a high-density screen.
    PointerSurface surface{180, 320, 90, 160};
    SdlInputBackend backend;
    std::vector<PointerEvent> seen;
    WindowEvents poll(const PointerSurface& s) {
        WindowEvents got = backend.poll(s);
        seen.insert(seen.end(), got.pointers.begin(), got.pointers.end());
        return got;
    }

    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in points as for the
    // mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(SdlInputBackendTest, MouseAndFingersReachTheInputSystemInPixelsFromTheBottom) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 35;
    move.motion.y = 42;
    push(move);
    push(mouseButton(SDL_MOUSEBUTTONUP, 36, 44));
    push(finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
    // SDL can make mouse events from touches and touches from the mouse, marked by these ids. Both
    // must be dropped, or one press would count twice; that leaves three mouse events and one
    // finger.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));  // made up from the finger
    push(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));   // made up from the mouse
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    EXPECT_TRUE(poll(surface).quit);
    std::vector<PointerEvent> mouse, fingers;
    for (const auto& e : seen) (e.isTouch ? fingers : mouse).push_back(e);
    EXPECT_EQ(seen.size(), 4u);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0].kind, K::Down);
    EXPECT_EQ(mouse[0].id, 0);
    // Two pixels to a point: x = 30 * 2 = 60, and y = 320 - 40 * 2 = 240 from the bottom.
    EXPECT_EQ(mouse[0].position, (Vec2{60, 240}));
    EXPECT_EQ(mouse[1].kind, K::Move);
    EXPECT_EQ(mouse[1].position, (Vec2{70, 236}));
    EXPECT_EQ(mouse[2].kind, K::Up);
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_EQ(fingers[0].kind, K::Down);
    EXPECT_EQ(fingers[0].id, 5);
    // 0.5 * 180 = 90 across, and 320 - 0.25 * 320 = 240 up.
    EXPECT_EQ(fingers[0].position, (Vec2{90, 240}));
    // A quit is reported by the poll that reads it and does not stick.
    EXPECT_FALSE(poll(surface).quit);
}

TEST_F(SdlInputBackendTest, LosingTheFocusCancelsWhatIsHeldAndIsReported) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40));
    push(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(window);
    window.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(window);
    WindowEvents got = poll(surface);
    EXPECT_EQ(got.focused, false);
    EXPECT_EQ(got.minimized, true);
    // Two downs and one cancel for each; minimising after the focus is lost adds no further
    // cancels.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].kind, K::Cancel);
    EXPECT_EQ(seen[3].kind, K::Cancel);
    // Fed to the input system, nothing stays held.
    InputSystem& input = engine().system<InputSystem>();
    for (const auto& e : seen) input.feed(e);
    // Gives the canceled touch time to be shown as ended and then dropped.
    step(3);
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputBackendTest, CtrlWithTheLeftButtonIsTwoFingers) {
    // A mouse event carries no modifier keys, so Ctrl is set as SDL's global key state. It is
    // cleared after the poll so that later tests do not find it held.
    SDL_SetModState(KMOD_LCTRL);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40));
    poll(surface);
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].isTouch);
    EXPECT_TRUE(seen[1].isTouch);
    EXPECT_EQ(seen[0].position, (Vec2{60, 240}));
    // The middle of the drawable is (90, 160), so (60, 240) is mirrored to (180 - 60, 320 - 240).
    EXPECT_EQ(seen[1].position, (Vec2{120, 80}));  // mirrored through the middle
}

TEST_F(SdlInputBackendTest, AResizeStopsThePollSoThatLaterEventsUseTheNewSize) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    push(resize);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_TRUE(poll(surface).resized);
    // The press stays in the queue behind the resize, as its position cannot be converted until
    // the caller passes the new surface.
    EXPECT_TRUE(seen.empty());
    PointerSurface bigger{360, 640, 90, 160};
    EXPECT_FALSE(poll(bigger).resized);
    ASSERT_EQ(seen.size(), 1u);
    // Four pixels to a point now: 10 * 4 = 40 and 640 - 10 * 4 = 600. With the old surface it
    // would have been (20, 300).
    EXPECT_EQ(seen[0].position, (Vec2{40, 600}));
}

}  // namespace

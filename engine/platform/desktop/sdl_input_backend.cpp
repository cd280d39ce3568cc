/*
 * Turns SDL's event queue into one WindowEvents per poll. Pointer events go through the pinch
 * filter on their way out, so one mouse event may become two finger events. The lists of held
 * buttons and fingers last from poll to poll: they decide which buttons a mouse move is reported
 * for and what is cancelled when the focus goes.
 */
#include "engine/platform/desktop/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
// SDL counts left 1, middle 2, right 3, while the ids here are left 0, right 1, middle 2, so the
// last two swap. Further buttons move down by one: 4 becomes 3.
std::uint8_t buttonId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return static_cast<std::uint8_t>(button - 1);
    }
}

// Scales window points to pixels and turns y upwards. With 400x300 points on 800x600 pixels, the
// point (100, 50) becomes (200, 500). A side of 0 points gets scale 1 instead of a division by
// zero.
Vec2 mousePixels(const PointerSurface& s, int x, int y) {
    float sx = s.pointWidth > 0 ? static_cast<float>(s.drawWidth) / static_cast<float>(s.pointWidth) : 1.0f;
    float sy = s.pointHeight > 0 ? static_cast<float>(s.drawHeight) / static_cast<float>(s.pointHeight) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(s.drawHeight) - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window from the top left, so they need the pixel
// size and no point scale: y 0.25 of 600 pixels becomes 450.
Vec2 fingerPixels(const PointerSurface& s, float x, float y) {
    return {x * static_cast<float>(s.drawWidth), (1 - y) * static_cast<float>(s.drawHeight)};
}
}  // namespace

SdlInputBackend::SdlInputBackend() {
    started_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!started_) Log::error(std::string("SDL events do not start, so there is no input: ") + SDL_GetError());
}

SdlInputBackend::~SdlInputBackend() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

WindowEvents SdlInputBackend::poll(const PointerSurface& surface) {
    WindowEvents out;
    if (!started_) return out;
    // Ctrl with the left button: two fingers, for trying pinches.
    const Vec2 middle{static_cast<float>(surface.drawWidth) / 2, static_cast<float>(surface.drawHeight) / 2};
    // The filter sees every pointer event, not just presses with Ctrl, because a pinch in progress
    // must also get the moves, the release and the cancel of its button.
    auto pointer = [&](PointerEvent::Kind kind, bool touch, std::int64_t id, Vec2 pos) {
        bool pinchKey = (SDL_GetModState() & KMOD_CTRL) != 0;
        pinch_.filter({kind, touch, id, pos}, pinchKey, middle, out.pointers);
    };
    SDL_Event e;
    // `resized` is tested before SDL_PollEvent, so no event is taken off the queue and lost once a
    // resize was seen.
    while (!out.resized && SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                out.minimized = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.minimized = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    out.resized = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.focused = true;
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    out.minimized = true;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    out.minimized = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.focused = false;
                    // The cancels carry no real position; for a pinch the filter puts in the last
                    // one it saw. They go out before the lists are cleared, as the lists say what
                    // to cancel.
                    for (std::uint8_t b : heldButtons_) pointer(PointerEvent::Kind::Cancel, false, b, {});
                    for (std::int64_t f : heldFingers_) pointer(PointerEvent::Kind::Cancel, true, f, {});
                    heldButtons_.clear();
                    heldFingers_.clear();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry these
                std::uint8_t id = buttonId(e.button.button);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                auto held = std::find(heldButtons_.begin(), heldButtons_.end(), id);
                // The id is listed once even if a second press arrives, so that a move is not
                // reported twice.
                if (down && held == heldButtons_.end()) heldButtons_.push_back(id);
                if (!down && held != heldButtons_.end()) heldButtons_.erase(held);
                pointer(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, false, id,
                        mousePixels(surface, e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // One move for each held button, so a mouse that merely hovers reports nothing.
                for (std::uint8_t b : heldButtons_)
                    pointer(PointerEvent::Kind::Move, false, b, mousePixels(surface, e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
                std::int64_t f = e.tfinger.fingerId;
                auto held = std::find(heldFingers_.begin(), heldFingers_.end(), f);
                PointerEvent::Kind kind = PointerEvent::Kind::Move;
                if (e.type == SDL_FINGERDOWN) {
                    kind = PointerEvent::Kind::Down;
                    if (held == heldFingers_.end()) heldFingers_.push_back(f);
                } else if (e.type == SDL_FINGERUP) {
                    kind = PointerEvent::Kind::Up;
                    if (held != heldFingers_.end()) heldFingers_.erase(held);
                }
                pointer(kind, true, f, fingerPixels(surface, e.tfinger.x, e.tfinger.y));
                break;
            }
            default:
                break;
        }
    }
    return out;
}

}  // namespace engine

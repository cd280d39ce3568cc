#pragma once
// What the game needs from the machine it runs on, in one interface: a
// surface to draw on, pointer and touch input, a sound device, haptics, a
// preference store, the device's language, internet reachability, and
// whether the game is in sight and has the focus. One folder per platform
// implements it, one file per piece: desktop/ (an SDL window), web/ (a page's
// canvas), headless/ (no window, a fixed clock). docs/platforms.md is the
// template for another one.
//
// The frame loop (frame_loop.h) drives it. A program makes the platform,
// lets FrameLoop::configure() take its clock and storage into the engine's
// configuration, makes the engine, attach()es the platform to it, and runs
// the loop, which polls it before every frame:
//
//     engine::HeadlessPlatform platform({1080, 1920});
//     engine::EngineConfig config;
//     engine::FrameLoop::configure(config, platform);
//     engine::Engine engine(std::move(config));
//     platform.attach(engine);
//     engine::FrameLoop(engine, platform).run();
//
// A piece a platform lacks keeps the engine's own, which does nothing: the
// null sound output keeps the same time silently, the engine's haptics drop
// every request and say so once in the log, no locale starts the game in its
// first language. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/pointer_event.h"

namespace engine {

class AudioBackend;
class Engine;
class Haptics;
class PreferenceBackend;
class Reachability;
class RenderBackend;

// What the platform says about the game between frames.
struct PlatformState {
    bool focused = true;  // the window has the keyboard focus; the page is the active one
    bool hidden = false;  // minimised, or a page out of sight: the game stands still and is quiet
    bool quit = false;    // the window was closed: the loop ends
};

// What a program asks of the surface; each platform takes what applies to it.
struct SurfaceRequest {
    // Pixels, for a platform without a size of its own (headless); 0: its default.
    int width = 0, height = 0;
    // saveScreen() will be asked for: every frame is kept readable, and a
    // window draws as fast as it can rather than at the display's pace.
    bool readable = false;
    // A problem the player must see at once (the progress is not being kept):
    // a window's title says it.
    std::string notice;
};

class Platform {
  public:
    virtual ~Platform();
    // "desktop", "web", "headless", for logs.
    virtual const char* name() const = 0;

    // ---- Before the engine is made (FrameLoop::configure) ----

    // Frames step a fixed 1/60 s as fast as they can go, the same frames on
    // every run, rather than following the wall clock.
    virtual bool fixedClock() const { return false; }
    // The preference store's backend; null: a file in the data folder.
    virtual std::unique_ptr<PreferenceBackend> makeStorage();

    // ---- The pieces attach() gives the engine ----

    // The device's language ("es_ES.UTF-8", "es-ES"); empty when it does not
    // say, and the game starts in its first language.
    virtual std::string locale() const { return {}; }
    // The screen; null when there is none, with the reason in the log.
    virtual std::unique_ptr<RenderBackend> makeSurface(const SurfaceRequest& request) = 0;
    // The sound output; null: the engine's null backend, which keeps the
    // same time without a device.
    virtual std::unique_ptr<AudioBackend> makeAudio();
    // Null: the engine's own, which drops every request and says so once.
    virtual std::unique_ptr<Haptics> makeHaptics();
    // Null: the engine's own, which reads the system's network interfaces.
    virtual std::unique_ptr<Reachability> makeReachability();

    // Gives the engine the surface, the sound, the haptics and the
    // reachability, in that order; false, with nothing given, when there is
    // no surface. The engine must outlive the platform's polls.
    bool attach(Engine& engine, const SurfaceRequest& request = {});
    // The engine attached to, or null.
    Engine* engine() const { return engine_; }

    // ---- Each frame (FrameLoop) ----

    // Appends the pointer events since the last call to `pointers`, in
    // drawable pixels from the bottom left, and brings state() up to date.
    // The mouse's left button comes as a finger (mouse_as_touch.h), so that
    // what reads touches sees a mouse as it sees a phone's finger.
    void poll(std::vector<PointerEvent>& pointers);
    const PlatformState& state() const { return state_; }
    // Called when the state changes outside poll() (a page hidden while the
    // browser runs no frames); empty: nobody listens.
    void setStateListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Whether losing the focus pauses the game too (a desktop window), or
    // only being out of sight does (a page, a phone).
    virtual bool pausesWhenUnfocused() const { return false; }
    // While paused, between two polls: a window sleeps a little; the
    // browser calls back when it is time.
    virtual void idle() {}
    // Writes what the screen shows now as a PNG; false when it cannot, with
    // the reason in the log.
    virtual bool saveScreen(const std::string& file);

  protected:
    // The platform's own events since the last call: its mouse and fingers,
    // and any change of state through setState().
    virtual void readEvents(std::vector<PointerEvent>& pointers) = 0;
    // Changes the state; the listener hears of a change.
    void setState(const PlatformState& state);

  private:
    Engine* engine_ = nullptr;
    PlatformState state_;
    std::function<void()> listener_;
    bool toldNoScreen_ = false;
};

}  // namespace engine

#pragma once
// The one frame loop of every program: the window, the browser and headless
// runs. Each pass asks the platform what happened (its pointer events and its
// state), applies focus and pause to the engine, and unless paused feeds the
// pointers to the input system and steps one frame, which draws and presents
// in its render phase. A program's tools (the built-in player, a replay, the
// frame statistics, the page's frame timer) ride on the passes.
//
//     FrameLoop loop(engine, platform, {.frames = 600});
//     loop.add(player);
//     loop.run();                        // the window and headless
//     // or, in a browser: one runOnce() per animation frame
//
// Paused (the platform hidden, or unfocused where that pauses) a pass steps
// nothing and counts no frame: the platform idles until the next poll. The
// loop ends when the platform quits, a tool says so, or the frame limit is
// reached.

#include <memory>
#include <vector>

#include "engine/input/pointer_event.h"

namespace engine {

class Engine;
struct EngineConfig;
class Platform;

class FrameLoop {
  public:
    // Something that rides on the loop's passes. Tools added later sit
    // closer to the step: their beforeStep() runs later and their
    // afterStep() earlier.
    class Tool {
      public:
        virtual ~Tool() = default;
        // A pass begins, before the platform is polled (it may turn out
        // paused and step nothing).
        virtual void passBegins() {}
        // Before the step of `frame` (1 for the first); false ends the loop
        // before it.
        virtual bool beforeStep(long frame) {
            (void)frame;
            return true;
        }
        // After the step of `frame`; false ends the loop.
        virtual bool afterStep(long frame) {
            (void)frame;
            return true;
        }
    };

    struct Options {
        long frames = 0;  // the loop ends after this many frames; 0: no limit
        // The platform's pointers reach the input system; off while a
        // replay feeds the input.
        bool platformPointers = true;
    };

    // The engine's clock and preference store for a run on `platform`: a
    // fixed 1/60 s step when `fixedClock` or the platform has no wall clock
    // (headless), else the wall clock; the platform's storage unless the
    // config names one.
    static void configure(EngineConfig& config, Platform& platform, bool fixedClock = false);

    // The platform must be attached to the engine; both outlive the loop,
    // which listens to the platform's state changes while it lives (one loop
    // a platform at a time).
    FrameLoop(Engine& engine, Platform& platform, Options options);
    FrameLoop(Engine& engine, Platform& platform);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The tool lives as long as the loop.
    void add(Tool& tool);

    // One pass; false once the loop has ended.
    bool runOnce();
    // Passes until the loop ends.
    void run();

    // Frames stepped so far.
    long frames() const { return frames_; }
    bool ended() const { return ended_; }

  private:
    // Focus and pause from the platform's state; a quit ends the loop.
    void applyState();

    Engine& engine_;
    Platform& platform_;
    Options options_;
    std::vector<Tool*> tools_;
    std::vector<PointerEvent> pointers_;  // kept for its room: a frame allocates nothing
    long frames_ = 0;
    bool ended_ = false;
};

}  // namespace engine

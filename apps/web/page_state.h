#pragma once
// What the page publishes about the running game, as JSON, for the browser
// test and the benchmark to read instead of guessing from pixels:
//
//   frame, time, scene      the frame number, the game's unscaled seconds and
//                           the active scene's name
//   level                   the stored level index ("PlayerPrebs_currentLevel",
//                           0 when absent) and the loaded level object's name
//   panels                  the open panels' names, by layer order
//   buttons                 buttons a tap would reach now: name, path in the
//                           hierarchy, the open panel holding it (or null),
//                           label, rectangle in CSS pixels from the page's
//                           top left (where a tap lands)
//   uiInput                 whether the UI takes input (off during press effects)
//   switches                the stored sound switches "SFX", "Music", "Haptic"
//                           (null while not stored)
//   storage                 "localStorage" or "memory", and the problem if any
//   audio, paused           "none", "locked", "running" or "muted"; whether
//                           the page is hidden and the game stands still
//   input                   touchCount: the touches on the screen now (a mouse's
//                           left button is one, as in the window); gestures: what
//                           the gesture detector raised since the page started
//                           (down, up, click, drag steps, and dragOneTouch: drag
//                           steps made with exactly one touch, which pan the
//                           camera), see gesture_probe.h

#include <string>

namespace engine {
class Engine;
}
class GestureProbe;

struct PageFacts {
    double cssPerPixel = 1;          // CSS pixels per canvas pixel
    double cssLeft = 0, cssTop = 0;  // where the canvas sits on the page
    std::string storageProblem;
    std::string audio;
    bool paused = false;
    const GestureProbe* gestures = nullptr;  // null: none counted yet
};

std::string pageStateJson(engine::Engine& engine, const PageFacts& facts);

#pragma once
// The UI system: keeps the canvases and the UI input dispatchers of the
// engine. In the input phase, after the input system (order 10), it lays the
// root canvases out for the screen, keeps every press that lands on a UI
// element from the colliders under it (whether or not a dispatcher is on:
// a visible panel always covers the world; an invisible touch area does
// not), and lets the current dispatcher
// deliver pointer events, if it is switched on. Canvases draw themselves as
// screen layers of the render system.

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/hit_target.h"

namespace engine {

class Canvas;
class Graphic;
class UIInputDispatcher;
class Camera;

class UISystem final : public EngineSystem {
  public:
    static constexpr int kOrder = 10;
    explicit UISystem(Engine& engine);

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    // Enabled root canvases, in drawing order: the last is drawn on top.
    // The second form fills `out`, keeping its room: it allocates nothing
    // once `out` has grown.
    std::vector<Canvas*> drawOrder() const;
    void drawOrder(std::vector<Canvas*>& out) const;
    // The graphics taking pointer input now, topmost first, into `out`
    // (its room kept).
    void hitTargets(std::vector<HitTarget>& out) const;

    void addDispatcher(UIInputDispatcher& d);
    void removeDispatcher(UIInputDispatcher& d);
    // Makes `d` the current dispatcher (it was enabled).
    void makeCurrent(UIInputDispatcher& d);
    UIInputDispatcher* currentDispatcher() const;

    // Lays every enabled root canvas out for the current screen.
    void layout();
    // The topmost graphic taking pointer input under a screen point (pixels,
    // y up), or null.
    Graphic* raycast(Vec2 screenPoint);

    void step() override;

  private:
    void claimPresses();

    Engine& engine_;
    std::vector<Canvas*> canvases_;                            // in the order they were enabled
    std::vector<Canvas*> frameCanvases_;                       // layout()'s copy of canvases_
    std::vector<Handle<UIInputDispatcher>> dispatchers_;       // the current one last
    std::vector<Handle<UIInputDispatcher>> frameDispatchers_;  // step()'s copy of dispatchers_
    // Kept room of drawOrder(), hitTargets(), raycast() and claimPresses().
    mutable std::vector<const Camera*> cameras_;
    mutable std::vector<Canvas*> order_;
    std::vector<HitTarget> raycastTargets_;
    std::vector<HitTarget> pressTargets_;
};

}  // namespace engine

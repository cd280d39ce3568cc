#pragma once
// A canvas: the root of a UI hierarchy, drawn on the screen.
//
// Scaling: the canvas is laid out in canvas units against a reference
// resolution (1080 x 1920, portrait). It is scaled by the largest factor at
// which the whole reference area fits its screen area,
//     scaleFactor = min(screenWidth / 1080, screenHeight / 1920),
// and its rectangle then covers the whole screen area, so the other axis
// gets extra room: a taller phone gives a taller canvas, a wider tablet a
// wider one. Elements anchored to the edges follow them.
//
// Render modes: an overlay canvas covers the screen and draws after every
// camera. A camera canvas covers that camera's viewport and draws right
// after the camera's world, in the camera's order; when its camera is
// missing or switched off it draws as an overlay. Among the canvases of one
// camera, and among overlays, lower sortingOrder draws first.
//
// A root canvas (one with no canvas above it) drives its own UIRect and
// transform: its rectangle is the canvas size, centred, and its transform
// maps canvas units to screen pixels, so that the world x and y of every
// element under it are screen pixels (y up), as pointer data gives them.
// A canvas under another canvas is drawn as part of that one, in hierarchy
// order; disabling it hides its part.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class UIRect;

class Canvas final : public Component, public ScreenLayer {
  public:
    enum class RenderMode { Overlay, Camera };
    static constexpr Vec2 kReferenceResolution = RenderSystem::kReferenceScreen;

    // Authored.
    RenderMode renderMode = RenderMode::Overlay;
    Handle<Camera> camera;  // for RenderMode::Camera
    Vec2 referenceResolution = kReferenceResolution;
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen area of this size.
    static float scaleFor(Vec2 screenArea, Vec2 reference);

    // As of the last layout.
    float scaleFactor() const { return scale_; }
    // The canvas's size in canvas units.
    Vec2 size() const;
    // The screen area the canvas covers, pixels from the bottom left.
    Rect screenArea(int screenWidth, int screenHeight) const;
    // No canvas above it.
    bool isRootCanvas() const;
    // The camera it draws after, or null when it draws as an overlay.
    const Camera* drawCamera() const;

    // Sizes and places a root canvas for the screen; the UI system calls it
    // before input dispatch and before drawing.
    void layout(int screenWidth, int screenHeight);

    const Camera* layerCamera() const override { return drawCamera(); }
    int layerSortOrder() const override { return sortingOrder; }
    void drawLayer(DrawList& list, int screenWidth, int screenHeight) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void drawTree(float screenHeight, DrawList& list);

    float scale_ = 1;
    UIMesh mesh_;  // one graphic's triangles at a time, kept to keep its room
};

}  // namespace engine

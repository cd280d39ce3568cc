#pragma once
// Rendering: in the render phase the render system asks every enabled camera
// (in ascending depth) to draw its world renderers, each followed by the
// screen layers (canvases) bound to that camera, then the overlay layers; the
// resulting draw list goes to the backend. Screen size comes from the backend.

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;

// Where frames go: a window, an offscreen surface, the browser, or nowhere.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // The drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws one frame: clear colour first, then the list in order.
    virtual void present(const DrawList& frame, Color clear) = 0;
};

// A screen-space layer, such as a canvas. Layers bound to a camera draw right
// after that camera's world; the others (overlays) draw last, in sortOrder.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual const Camera* layerCamera() const = 0;  // null: overlay
    virtual int layerSortOrder() const = 0;
    virtual void drawLayer(DrawList& list, int screenWidth, int screenHeight) = 0;
};

// Something drawn in the world by cameras (sprites, particles).
class WorldRenderer {
public:
    virtual ~WorldRenderer() = default;
    // Lower orders draw first; within an order, farther from the camera first.
    virtual int sortingOrder() const { return 0; }
    virtual Vec3 sortPosition() const = 0;
    virtual void drawWorld(DrawList& list, const Camera& camera) = 0;
};

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The null backend until another is set.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    int screenWidth() const;
    int screenHeight() const;

    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addLayer(ScreenLayer& layer);
    void removeLayer(ScreenLayer& layer);
    void addRenderer(WorldRenderer& r);
    void removeRenderer(WorldRenderer& r);
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // The draw list of the last frame (for tests and screenshots).
    const DrawList& lastFrame() const { return frame_; }
    // Builds and presents a frame now (used by step() in the render phase).
    void render();
    void step() override { render(); }

private:
    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Camera*> cameras_;
    std::vector<ScreenLayer*> layers_;
    std::vector<WorldRenderer*> renderers_;
    DrawList frame_;
};

// The screen in pixels (the render backend's drawable size).
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace engine

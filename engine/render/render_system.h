#pragma once
// Rendering: in the render phase the render system asks every enabled camera
// (in ascending depth; equal depths in the order they were enabled) to draw
// its world renderers, each followed by the screen layers (canvases) bound to
// that camera, then the overlay layers; the resulting draw list goes to the
// backend. Screen size comes from the backend.
//
// For each camera: its viewport is filled with its background colour when it
// clears; world renderers on the layers of its culling mask draw in ascending
// sorting order, and within one order farther from the camera first (the
// distance along the camera's axis), then in the order they were enabled;
// the world and the camera's layers are clipped to the viewport. Layers draw in ascending sort
// order, then in the order they were added. A layer whose camera is not
// drawing this frame is drawn with the overlays, so a canvas never vanishes
// because its camera went away.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/drawing_cache.h"
#include "engine/render/sprite.h"

namespace engine {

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
    // A texture a scene load made, to be drawn later: a backend that uploads
    // textures may do it now rather than in the frame that first draws it,
    // and keep it while the texture lives. Nothing by default.
    virtual void prepareTexture(const std::shared_ptr<const Texture>&) {}
    // Bytes of textures the backend keeps a copy of (a GPU's memory); 0
    // when it does not say.
    virtual std::size_t heldTextureBytes() const { return 0; }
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
    // 0..31; a camera draws the layers set in its culling mask.
    virtual int renderLayer() const { return 0; }
    virtual void drawWorld(DrawList& list, const Camera& camera) = 0;

  private:
    friend class RenderSystem;
    static constexpr std::size_t kNotRegistered = static_cast<std::size_t>(-1);
    // Its place in the render system's list, so that adding and removing
    // take constant time however many renderers there are.
    std::size_t renderSlot_ = kNotRegistered;
};

class RenderSystem final : public EngineSystem {
  public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The null backend until another is set.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    const RenderBackend& backend() const { return *backend_; }
    int screenWidth() const;
    int screenHeight() const;

    // Drawings (vector sprites) are authored for a portrait screen of this
    // many pixels, the canvases' reference resolution too.
    static constexpr Vec2 kReferenceScreen{1080, 1920};
    // Texture pixels per authored pixel for drawings loaded now: the factor
    // that fits the reference screen into this one, as a canvas scales its
    // reference area, min(width / 1080, height / 1920). A drawing shown at
    // its authored size thus gets one texture pixel per screen pixel.
    float drawingScale() const;
    // Keeps drawn sprites on disk in `folder` between runs; empty: not kept
    // (the default).
    void setDrawingCache(std::string folder);
    DrawingCache* drawingCache() { return drawingCache_.get(); }
    // Drawings a scene load made ahead, in slices, kept by drawingKey()
    // until their sprite loads.
    void keepDrawn(std::string key, Sprite sprite);
    std::optional<Sprite> takeDrawn(const std::string& key);
    bool isDrawn(const std::string& key) const { return drawn_.count(key) != 0; }

    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addLayer(ScreenLayer& layer);
    void removeLayer(ScreenLayer& layer);
    void addRenderer(WorldRenderer& r);
    void removeRenderer(WorldRenderer& r);
    // Registered cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // How `camera` maps the world onto this frame's screen. While the camera
    // draws its world renderers this is worked out once for all of them;
    // otherwise it is worked out now.
    const ScreenProjection& projection(const Camera& camera);

    // The colour of the screen under every camera (default black).
    void setClearColor(Color c) { clear_ = c; }
    Color clearColor() const { return clear_; }

    // The draw list of the last frame (for tests and screenshots). Its
    // texture pointers are only good until the objects that drew are gone.
    const DrawList& lastFrame() const { return frame_; }
    // Saves the next frame as a PNG, drawn by the software rasteriser whatever
    // the backend (the same pixels as the offscreen backend).
    void requestScreenshot(std::string file);
    // Builds and presents a frame now (used by step() in the render phase).
    void render();
    void step() override { render(); }

  private:
    void drawCamera(Camera& camera, int width, int height);
    void drawLayers(const std::vector<ScreenLayer*>& layers, int width, int height);

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<DrawingCache> drawingCache_;
    std::map<std::string, Sprite> drawn_;
    std::vector<Camera*> cameras_;
    std::vector<ScreenLayer*> layers_;
    std::vector<WorldRenderer*> renderers_;  // in the order they were added; null: removed
    bool rendererHoles_ = false;
    DrawList frame_;
    Color clear_{0, 0, 0, 1};
    std::vector<std::string> screenshots_;
    bool rendering_ = false;
    const Camera* projected_ = nullptr;  // the camera whose world is being drawn
    ScreenProjection projection_;
    ScreenProjection otherProjection_;  // asked for while no camera, or another, draws
    // Scratch lists of a frame; entries removed while drawing are nulled.
    std::vector<Camera*> frameCameras_;
    std::vector<const Camera*> drawnCameras_;
    std::vector<ScreenLayer*> frameLayers_;
    struct Sorted {
        WorldRenderer* renderer;
        int order;
        float distance;
        std::size_t sequence;
    };
    std::vector<Sorted> frameRenderers_;
};

// The screen in pixels (the render backend's drawable size).
class Screen {
  public:
    static int width();
    static int height();
};

}  // namespace engine

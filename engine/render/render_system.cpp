/*
 * Builds each frame as one draw list and hands it to the backend. Cameras, layers and renderers
 * register as raw pointers; render() copies the cameras and layers into scratch lists, sorts them,
 * lets drawCamera() gather and draw the world for each active camera, then draws the remaining
 * layers. Objects may unregister while the frame is being drawn: the remove methods then null
 * their scratch entries instead of erasing them, so the loops stay valid and skip the gaps.
 * Screenshots are drawn from the same finished list after it has been presented.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "engine/render/null_backend.h"
#include "engine/render/software_rasterizer.h"

namespace engine {

namespace {
// An item already in the list keeps its place, so registering again does not change the draw
// order.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
// The size stays the same, so a loop that is walking the list can go on and just meets a null.
template <class T>
void nullOut(std::vector<T*>& list, T* item) {
    std::replace(list.begin(), list.end(), item, static_cast<T*>(nullptr));
}
// Stable, and without the buffer std::stable_sort takes: these lists are a
// handful of cameras and layers, sorted every frame.
template <class T, class Less>
void stableSortInPlace(std::vector<T>& list, Less less) {
    // An insertion sort: depths 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. The strict comparison
    // stops at an equal neighbour, which keeps ties in registration order.
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine)
    : EngineSystem(FramePhase::Render), engine_(engine), backend_(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    // backend_ is never null, so the size queries and render() use it unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

int RenderSystem::screenWidth() const {
    return backend_->width();
}
int RenderSystem::screenHeight() const {
    return backend_->height();
}

float RenderSystem::drawingScale() const {
    const auto w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
    // Without a drawable area the ratios would be zero, so drawings keep their authored scale.
    if (!(w > 0) || !(h > 0)) return 1;
    // The tighter side decides: on 1080 x 2400 the ratios are 1 and 1.25, giving 1.
    return std::min(w / kReferenceScreen.x, h / kReferenceScreen.y);
}

void RenderSystem::setDrawingCache(std::string folder) {
    drawingCache_ = folder.empty() ? nullptr : std::make_unique<DrawingCache>(std::move(folder));
}

void RenderSystem::keepDrawn(std::string key, Sprite sprite) {
    drawn_[std::move(key)] = std::move(sprite);
}

// Hands the sprite over once: the entry is erased, so a second call with the same key finds
// nothing.
std::optional<Sprite> RenderSystem::takeDrawn(const std::string& key) {
    auto it = drawn_.find(key);
    if (it == drawn_.end()) return std::nullopt;
    Sprite s = std::move(it->second);
    drawn_.erase(it);
    return s;
}

void RenderSystem::addCamera(Camera& c) {
    addOnce(cameras_, &c);
}
void RenderSystem::removeCamera(Camera& c) {
    removeFrom(cameras_, &c);
    if (rendering_) nullOut(frameCameras_, &c);
}
void RenderSystem::addLayer(ScreenLayer& layer) {
    addOnce(layers_, &layer);
}
void RenderSystem::removeLayer(ScreenLayer& layer) {
    removeFrom(layers_, &layer);
    if (rendering_) nullOut(frameLayers_, &layer);
}
void RenderSystem::addRenderer(WorldRenderer& r) {
    // The slot doubles as the registered mark, so a second add is ignored without a search.
    if (r.renderSlot_ != WorldRenderer::kNotRegistered) return;
    r.renderSlot_ = renderers_.size();
    renderers_.push_back(&r);
}

void RenderSystem::removeRenderer(WorldRenderer& r) {
    if (r.renderSlot_ == WorldRenderer::kNotRegistered) return;
    renderers_[r.renderSlot_] = nullptr;  // closed up before the next frame draws
    r.renderSlot_ = WorldRenderer::kNotRegistered;
    rendererHoles_ = true;
    // The frame's sorted list holds its own copies of the pointer, which must go too or
    // drawCamera() would call a renderer that has left.
    if (rendering_)
        for (Sorted& s : frameRenderers_)
            if (s.renderer == &r) s.renderer = nullptr;
}

// For a camera other than the one drawing, the result sits in one shared member, so the reference
// shows the new values after the next such call.
const ScreenProjection& RenderSystem::projection(const Camera& camera) {
    if (&camera == projected_) return projection_;
    otherProjection_ = camera.screenProjection(screenWidth(), screenHeight());
    return otherProjection_;
}

void RenderSystem::requestScreenshot(std::string file) {
    screenshots_.push_back(std::move(file));
}

void RenderSystem::drawCamera(Camera& camera, int width, int height) {
    const ScreenProjection proj = camera.screenProjection(width, height);
    // Written as !(x > 0) so that NaN sizes are turned away too, before lround() gets them.
    if (!std::isfinite(proj.x) || !std::isfinite(proj.y) || !(proj.width > 0) || !(proj.height > 0)) return;
    ClipRect viewport{static_cast<int>(std::lround(proj.x)), static_cast<int>(std::lround(proj.y)),
                      static_cast<int>(std::lround(proj.width)), static_cast<int>(std::lround(proj.height))};
    // A width of 0.4 rounds to 0, and a clip of zero width means "no clipping" to the window
    // backend, so such a viewport must stop here.
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const ClipRect clip = viewport == ClipRect{0, 0, width, height} ? ClipRect{} : viewport;
    frame_.setTexture(nullptr);
    frame_.setClip(clip);
    if (camera.clearBackground) frame_.addRect(proj.x, proj.y, proj.width, proj.height, camera.background);

    // An empty mask skips only the world; the camera's layers below still draw.
    if (camera.cullingMask != 0) {
        const Vec3 eye = camera.transform().position();
        const Vec3 forward = camera.transform().forward();
        frameRenderers_.clear();
        for (std::size_t i = 0; i < renderers_.size(); ++i) {
            WorldRenderer* r = renderers_[i];
            if (!r || !camera.drawsLayer(r->renderLayer())) continue;
            // Distance is measured along the view axis: an offset of (3, 0, 10) with forward (0,
            // 0, 1) counts as 10.
            frameRenderers_.push_back({r, r->sortingOrder(), (r->sortPosition() - eye).dot(forward), i});
        }
        auto before = [](const Sorted& a, const Sorted& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;
            // The slot index settles ties, so std::sort gives one definite order although it is
            // not stable.
            return a.sequence < b.sequence;
        };
        // Often they are in order already (one sorting order, one depth).
        if (!std::is_sorted(frameRenderers_.begin(), frameRenderers_.end(), before))
            std::sort(frameRenderers_.begin(), frameRenderers_.end(), before);
        // From here until the reset below, projection() answers for this camera without working it
        // out again.
        projected_ = &camera;
        projection_ = proj;
        for (std::size_t i = 0; i < frameRenderers_.size(); ++i) {
            WorldRenderer* r = frameRenderers_[i].renderer;
            if (!r) continue;
            // Set again for each renderer, because the one before may have left another clip in
            // the list.
            frame_.setClip(clip);
            r->drawWorld(frame_, camera);
        }
        projected_ = nullptr;
    }

    for (ScreenLayer* layer : frameLayers_) {
        if (!layer || layer->layerCamera() != &camera) continue;
        frame_.setTexture(nullptr);
        frame_.setClip(clip);
        layer->drawLayer(frame_, width, height);
    }
}

void RenderSystem::render() {
    if (rendererHoles_) {
        // Closing up keeps the order: slots A, null, B become A, B, and B's slot changes from 2 to
        // 1.
        std::size_t keep = 0;
        for (WorldRenderer* r : renderers_)
            if (r) {
                r->renderSlot_ = keep;
                renderers_[keep++] = r;
            }
        renderers_.resize(keep);
        rendererHoles_ = false;
    }
    rendering_ = true;
    frame_.clear();
    const int width = screenWidth(), height = screenHeight();

    frameCameras_ = cameras_;
    stableSortInPlace(frameCameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    frameLayers_ = layers_;
    stableSortInPlace(frameLayers_, [](const ScreenLayer* a, const ScreenLayer* b) {
        return a->layerSortOrder() < b->layerSortOrder();
    });

    // Each camera draws once, even if it was registered twice by mistake.
    std::vector<const Camera*>& drawn = drawnCameras_;
    drawn.clear();
    for (std::size_t i = 0; i < frameCameras_.size(); ++i) {
        Camera* c = frameCameras_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        drawn.push_back(c);
        drawCamera(*c, width, height);
    }
    for (ScreenLayer* layer : frameLayers_) {
        if (!layer) continue;
        const Camera* bound = layer->layerCamera();
        // This layer was already handled along with its camera.
        if (bound && std::find(drawn.begin(), drawn.end(), bound) != drawn.end()) continue;
        frame_.setTexture(nullptr);
        frame_.setClip({});
        layer->drawLayer(frame_, width, height);
    }
    frame_.setTexture(nullptr);
    frame_.setClip({});
    rendering_ = false;

    backend_->present(frame_, clear_);

    if (!screenshots_.empty()) {
        // One software drawing serves every file requested since the last frame.
        Texture shot = Texture::filled(width, height);
        SoftwareRasterizer rasterizer;
        rasterizer.draw(frame_, clear_, shot);
        for (const std::string& file : screenshots_) savePng(shot, file);
        screenshots_.clear();
    }
}

int Screen::width() {
    return Engine::current().system<RenderSystem>().screenWidth();
}
int Screen::height() {
    return Engine::current().system<RenderSystem>().screenHeight();
}

}  // namespace engine

/*
 * Shows draw lists in an SDL window and turns SDL's event queue into window and pointer events.
 * Impl holds the SDL handles, the texture cache and the held presses, and both halves share its
 * pixel size: refreshSize() updates it at start and on resize events found by pollEvents(),
 * width() and height() report it, and the pointer conversions scale and flip by it. present()
 * converts the vertices once, then draws batch by batch, fetching textures through textureFor(). A
 * failed start leaves handles null, and the methods test for that.
 */
#include "engine/render/sdl_window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/input/mouse_pinch.h"

namespace engine {

namespace {
Uint8 byte(float v) { return toByte(v); }

// SDL numbers the buttons left 1, middle 2, right 3; here left is 0, right 1 and middle 2. Further
// buttons just shift down, so SDL's button 4 becomes 3.
std::int64_t buttonId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return static_cast<std::int64_t>(button) - 1;
    }
}
}  // namespace

// Each handle stays null until its creation succeeds, which tells the destructor and the other
// methods how far the start got.
struct SdlWindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    MousePinch pinch;
    bool software = false;
    bool videoStarted = false;
    int drawW = 0, drawH = 0;  // pixels
    // The window size in SDL's points, the unit of mouse positions; on high-density displays it is
    // smaller than the pixel size.
    int pointW = 0, pointH = 0;

    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t uid = 0;
        std::uint32_t revision = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    // Keyed by address, which a new Texture may reuse after an old one is gone; the stored uid
    // tells them apart. The key itself is never dereferenced, so entries may outlive their
    // Texture.
    std::unordered_map<const Texture*, CachedTexture> textures;
    std::uint64_t frame = 0;
    // Scratch arrays, kept between frames to reuse their storage.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Uint8> heldButtons;       // buttonId values
    std::vector<SDL_FingerID> heldFingers;

    void refreshSize() {
        if (!renderer) return;
        SDL_GetRendererOutputSize(renderer, &drawW, &drawH);
        SDL_GetWindowSize(window, &pointW, &pointH);
    }

    // Returns the SDL copy of a texture, creating or refreshing it as needed, or null when the
    // pixel data is too short or SDL cannot make one.
    SDL_Texture* textureFor(const Texture& t) {
        // Negative sizes are clamped before the cast, which would otherwise wrap them to huge
        // values. A 64 x 32 texture needs 64 * 32 * 4 = 8192 bytes.
        const std::size_t bytes = static_cast<std::size_t>(std::max(t.width, 0)) * static_cast<std::size_t>(std::max(t.height, 0)) * 4;
        if (bytes == 0 || t.rgba.size() < bytes) return nullptr;
        CachedTexture& c = textures[&t];
        c.lastUsed = frame;
        // An SDL texture has a fixed size, so a resized image needs a new one, as does another
        // Texture at the same address.
        if (c.texture && (c.uid != t.uid || c.width != t.width || c.height != t.height)) {
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
        if (!c.texture) {
            c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
            if (!c.texture) {
                Log::error(std::string("The window cannot make a texture: ") + SDL_GetError());
                // Drops the entry so that none is left without a texture; c dangles from here on.
                // The next frame that draws it tries again.
                textures.erase(&t);
                return nullptr;
            }
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
            c.uid = t.uid;
            c.width = t.width;
            c.height = t.height;
            c.revision = t.revision + 1;  // forces the first upload
        }
        if (c.revision != t.revision) {
            // The whole image is sent each time; the last argument is the length of a row in
            // bytes.
            SDL_UpdateTexture(c.texture, nullptr, t.rgba.data(), t.width * 4);
            c.revision = t.revision;
        }
        return c.texture;
    }

    // Mouse positions come in points from the top left. With 450 x 800 points shown as 900 x 1600
    // pixels, (100, 200) becomes (200, 1600 - 400) = (200, 1200).
    Vec2 mousePixels(int x, int y) const {
        float sx = pointW > 0 ? static_cast<float>(drawW) / static_cast<float>(pointW) : 1.0f;
        float sy = pointH > 0 ? static_cast<float>(drawH) / static_cast<float>(pointH) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(drawH) - static_cast<float>(y) * sy};
    }
    // SDL gives finger positions as fractions of the window from the top left: (0.25, 0.25) on 900
    // x 1600 pixels becomes (225, 1200).
    Vec2 fingerPixels(float x, float y) const {
        return {x * static_cast<float>(drawW), (1 - y) * static_cast<float>(drawH)};
    }
};

SdlWindowBackend::SdlWindowBackend() : SdlWindowBackend(Options{}) {}

// Each step needs the one before it, so the first failure logs its reason and returns; the
// destructor releases whatever was made.
SdlWindowBackend::SdlWindowBackend(Options options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    // The requested size stands in until the real one can be read, and remains if opening fails.
    m.drawW = options.width;
    m.drawH = options.height;
    // Sharp on high-density displays: draw in pixels, not scaled-up points.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The DPI hint above has to be set before video starts, or it has no effect.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("The window cannot open: SDL video does not start (") + SDL_GetError() +
                   "). Run with --headless where there is no display.");
        return;
    }
    // Noted before the window is made, so the subsystems are shut down even if that fails.
    m.videoStarted = true;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        Log::error(std::string("The window cannot open: ") + SDL_GetError());
        return;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    m.renderer = SDL_CreateRenderer(m.window, -1, flags);
    // Falls back to SDL's software renderer where no accelerated one can be made.
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.renderer) {
        Log::error(std::string("The window has no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    // Decides how present() issues its triangles.
    if (SDL_GetRendererInfo(m.renderer, &info) == 0)
        m.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
    // Covers batches without a texture; textured ones blend by the mode set on their texture.
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    m.refreshSize();
}

SdlWindowBackend::~SdlWindowBackend() {
    Impl& m = *impl_;
    // Textures belong to the renderer and the renderer to the window, so they are released in that
    // order, with the subsystems last.
    for (auto& [key, c] : m.textures)
        if (c.texture) SDL_DestroyTexture(c.texture);
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowBackend::isOpen() const { return impl_->renderer != nullptr; }
// Never below 1, so code that divides by the screen size does not meet zero.
int SdlWindowBackend::width() const { return std::max(impl_->drawW, 1); }
int SdlWindowBackend::height() const { return std::max(impl_->drawH, 1); }

std::string SdlWindowBackend::rendererName() const {
    SDL_RendererInfo info;
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "none";
    return info.name;
}

// Reads into a temporary first, so a failure leaves `out` untouched.
bool SdlWindowBackend::readPixels(Texture& out) const {
    const Impl& m = *impl_;
    if (!m.renderer) return false;
    Texture t = Texture::filled(m.drawW, m.drawH);
    if (t.rgba.empty() ||
        SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, t.rgba.data(), m.drawW * 4) != 0)
        return false;
    // Moves on from the old image's revision, so that a comparison by revision sees a change.
    t.revision = out.revision + 1;
    out = std::move(t);
    return true;
}

void SdlWindowBackend::present(const DrawList& list, Color clear) {
    Impl& m = *impl_;
    if (!m.renderer) return;
    // Counted up before any texture is fetched, so textures used now are stamped with this frame's
    // number.
    ++m.frame;
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_SetRenderDrawColor(m.renderer, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
    SDL_RenderClear(m.renderer);

    // All vertices are converted once, because the batches' indices refer to the whole array; each
    // batch then passes only its own slice of indices.
    const auto& src = list.vertices();
    m.vertices.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        const DrawVertex& v = src[i];
        m.vertices[i] = {{v.position.x, v.position.y},
                         {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)},
                         {v.uv.x, v.uv.y}};
    }
    const auto& idx = list.indices();
    for (const DrawBatch& batch : list.batches()) {
        SDL_Texture* tex = nullptr;
        if (batch.texture) {
            tex = m.textureFor(*batch.texture);
            // Drawing on with a null texture would paint the shape in its plain vertex colours, so
            // the batch is left out.
            if (!tex) continue;
        }
        // A clip width of 0 means unclipped. A negative width is clamped to 0 in the rectangle and
        // the batch is skipped, as it is for a height of 0 or less.
        if (batch.clip.width != 0) {
            SDL_Rect r{batch.clip.x, batch.clip.y, std::max(batch.clip.width, 0), std::max(batch.clip.height, 0)};
            if (r.w == 0 || r.h == 0) continue;
            SDL_RenderSetClipRect(m.renderer, &r);
        } else {
            SDL_RenderSetClipRect(m.renderer, nullptr);
        }
        const std::size_t first = batch.firstIndex;
        // Keeps the slice inside the index list: with 100 indices, a batch starting at 90 and
        // asking for 30 draws 10.
        const std::size_t end = std::min(idx.size(), first + batch.indexCount);
        if (end <= first) continue;
        m.indices.resize(end - first);
        // SDL_RenderGeometry takes its indices as int, hence the copy.
        for (std::size_t i = first; i < end; ++i) m.indices[i - first] = static_cast<int>(idx[i]);
        // The loop bound leaves out an incomplete last triangle: 7 indices make two calls.
        if (m.software) {
            // SDL's software renderer may turn two textured triangles sharing
            // an edge into one blit and leave holes: one triangle per call.
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
                SDL_RenderGeometry(m.renderer, tex, m.vertices.data(), static_cast<int>(m.vertices.size()), &m.indices[i], 3);
        } else {
            SDL_RenderGeometry(m.renderer, tex, m.vertices.data(), static_cast<int>(m.vertices.size()), m.indices.data(),
                               static_cast<int>(m.indices.size()));
        }
    }
    SDL_RenderPresent(m.renderer);

    // Textures not drawn for a while are let go; they upload again if they return.
    for (auto it = m.textures.begin(); it != m.textures.end();) {
        // A texture last used in frame 100 goes in frame 401. Only presented frames count, not
        // time.
        if (m.frame - it->second.lastUsed > 300) {
            SDL_DestroyTexture(it->second.texture);
            it = m.textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Empties SDL's queue in order, so later focus or minimise changes overwrite earlier ones in the
// result. It needs only video to have started, not a renderer.
WindowEvents SdlWindowBackend::pollEvents() {
    Impl& m = *impl_;
    WindowEvents out;
    if (!m.videoStarted) return out;
    // Ctrl with the left button: two fingers, for trying pinches.
    Vec2 middle{static_cast<float>(m.drawW) / 2, static_cast<float>(m.drawH) / 2};
    // Every pointer event takes this path, so the pinch filter sees them all and writes to the
    // result. Ctrl is read when the event is handled here.
    auto pointer = [&](PointerEvent::Kind kind, bool touch, std::int64_t id, Vec2 pos) {
        bool pinchKey = (SDL_GetModState() & KMOD_CTRL) != 0;
        m.pinch.filter({kind, touch, id, pos}, pinchKey, middle, out.pointers);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: out.quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND: out.minimized = true; break;
            case SDL_APP_DIDENTERFOREGROUND: out.minimized = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    // width(), height() and the pointer conversions use the stored size, so it is
                    // refreshed before later events in the queue are converted.
                    m.refreshSize();
                    out.resized = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.focused = true;
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    out.minimized = true;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    out.minimized = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.focused = false;
                    // Presses still held would never see their release.
                    for (Uint8 b : m.heldButtons) pointer(PointerEvent::Kind::Cancel, false, b, {});
                    for (SDL_FingerID f : m.heldFingers) pointer(PointerEvent::Kind::Cancel, true, f, {});
                    m.heldButtons.clear();
                    m.heldFingers.clear();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry these
                auto id = static_cast<Uint8>(buttonId(e.button.button));
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                auto held = std::find(m.heldButtons.begin(), m.heldButtons.end(), id);
                // Each button is listed once, however many presses arrive, so a motion sends a
                // single Move for it.
                if (down && held == m.heldButtons.end()) m.heldButtons.push_back(id);
                if (!down && held != m.heldButtons.end()) m.heldButtons.erase(held);
                pointer(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, false, id,
                        m.mousePixels(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Motion is reported once for each held button; with none held, moving the mouse
                // sends nothing.
                for (Uint8 b : m.heldButtons)
                    pointer(PointerEvent::Kind::Move, false, b, m.mousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
                SDL_FingerID f = e.tfinger.fingerId;
                auto held = std::find(m.heldFingers.begin(), m.heldFingers.end(), f);
                // Motion is the default kind; the branches below change it for presses and
                // releases and keep the list of held fingers in step.
                PointerEvent::Kind kind = PointerEvent::Kind::Move;
                if (e.type == SDL_FINGERDOWN) {
                    kind = PointerEvent::Kind::Down;
                    if (held == m.heldFingers.end()) m.heldFingers.push_back(f);
                } else if (e.type == SDL_FINGERUP) {
                    kind = PointerEvent::Kind::Up;
                    if (held != m.heldFingers.end()) m.heldFingers.erase(held);
                }
                pointer(kind, true, f, m.fingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            }
            default: break;
        }
    }
    return out;
}

}  // namespace engine

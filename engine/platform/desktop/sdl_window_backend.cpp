/*
 * Draws the engine's draw lists in an SDL window through SDL's renderer. The constructor goes from
 * video to window to renderer and returns at the first failure, which leaves the renderer null:
 * isOpen, present and readPixels go by that. Impl holds the SDL objects, the sizes in pixels and
 * points, and a cache of uploaded textures that present fills and trims. A limit on the side
 * length, lowered to what the driver can do, is kept in three places: the window's maximum size,
 * an event watch, and refreshSize.
 */
#include "engine/platform/desktop/sdl_window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

namespace {
Uint8 byte(float v) {
    return toByte(v);
}

// The largest viewport a GL driver draws, or 0 when the renderer is not GL.
int glViewportLimit(SDL_Renderer* renderer) {
    // The name test is by prefix, so it takes in "opengl" as well as "opengles2".
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return 0;
    using GetIntegers = void (*)(unsigned int, int*);
    auto get = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
    // glGetIntegerv answers for the current context, so without one there is nothing to ask.
    if (!get || !SDL_GL_GetCurrentContext()) return 0;
    int dims[2] = {0, 0};
    constexpr unsigned int kMaxViewportDims = 0x0D3A;
    get(kMaxViewportDims, dims);
    // One limit serves both sides, so the smaller counts: 16384 by 8192 gives 8192.
    return std::min(dims[0], dims[1]);
}
}  // namespace

struct SdlWindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    bool videoStarted = false;
    int drawW = 0, drawH = 0;  // pixels
    int pointW = 0, pointH = 0;
    int maxSide = 8192;  // drawable pixels on either side
    bool toldTooLarge = false;

    // An uploaded copy of one engine texture. uid, width and height say whether the SDL texture
    // can be kept, revision whether its pixels are up to date, and lastUsed is the frame that last
    // asked for it.
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t uid = 0;
        std::uint32_t revision = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    // Keyed by address, which a later texture may reuse; the uid tells the two apart. The key is
    // compared and never read through, so an entry may outlive its texture.
    std::unordered_map<const Texture*, CachedTexture> textures;
    std::uint64_t frame = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // A8 pixels expanded to RGBA for SDL, which has no alpha-only texture;
    // kept through one frame's uploads, then let go.
    std::vector<std::uint8_t> expanded;

    // Too large a window is shrunk before the sizes are read. The pixel sizes are capped as well,
    // since the window system need not have followed the request yet.
    void refreshSize() {
        if (!renderer) return;
        keepWithinLimit();
        SDL_GetRendererOutputSize(renderer, &drawW, &drawH);
        SDL_GetWindowSize(window, &pointW, &pointH);
        drawW = std::min(drawW, maxSide);
        drawH = std::min(drawH, maxSide);
    }

    // Brings a window whose drawable is larger than the limit back to it;
    // true when it had to.
    bool keepWithinLimit() {
        int pw = 0, ph = 0, w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        if (pw <= maxSide && ph <= maxSide) return false;
        // Sizes are set in points but the limit is in pixels, hence the proportion: 5000 points
        // showing 10000 pixels with a limit of 8192 become 5000 * 8192 / 10000 = 4096 points. The
        // product is taken in long long so that it cannot overflow an int.
        const int keptW = pw > maxSide ? std::max(1, static_cast<int>(static_cast<long long>(w) * maxSide / pw)) : w;
        const int keptH = ph > maxSide ? std::max(1, static_cast<int>(static_cast<long long>(h) * maxSide / ph)) : h;
        if (!toldTooLarge) {
            toldTooLarge = true;
            Log::warning("The window was made " + std::to_string(pw) + "x" + std::to_string(ph) +
                         " pixels, more than it draws (" + std::to_string(maxSide) +
                         " on either side); it is kept to " + std::to_string(keptW) + "x" + std::to_string(keptH) +
                         ".");
        }
        SDL_SetWindowSize(window, keptW, keptH);
        return true;
    }

    // Sees each size change as SDL hears of it, before the renderer does: a
    // window made too large is brought back before anything is allocated
    // for that size.
    static int onEvent(void* self, SDL_Event* e) {
        auto& m = *static_cast<Impl*>(self);
        // The watch hears the events of every window and may run before there is one, so both are
        // tested. `clamping` stops the size event that keepWithinLimit causes from entering it
        // again.
        if (e->type == SDL_WINDOWEVENT && m.window && e->window.windowID == SDL_GetWindowID(m.window) &&
            (e->window.event == SDL_WINDOWEVENT_RESIZED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            !m.clamping) {
            m.clamping = true;
            m.keepWithinLimit();
            m.clamping = false;
        }
        // SDL ignores what an event watch returns.
        return 1;
    }
    bool clamping = false;  // SDL_SetWindowSize sends a size event of its own
    bool watching = false;

    // The window may grow no further than the limit (in points).
    void limitWindow() {
        int pw = 0, ph = 0, w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        // Pixels per point on each axis, or 1 while a size is unknown. At scale 2 a limit of 8192
        // pixels is 4096 points.
        const double scaleX = w > 0 && pw > 0 ? static_cast<double>(pw) / w : 1,
                     scaleY = h > 0 && ph > 0 ? static_cast<double>(ph) / h : 1;
        SDL_SetWindowMaximumSize(window, std::max(1, static_cast<int>(maxSide / scaleX)),
                                 std::max(1, static_cast<int>(maxSide / scaleY)));
    }

    // RGBA pixels of `t` for SDL_UpdateTexture.
    const std::uint8_t* uploadPixels(const Texture& t) {
        // RGBA pixels are handed over without a copy. The expanded ones live in a shared buffer,
        // so the pointer is good until the next call that expands a texture.
        if (t.format == PixelFormat::RGBA8) return t.rgba.data();
        const std::size_t texels = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
        expanded.resize(texels * 4);
        std::uint8_t* out = expanded.data();
        for (std::size_t i = 0; i < texels; ++i, out += 4) {
            // White with the texel as alpha, so the vertex colour alone tints it.
            out[0] = out[1] = out[2] = 255;
            out[3] = t.rgba[i];
        }
        return expanded.data();
    }

    // Finds or makes the SDL copy of `t` and uploads the pixels when the revision differs. Null
    // means the texture has no pixels or could not be made, and the caller skips that batch.
    SDL_Texture* textureFor(const Texture& t) {
        if (!t.hasPixels()) return nullptr;
        CachedTexture& c = textures[&t];
        c.lastUsed = frame;
        // Another texture at the same address, or a new size, needs a new SDL texture. A change of
        // format does not, as uploads are RGBA either way.
        if (c.texture && (c.uid != t.uid || c.width != t.width || c.height != t.height)) {
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
        if (!c.texture) {
            c.texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
            if (!c.texture) {
                Log::error(std::string("The window cannot make a texture: ") + SDL_GetError());
                // Takes the half-made entry out, so that entries left in the cache have a texture.
                // `c` refers into the map and must not be used after this.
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
            // The row length is in bytes: four for each texel.
            SDL_UpdateTexture(c.texture, nullptr, uploadPixels(t), t.width * 4);
            c.revision = t.revision;
        }
        return c.texture;
    }
};

SdlWindowBackend::SdlWindowBackend() : SdlWindowBackend(Options{}) {}

SdlWindowBackend::SdlWindowBackend(Options options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.maxSide = std::max(options.maxSide, 1);
    options.width = std::clamp(options.width, 1, m.maxSide);
    options.height = std::clamp(options.height, 1, m.maxSide);
    // Set before anything can fail, so width() and height() give the requested size even when no
    // window opens.
    m.drawW = options.width;
    m.drawH = options.height;
    // Sharp on high-density displays: draw in pixels, not scaled-up points.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("The window cannot open: SDL video does not start (") + SDL_GetError() +
                   "). Run with --headless where there is no display.");
        return;
    }
    m.videoStarted = true;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        Log::error(std::string("The window cannot open: ") + SDL_GetError());
        return;
    }
    // Before the renderer's own watch, which sizes its output on the same events.
    SDL_AddEventWatch(&Impl::onEvent, &m);
    m.watching = true;
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    m.renderer = SDL_CreateRenderer(m.window, -1, flags);
    // The fallback where no accelerated renderer can be made; it is asked for without vsync.
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.renderer) {
        Log::error(std::string("The window has no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m.renderer, &info) == 0) {
        // From here on present draws one triangle per call if the renderer is the software one.
        m.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
        // What the driver can draw into: its textures and its viewport.
        for (int limit : {info.max_texture_width, info.max_texture_height, glViewportLimit(m.renderer)})
            if (limit > 0) m.maxSide = std::min(m.maxSide, limit);
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    // Both read maxSide, so they come after the driver's limits have lowered it.
    m.limitWindow();
    m.refreshSize();
}

SdlWindowBackend::~SdlWindowBackend() {
    Impl& m = *impl_;
    // The watch holds a pointer to Impl, so it goes first, before the window it asks about.
    // Textures belong to the renderer and the renderer to the window, so they are destroyed in
    // that order.
    if (m.watching) SDL_DelEventWatch(&Impl::onEvent, &m);
    for (auto& [key, c] : m.textures)
        if (c.texture) SDL_DestroyTexture(c.texture);
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowBackend::isOpen() const {
    return impl_->renderer != nullptr;
}
int SdlWindowBackend::width() const {
    // At least 1, so that a caller can divide by it.
    return std::max(impl_->drawW, 1);
}
int SdlWindowBackend::height() const {
    return std::max(impl_->drawH, 1);
}

std::string SdlWindowBackend::rendererName() const {
    SDL_RendererInfo info;
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "none";
    return info.name;
}

bool SdlWindowBackend::readPixels(Texture& out) const {
    const Impl& m = *impl_;
    if (!m.renderer) return false;
    Texture t = Texture::filled(m.drawW, m.drawH);
    // Rows are packed at four bytes a pixel. On failure `out` is left as it was, since the pixels
    // are read into a texture of their own.
    if (t.rgba.empty() ||
        SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, t.rgba.data(), m.drawW * 4) != 0)
        return false;
    // One past the revision `out` had, so the new pixels do not pass for the old ones.
    t.revision = out.revision + 1;
    out = std::move(t);
    return true;
}

void SdlWindowBackend::present(const DrawList& list, Color clear) {
    Impl& m = *impl_;
    if (!m.renderer) return;
    ++m.frame;
    // The last batch of the previous frame may have left a clip rectangle set.
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_SetRenderDrawColor(m.renderer, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
    SDL_RenderClear(m.renderer);

    const auto& src = list.vertices();
    // All vertices are converted once; the batches then pick theirs by index from this shared
    // array.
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
            // A batch whose texture is not available is left out rather than drawn as plain
            // coloured shapes.
            if (!tex) continue;
        }
        // Width 0 means no clip. A negative width is an empty clip: -5 becomes 0 and the batch is
        // skipped, as it is when the height is 0 or less.
        if (batch.clip.width != 0) {
            SDL_Rect r{batch.clip.x, batch.clip.y, std::max(batch.clip.width, 0), std::max(batch.clip.height, 0)};
            if (r.w == 0 || r.h == 0) continue;
            SDL_RenderSetClipRect(m.renderer, &r);
        } else {
            SDL_RenderSetClipRect(m.renderer, nullptr);
        }
        const std::size_t first = batch.firstIndex;
        // A batch that reaches past the index list is cut at its end: with 12 indices, first 6 and
        // count 9, indices 6 to 11 are drawn.
        const std::size_t end = std::min(idx.size(), first + batch.indexCount);
        if (end <= first) continue;
        m.indices.resize(end - first);
        for (std::size_t i = first; i < end; ++i) m.indices[i - first] = static_cast<int>(idx[i]);
        if (m.software) {
            // SDL's software renderer may turn two textured triangles sharing
            // an edge into one blit and leave holes: one triangle per call.
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
                SDL_RenderGeometry(m.renderer, tex, m.vertices.data(), static_cast<int>(m.vertices.size()),
                                   &m.indices[i], 3);
        } else {
            SDL_RenderGeometry(m.renderer, tex, m.vertices.data(), static_cast<int>(m.vertices.size()),
                               m.indices.data(), static_cast<int>(m.indices.size()));
        }
    }
    SDL_RenderPresent(m.renderer);
    // The swap gives the memory back, which clear() would keep.
    if (!m.expanded.empty()) std::vector<std::uint8_t>().swap(m.expanded);

    // Textures not drawn for a while are let go; they upload again if they return.
    for (auto it = m.textures.begin(); it != m.textures.end();) {
        // A texture last drawn in frame 100 goes at the end of frame 401, the first that is more
        // than 300 later.
        if (m.frame - it->second.lastUsed > 300) {
            SDL_DestroyTexture(it->second.texture);
            it = m.textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlWindowBackend::refreshSize() {
    impl_->refreshSize();
}

int SdlWindowBackend::maxSide() const {
    return impl_->maxSide;
}

// The sizes are those of the last refreshSize, so after a resize that must run before pointer
// positions are mapped again.
PointerSurface SdlWindowBackend::pointerSurface() const {
    const Impl& m = *impl_;
    return {m.drawW, m.drawH, m.pointW, m.pointH};
}

}  // namespace engine

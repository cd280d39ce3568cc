/*
 * Draws a frame's draw list into a page canvas through WebGL; the C++ side decides what to upload
 * and the page side holds the GL objects. present() runs a frame in order: it checks for a remade
 * context, sends all vertices and indices, draws batch by batch, uploads some prepared textures
 * and drops stale ones. textureFor() joins the two sides by mapping a texture's address to a slot
 * number in the page's list. Slot numbers hold for one context generation, and the page functions
 * other than pl_gl_open need a successful open, which open_ records.
 */
#include "engine/platform/web/web_gl_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"

// The page side keeps its state in Module.plGl: the context, the program,
// the two buffers and the textures by slot (slot 0 is a white pixel, for
// untextured batches). Textures are uploaded premultiplied, so that linear
// filtering does not darken the edges of straight-alpha pixels; A8 textures
// as ALPHA textures, which the shader reads as white with that alpha.

// clang-format off
EM_JS(int, pl_gl_open, (const char* selectorPtr), {
    var canvas = document.querySelector(UTF8ToString(selectorPtr));
    if (!canvas) return 0;
    var s = Module.plGl = { canvas: canvas, gl: null, version: 0, generation: 0, textures: [] };
    var attributes = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
                       preserveDrawingBuffer: false, powerPreference: "low-power" };
    var gl = canvas.getContext("webgl2", attributes);
    s.version = 2;
    if (!gl) {
        gl = canvas.getContext("webgl", attributes);
        s.version = 1;
        // Indices are drawn as UNSIGNED_INT, which WebGL 1 accepts only once this extension has
        // been requested.
        if (gl && !gl.getExtension("OES_element_index_uint")) gl = null;
    }
    if (!gl) return 0;
    s.gl = gl;
    s.setUp = function() {
        // Runs at open and again after a restored context, since programs, buffers and textures
        // all die with the old one.
        var g = s.gl;
        function shader(type, text) {
            var sh = g.createShader(type);
            g.shaderSource(sh, text);
            g.compileShader(sh);
            return sh;
        }
        var p = g.createProgram();
        g.attachShader(p, shader(g.VERTEX_SHADER,
            "attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aColor; uniform vec2 uScreen;" +
            "varying vec2 vUv; varying vec4 vColor;" +
            "void main() { vec4 c = clamp(aColor, 0.0, 1.0); vUv = aUv; vColor = vec4(c.rgb * c.a, c.a);" +
            " gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0); }"));
        // An ALPHA texture samples as (0, 0, 0, a). With uCoverage at 1 the mix gives (a, a, a,
        // a), premultiplied white: alpha 0.5 becomes 0.5 in all four channels, which the vertex
        // colour then tints.
        g.attachShader(p, shader(g.FRAGMENT_SHADER,
            "precision mediump float; uniform sampler2D uTex; uniform float uCoverage; varying vec2 vUv; varying vec4 vColor;" +
            "void main() { vec4 t = texture2D(uTex, vUv); gl_FragColor = mix(t, vec4(t.a), uCoverage) * vColor; }"));
        // Locations take effect at linking, so they are bound before linkProgram; the attribute
        // set-up below relies on 0, 1 and 2.
        g.bindAttribLocation(p, 0, "aPos");
        g.bindAttribLocation(p, 1, "aUv");
        g.bindAttribLocation(p, 2, "aColor");
        g.linkProgram(p);
        // A shader that did not compile also fails here, as the program cannot link with it.
        if (!g.getProgramParameter(p, g.LINK_STATUS)) return false;
        g.useProgram(p);
        s.uScreen = g.getUniformLocation(p, "uScreen");
        s.uCoverage = g.getUniformLocation(p, "uCoverage");
        s.coverageNow = 0;
        g.uniform1f(s.uCoverage, 0);
        g.uniform1i(g.getUniformLocation(p, "uTex"), 0);
        s.vbo = g.createBuffer();
        s.ibo = g.createBuffer();
        g.bindBuffer(g.ARRAY_BUFFER, s.vbo);
        g.bindBuffer(g.ELEMENT_ARRAY_BUFFER, s.ibo);
        g.enableVertexAttribArray(0);
        g.enableVertexAttribArray(1);
        g.enableVertexAttribArray(2);
        // Each pointer remembers the buffer bound now. Both buffers and the program stay bound
        // from here on, so a frame only has to refill them.
        g.vertexAttribPointer(0, 2, g.FLOAT, false, 32, 0);
        g.vertexAttribPointer(1, 2, g.FLOAT, false, 32, 8);
        g.vertexAttribPointer(2, 4, g.FLOAT, false, 32, 16);
        g.enable(g.BLEND);
        g.blendFunc(g.ONE, g.ONE_MINUS_SRC_ALPHA);
        g.pixelStorei(g.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
        g.pixelStorei(g.UNPACK_ALIGNMENT, 1);  // A8 rows of any width
        g.activeTexture(g.TEXTURE0);
        s.textures = [s.makeTexture(1, 1, 0, new Uint8Array([255, 255, 255, 255]))];
        return true;
    };
    s.makeTexture = function(w, h, coverage, pixels) {
        var g = s.gl;
        var t = g.createTexture();
        g.bindTexture(g.TEXTURE_2D, t);
        // The default minifying filter wants mipmaps, and none are made; without LINEAR the
        // texture would be incomplete and sample as black. WebGL 1 also needs the edge clamping
        // below for sizes that are not powers of two.
        g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MIN_FILTER, g.LINEAR);
        g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MAG_FILTER, g.LINEAR);
        g.texParameteri(g.TEXTURE_2D, g.TEXTURE_WRAP_S, g.CLAMP_TO_EDGE);
        g.texParameteri(g.TEXTURE_2D, g.TEXTURE_WRAP_T, g.CLAMP_TO_EDGE);
        s.fill(w, h, coverage, pixels);
        t.coverage = coverage;
        return t;
    };
    s.fill = function(w, h, coverage, pixels) {
        // Works on whichever texture is bound, so callers bind first.
        var g = s.gl, f = coverage ? g.ALPHA : g.RGBA;
        g.texImage2D(g.TEXTURE_2D, 0, f, w, h, 0, f, g.UNSIGNED_BYTE, pixels);
    };
    canvas.addEventListener("webglcontextlost", function(e) { e.preventDefault(); }, false);
    canvas.addEventListener("webglcontextrestored", function() {
        // Counted only after a successful set-up; present() sees the new number and forgets its
        // old slots.
        if (s.setUp()) s.generation++;
    }, false);
    return s.setUp() ? s.version : 0;
});

// Writes the size in device pixels to `size` and returns 1 if the canvas changed. A canvas of
// 390x844 page pixels at ratio 3 gives 1170x2532; with a limit of 4096, 8192x4096 is halved to
// 4096x2048, keeping its shape. The size is written even when unchanged, and the canvas is then
// left alone because setting its width or height clears it.
EM_JS(int, pl_gl_follow_page, (int* size), {
    var s = Module.plGl;
    var r = s.canvas.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    // No larger than the context draws (nor 8192 on a side): a huge page or
    // ratio gets a backing store scaled down whole, which the page stretches.
    if (!s.maxSide) {
        var g = s.gl, dims = g.getParameter(g.MAX_VIEWPORT_DIMS);
        s.maxSide = Math.min(8192, g.getParameter(g.MAX_RENDERBUFFER_SIZE) || 8192, g.getParameter(g.MAX_TEXTURE_SIZE) || 8192,
                             dims ? Math.min(dims[0], dims[1]) : 8192);
    }
    var k = Math.min(1, s.maxSide / w, s.maxSide / h);
    if (k < 1) {
        w = Math.max(1, Math.floor(w * k));
        h = Math.max(1, Math.floor(h * k));
    }
    HEAP32[size >> 2] = w;
    HEAP32[(size >> 2) + 1] = h;
    if (s.canvas.width === w && s.canvas.height === h) return 0;
    s.canvas.width = w;
    s.canvas.height = h;
    return 1;
});

EM_JS(int, pl_gl_generation, (), { return Module.plGl.generation; });

EM_JS(int, pl_gl_max_texture_size, (), {
    var g = Module.plGl.gl;
    return g.isContextLost() ? 0 : g.getParameter(g.MAX_TEXTURE_SIZE);
});

// Uploads into slot `id` (0: a new slot); returns the slot. Coverage: one
// byte a pixel (A8), else four (RGBA8).
EM_JS(int, pl_gl_upload, (int id, int w, int h, int coverage, const unsigned char* pixels), {
    var s = Module.plGl, g = s.gl;
    if (g.isContextLost()) return id;
    var data = HEAPU8.subarray(pixels, pixels + w * h * (coverage ? 1 : 4));
    if (id > 0 && s.textures[id]) {
        // The slot keeps its number and filters; only the image is replaced, and its size or
        // format may differ from before.
        g.bindTexture(g.TEXTURE_2D, s.textures[id]);
        s.fill(w, h, coverage, data);
        s.textures[id].coverage = coverage;
        return id;
    }
    var t = s.makeTexture(w, h, coverage, data);
    var slot = s.textures.indexOf(null, 1);
    if (slot < 0) slot = s.textures.length;
    s.textures[slot] = t;
    return slot;
});

EM_JS(void, pl_gl_release, (int id), {
    var s = Module.plGl;
    if (id > 0 && s.textures[id]) {
        // The slot is emptied rather than removed, so the other numbers stay valid and a later
        // upload can take it. Slot 0 never gets here.
        if (!s.gl.isContextLost()) s.gl.deleteTexture(s.textures[id]);
        s.textures[id] = null;
    }
});

EM_JS(void, pl_gl_begin, (int w, int h, float r, float g_, float b, float a, const float* vertices, int vertexFloats,
                          const unsigned* indices, int indexCount), {
    var s = Module.plGl, g = s.gl;
    if (g.isContextLost()) return;
    g.viewport(0, 0, w, h);
    g.disable(g.SCISSOR_TEST);
    g.clearColor(r * a, g_ * a, b * a, 1);
    g.clear(g.COLOR_BUFFER_BIT);
    g.uniform2f(s.uScreen, w, h);
    g.bufferData(g.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + vertexFloats), g.STREAM_DRAW);
    g.bufferData(g.ELEMENT_ARRAY_BUFFER, HEAPU32.subarray(indices >> 2, (indices >> 2) + indexCount), g.STREAM_DRAW);
    s.height = h;
});

// Draws `count` indices starting at index `first`; an empty slot falls back to the white pixel.
// The buffers, screen size and s.height come from the pl_gl_begin call before it.
EM_JS(void, pl_gl_draw, (int texture, int clipX, int clipY, int clipW, int clipH, int first, int count), {
    var s = Module.plGl, g = s.gl;
    if (g.isContextLost()) return;
    var t = s.textures[texture] || s.textures[0];
    g.bindTexture(g.TEXTURE_2D, t);
    if (t.coverage !== s.coverageNow) {
        // The uniform keeps its value between draws, so it is set only when the kind of texture
        // changes.
        s.coverageNow = t.coverage;
        g.uniform1f(s.uCoverage, t.coverage);
    }
    if (clipW > 0) {
        // Clips count from the top, scissors from the bottom: in a 600-high frame, a clip at y 100
        // with height 50 starts at 450.
        g.enable(g.SCISSOR_TEST);
        g.scissor(clipX, s.height - clipY - clipH, clipW, clipH);
    } else {
        g.disable(g.SCISSOR_TEST);
    }
    g.drawElements(g.TRIANGLES, count, g.UNSIGNED_INT, first * 4);
});
// clang-format on

namespace engine {

// The stride and offsets in setUp and the factor 8 in present() depend on this layout; change them
// together.
static_assert(sizeof(DrawVertex) == 32 && offsetof(DrawVertex, uv) == 8 && offsetof(DrawVertex, color) == 16,
              "the page reads vertices as 8 floats: position, uv, colour");

WebGlRenderBackend::WebGlRenderBackend(std::string canvasSelector) : selector_(std::move(canvasSelector)) {
    const int version = pl_gl_open(selector_.c_str());
    if (version == 0) {
        Log::error("The page cannot draw: no canvas '" + selector_ + "' or no WebGL in this browser.");
        return;
    }
    // Set before followPage(), which does nothing while this is false.
    open_ = true;
    contextGeneration_ = pl_gl_generation();
    followPage();
}

WebGlRenderBackend::~WebGlRenderBackend() {
    forgetTextures();
}

std::string WebGlRenderBackend::apiName() const {
    if (!open_) return "none";
    return EM_ASM_INT({ return Module.plGl.version; }) == 2 ? "WebGL 2" : "WebGL 1";
}

bool WebGlRenderBackend::followPage() {
    if (!open_) return false;
    int size[2] = {1, 1};
    const bool changed = pl_gl_follow_page(size) != 0;
    width_ = size[0];
    height_ = size[1];
    return changed;
}

void WebGlRenderBackend::forgetTextures() {
    for (auto& [key, c] : textures_) pl_gl_release(c.id);
    textures_.clear();
}

// Returns the page slot holding this texture's present content, uploading if needed, or -1 if it
// cannot be drawn. The address alone proves nothing, as a new texture may sit where a freed one
// was, so uid, size and revision must match too.
int WebGlRenderBackend::textureFor(const Texture& t) {
    const std::size_t bytes = t.byteCount();
    if (bytes == 0) return -1;
    auto known = textures_.find(&t);
    const bool current = known != textures_.end() && known->second.id != 0 && known->second.uid == t.uid &&
                         known->second.width == t.width && known->second.height == t.height &&
                         known->second.revision == t.revision;
    // Pixels let go after an upload come back when the page lost its copy.
    if (!current && t.rgba.size() < bytes && !restorePixels(t)) return -1;
    // Adds an empty entry for a new texture; its id of 0 makes the upload below ask for a new
    // slot.
    CachedTexture& c = textures_[&t];
    c.lastUsed = frame_;
    if (c.id != 0 && c.uid == t.uid && c.width == t.width && c.height == t.height && c.revision == t.revision)
        return c.id;
    static const int maxSize = pl_gl_max_texture_size();
    if (maxSize > 0 && (t.width > maxSize || t.height > maxSize)) {
        Log::error("A texture of " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                   " is larger than this browser draws (" + std::to_string(maxSize) + "); it is left out.");
        textures_.erase(&t);
        return -1;
    }
    // Another texture at a freed one's address gets a slot of its own.
    if (c.id != 0 && c.uid != t.uid) {
        pl_gl_release(c.id);
        c.id = 0;
        c.owner.reset();
        c.prepared = false;
    }
    // While the context is lost the page returns the id unchanged, so a new texture stays at 0 and
    // does not count as uploaded.
    c.id = pl_gl_upload(c.id, t.width, t.height, t.format == PixelFormat::A8 ? 1 : 0, t.rgba.data());
    c.uid = t.uid;
    c.width = t.width;
    c.height = t.height;
    c.format = t.format;
    c.revision = t.revision;
    return c.id;
}

std::size_t WebGlRenderBackend::heldTextureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, c] : textures_)
        if (c.id != 0)
            bytes += static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) *
                     static_cast<std::size_t>(bytesPerPixel(c.format));
    return bytes;
}

// Only queues; present() uploads later. The queue holds weak pointers, so a texture freed before
// its turn is skipped, and one queued twice is found current the second time.
void WebGlRenderBackend::prepareTexture(const std::shared_ptr<const Texture>& texture) {
    if (open_ && texture) toUpload_.push_back(texture);
}

void WebGlRenderBackend::present(const DrawList& list, Color clear) {
    if (!open_) return;
    ++frame_;
    // Must come before any textureFor(). The old slots are not released, because the page has
    // started a new list in which those numbers may belong to other textures.
    if (const int generation = pl_gl_generation(); generation != contextGeneration_) {
        // The context was lost and made again: every texture is gone with it.
        textures_.clear();
        contextGeneration_ = generation;
    }
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    pl_gl_begin(width_, height_, clear.r, clear.g, clear.b, clear.a, reinterpret_cast<const float*>(vertices.data()),
                static_cast<int>(vertices.size() * 8), indices.data(), static_cast<int>(indices.size()));
    for (const DrawBatch& batch : list.batches()) {
        int texture = 0;
        if (batch.texture) {
            texture = textureFor(*batch.texture);
            if (texture < 0) continue;
        }
        const std::size_t first = batch.firstIndex;
        // Keeps the range inside the index list: with 90 indices, a batch from 60 asking for 60
        // draws 30.
        const std::size_t end = std::min(indices.size(), first + batch.indexCount);
        if (end <= first) continue;
        // Width 0 means no clip, whatever the height. A clip of 40x0 or a negative width shows
        // nothing, so the batch is skipped.
        if (batch.clip.width != 0 && (batch.clip.width <= 0 || batch.clip.height <= 0)) continue;
        pl_gl_draw(texture, batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height, static_cast<int>(first),
                   static_cast<int>(end - first));
    }

    // Prepared textures, about a million pixels a frame (a few milliseconds
    // of a software renderer's upload), so that a load's textures do not all
    // land in one frame; one drawn before its turn was uploaded above.
    std::size_t uploaded = 0;
    // The budget is checked before each upload, so one large texture still goes through. Two of
    // 900x900 (810,000 pixels each) go in the same frame; after one of 1024x1024 (1,048,576) the
    // next waits.
    while (!toUpload_.empty() && uploaded < 1'000'000) {
        std::shared_ptr<const Texture> t = toUpload_.front().lock();
        toUpload_.erase(toUpload_.begin());
        if (!t) continue;
        auto known = textures_.find(t.get());
        // Asked before textureFor(), which fills in the entry; a texture already on the page uses
        // none of the budget.
        const bool fresh = known == textures_.end() || known->second.id == 0 || known->second.uid != t->uid;
        if (textureFor(*t) < 0) continue;
        CachedTexture& c = textures_[t.get()];
        // The owner is weak, so the cache does not keep the texture alive; its expiry is what
        // frees the slot below.
        c.owner = t;
        c.prepared = true;
        // Held by the page while the texture lives: the copy in memory can go.
        letPixelsGo(*t);
        if (fresh) uploaded += static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height);
    }

    // Textures not drawn for a while are let go (prepared ones once they are
    // freed); they upload again if they return.
    for (auto it = textures_.begin(); it != textures_.end();) {
        const CachedTexture& c = it->second;
        // An unprepared texture last drawn in frame 100 goes in frame 401. The key may point at a
        // freed texture by now, so it is never followed here.
        if (c.prepared ? c.owner.expired() : frame_ - c.lastUsed > 300) {
            pl_gl_release(it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

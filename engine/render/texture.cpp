/*
 * Makes, reads and repairs pixel buffers held in memory. PNG files come in through a registered
 * loader, which decodes them and then spreads colour into their transparent edges; code can also
 * make filled or coverage textures directly. A texture with a remake function may drop its pixels
 * through letPixelsGo and get them back through restorePixels, so a reader must allow for a buffer
 * shorter than the size suggests.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "engine/content/asset.h"
#include "engine/core/log.h"
#include "engine/render/detail/texture_ops.h"
#include "engine/render/image_file.h"

namespace engine {

namespace detail {
// Relaxed order is enough: the add is atomic, so two threads never get the same number, and no
// other data is published with it. Counting starts at 1.
std::uint64_t newTextureUid() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Gives fully transparent pixels next to visible ones the mean colour of those neighbours and
// leaves their alpha at 0. With straight alpha, filtering mixes in the colour of transparent
// pixels too, which would otherwise show as a fringe around the picture.
void bleedEdgeColors(Texture& t, int passes) {
    const int w = t.width, h = t.height;
    if (w <= 0 || h <= 0 || t.format != PixelFormat::RGBA8 || !t.hasPixels()) return;
    const auto uw = static_cast<std::size_t>(w), uh = static_cast<std::size_t>(h);
    auto at = [uw](int x, int y) { return static_cast<std::size_t>(y) * uw + static_cast<std::size_t>(x); };
    std::vector<std::uint8_t> known(uw * uh);
    bool anyUnknown = false;
    for (std::size_t i = 0; i < known.size(); ++i) {
        known[i] = t.rgba[i * 4 + 3] != 0;
        anyUnknown |= known[i] == 0;
    }
    if (!anyUnknown) return;  // opaque all over, as most backgrounds are
    // Which pixels have a known one among their eight neighbours: the known
    // mask grown by one pixel, a column and a row at a time (loops that the
    // compiler runs many bytes at once), so that only those few pixels are
    // looked at closely.
    std::vector<std::uint8_t> tall(uw * uh), near(uw * uh);
    std::vector<std::size_t> filled;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t y = 0; y < uh; ++y) {
            const std::uint8_t* k = &known[y * uw];
            // At the top and bottom rows the row stands in for its missing neighbour, which leaves
            // the OR unchanged.
            const std::uint8_t* up = y > 0 ? k - uw : k;
            const std::uint8_t* down = y + 1 < uh ? k + uw : k;
            std::uint8_t* out = &tall[y * uw];
            for (std::size_t x = 0; x < uw; ++x) out[x] = static_cast<std::uint8_t>(up[x] | k[x] | down[x]);
        }
        for (std::size_t y = 0; y < uh; ++y) {
            const std::uint8_t* r = &tall[y * uw];
            std::uint8_t* out = &near[y * uw];
            out[0] = static_cast<std::uint8_t>(r[0] | (uw > 1 ? r[1] : 0));
            for (std::size_t x = 1; x + 1 < uw; ++x) out[x] = static_cast<std::uint8_t>(r[x - 1] | r[x] | r[x + 1]);
            if (uw > 1) out[uw - 1] = static_cast<std::uint8_t>(r[uw - 2] | r[uw - 1]);
        }
        filled.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t i = at(x, y);
                if (known[i] || !near[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[at(nx, ny)]) continue;
                        std::size_t j = at(nx, ny) * 4;
                        r += t.rgba[j];
                        g += t.rgba[j + 1];
                        b += t.rgba[j + 2];
                        ++n;
                    }
                if (n == 0) continue;
                // Adding n / 2 rounds to nearest: a sum of 8 over 3 pixels gives 3, where plain
                // division gives 2.
                t.rgba[i * 4] = static_cast<std::uint8_t>((r + n / 2) / n);
                t.rgba[i * 4 + 1] = static_cast<std::uint8_t>((g + n / 2) / n);
                t.rgba[i * 4 + 2] = static_cast<std::uint8_t>((b + n / 2) / n);
                filled.push_back(i);
            }
        if (filled.empty()) break;
        // Marked after the pass, so that each pass grows the border by one pixel.
        for (std::size_t i : filled) known[i] = 1;
    }
}
}  // namespace detail

std::uint8_t toByte(float channel) {
    float c = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (format == PixelFormat::A8) return at < rgba.size() ? Color::rgba8(255, 255, 255, rgba[at]) : Color{0, 0, 0, 0};
    const std::size_t i = at * 4;
    // The size can be set while the pixels are gone, so the buffer's own length is checked as
    // well.
    if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
    return Color::rgba8(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

std::size_t Texture::byteCount() const {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           static_cast<std::size_t>(bytesPerPixel(format));
}

Texture Texture::coverage(int w, int h) {
    Texture t;
    t.width = w > 0 ? w : 0;
    t.height = h > 0 ? h : 0;
    t.format = PixelFormat::A8;
    // The format must be set before this, as byteCount() reads it.
    t.rgba.assign(t.byteCount(), 0);
    return t;
}

// Textures are always made non-const (shared as const afterwards), so the
// pixels may be changed through a const one here; its image stays the same.
bool letPixelsGo(const Texture& texture) {
    if (!texture.remake || texture.rgba.empty()) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(const_cast<Texture&>(texture).rgba);
    return true;
}

bool restorePixels(const Texture& texture) {
    const std::size_t bytes = texture.byteCount();
    // An empty texture needs 0 bytes and so counts as restored, even without a remake function.
    if (texture.rgba.size() >= bytes) return true;
    auto& t = const_cast<Texture&>(texture);
    if (!t.remake) return false;
    if (t.remake(t) && t.rgba.size() >= bytes) return true;
    // One flag serves all textures, so later failures return false without another line in the
    // log.
    static bool warned = false;
    if (!warned)
        Log::warning("A texture of " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                     " could not be made again after the drawing device lost it; it is left out.");
    warned = true;
    return false;
}

Texture Texture::filled(int w, int h, Color fill) {
    Texture t;
    t.width = w > 0 ? w : 0;
    t.height = h > 0 ? h : 0;
    const std::size_t bytes = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    // Four equal bytes, as in transparent black or opaque white, need no pattern and can be filled
    // bytewise.
    if (px[0] == px[1] && px[1] == px[2] && px[2] == px[3]) {
        t.rgba.assign(bytes, px[0]);
        return t;
    }
    // One pixel, then the filled part copied onto the rest, doubling each time.
    t.rgba.resize(bytes);
    if (bytes == 0) return t;
    std::memcpy(t.rgba.data(), px, 4);
    // For 20 bytes the copies are 4, 8 and then 4, the last cut short by min(). Source and target
    // never overlap, because no copy is longer than the part already done.
    for (std::size_t done = 4; done < bytes; done *= 2)
        std::memcpy(t.rgba.data() + done, t.rgba.data(), std::min(done, bytes - done));
    return t;
}

namespace {
// Registration happens as this constant is initialised. Textures loaded here get no remake
// function, so letPixelsGo leaves their pixels in place.
[[maybe_unused]] const bool kPngLoader =
    AssetLoaders::add<Texture>("image", {".png"}, [](const AssetSource& s) -> std::shared_ptr<const Texture> {
        auto t = std::make_shared<Texture>();
        std::string error;
        if (!decodePng(s.bytes, *t, &error)) throw ContentError("image", error);
        detail::bleedEdgeColors(*t);
        return t;
    });
}  // namespace

}  // namespace engine

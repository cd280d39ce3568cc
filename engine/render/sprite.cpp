#include "engine/render/sprite.h"

#include <cstdio>
#include <functional>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/render/detail/texture_ops.h"
#include "engine/render/image_file.h"
#include "engine/render/render_system.h"
#include "engine/render/vector_shape.h"

namespace engine {

namespace {

Sprite wholeImage(std::shared_ptr<const Texture> texture) {
    Sprite s;
    s.width = static_cast<float>(texture->width);
    s.height = static_cast<float>(texture->height);
    s.texture = std::move(texture);
    return s;
}

// {"image": "Images/panel", "rect": [x, y, w, h], "pivot": [..], "border": [..], "pixelsPerUnit": 100}
Sprite imageSprite(const Json& doc, const AssetSource& src) {
    ReadContext ctx;
    ctx.engine = src.engine;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        static const char* keys[] = {"image", "rect", "pivot", "border", "pixelsPerUnit", "comment"};
        if (std::find(std::begin(keys), std::end(keys), it.key()) == std::end(keys)) {
            JsonPath::Scope s(ctx.path, it.key());
            ctx.path.fail("unknown key '" + it.key() +
                          "' in an image sprite (known: image, rect, pivot, border, pixelsPerUnit)");
        }
    }
    std::string image;
    {
        JsonPath::Scope s(ctx.path, "image");
        FieldTraits<std::string>::read(doc["image"], image, ctx);
    }
    Engine& engine = src.engine ? *src.engine : Engine::current();
    auto attempt = engine.resources().tryLoad(typeid(Texture), image);
    if (!attempt.asset) {
        JsonPath::Scope s(ctx.path, "image");
        ctx.path.fail(attempt.error);
    }
    Sprite sprite = wholeImage(std::static_pointer_cast<const Texture>(attempt.asset));
    if (doc.contains("rect")) {
        JsonPath::Scope s(ctx.path, "rect");
        Vec4 r;
        FieldTraits<Vec4>::read(doc["rect"], r, ctx);
        if (r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > sprite.width || r.y + r.w > sprite.height)
            ctx.path.fail("the rectangle [x, y, width, height] must lie inside the " +
                          std::to_string(sprite.texture->width) + " x " + std::to_string(sprite.texture->height) +
                          " image");
        sprite.x = r.x;
        sprite.y = r.y;
        sprite.width = r.z;
        sprite.height = r.w;
    }
    if (doc.contains("pivot")) {
        JsonPath::Scope s(ctx.path, "pivot");
        FieldTraits<Vec2>::read(doc["pivot"], sprite.pivot, ctx);
    }
    if (doc.contains("border")) {
        JsonPath::Scope s(ctx.path, "border");
        FieldTraits<Vec4>::read(doc["border"], sprite.border, ctx);
    }
    if (doc.contains("pixelsPerUnit")) {
        JsonPath::Scope s(ctx.path, "pixelsPerUnit");
        FieldTraits<float>::read(doc["pixelsPerUnit"], sprite.pixelsPerUnit, ctx);
        if (!(sprite.pixelsPerUnit > 0)) ctx.path.expected("a number above 0", doc["pixelsPerUnit"]);
    }
    return sprite;
}

// Pixels of shapes looked at by one slice of a drawing made ahead: about a
// third of a millisecond's work here.
constexpr std::size_t kSliceWork = 200'000;
// Bytes of a drawing's cache file read or written by one slice.
constexpr std::size_t kSliceBytes = 512 * 1024;

struct Drawing {
    RenderSystem* render = nullptr;
    float scale = 1;
    Sprite frame;  // without texture
    std::string key;
};

Drawing drawingFor(const Json& doc, const AssetSource& src) {
    Drawing d;
    d.render = src.engine ? src.engine->findSystem<RenderSystem>() : nullptr;
    d.scale = d.render ? d.render->drawingScale() : 1.0f;
    d.frame = drawingFrame(doc, d.scale);
    d.key = drawingKey(src.bytes, static_cast<int>(d.frame.width), static_cast<int>(d.frame.height));
    return d;
}

// A drawn sprite's pixels can be made again from its drawing (from the disk
// cache, else painted), so that a backend holding a copy of its own may let
// them go. The drawing's text is kept for it (a few kilobytes a sprite): the
// sprite may be shared with other engines of the process.
void letRemake(const Sprite& sprite, const AssetSource& src, const DrawingCache* cache, float scale) {
    if (!sprite.texture) return;
    auto& texture = const_cast<Texture&>(*sprite.texture);  // just made: nobody else holds it yet
    texture.remake = [drawing = src.bytes, folder = cache ? cache->folder() : std::string(), scale](Texture& out) {
        if (!folder.empty())
            if (auto pixels = DrawingCache(folder).read(drawing, out.width, out.height)) {
                out.rgba = std::move(pixels->rgba);
                return true;
            }
        try {
            const Sprite again = rasterizeDrawing(parseJson(drawing), scale);
            if (!again.texture || again.texture->width != out.width || again.texture->height != out.height)
                return false;
            out.rgba = again.texture->rgba;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
}

// Drawn at the scale of the engine's screen: made ahead by a scene load, or
// from the disk cache when it holds the drawing at that size, or now.
std::shared_ptr<const Sprite> drawnSprite(const Json& doc, const AssetSource& src) {
    Drawing d = drawingFor(doc, src);
    DrawingCache* cache = d.render ? d.render->drawingCache() : nullptr;
    std::shared_ptr<Sprite> sprite;
    if (d.render)
        if (auto made = d.render->takeDrawn(d.key)) {
            // Made ahead: read from the cache, or painted and written there.
            if (cache && !cache->holds(src.bytes, made->texture->width, made->texture->height))
                cache->write(src.bytes, *made->texture);
            sprite = std::make_shared<Sprite>(std::move(*made));
        }
    if (!sprite && cache)
        if (auto pixels = cache->read(src.bytes, static_cast<int>(d.frame.width), static_cast<int>(d.frame.height))) {
            d.frame.texture = std::make_shared<Texture>(std::move(*pixels));
            sprite = std::make_shared<Sprite>(std::move(d.frame));
        }
    if (!sprite) {
        sprite = std::make_shared<Sprite>(rasterizeDrawing(doc, d.scale));
        if (cache) cache->write(src.bytes, *sprite->texture);
    }
    letRemake(*sprite, src, cache, d.scale);
    return sprite;
}

// Runs `step` a slice at a time until it says it is done, then waits out
// the plan: the plan's last slice runs `last`, which finishes what is left.
std::function<float()> plannedSlices(std::size_t slices, std::function<bool()> step, std::function<void()> last) {
    struct State {
        std::size_t slices, done = 0;
        bool over = false;
        std::function<bool()> step;
        std::function<void()> last;
    };
    auto state =
        std::make_shared<State>(State{std::max<std::size_t>(slices, 1), 0, false, std::move(step), std::move(last)});
    return [state]() -> float {
        State& s = *state;
        if (++s.done >= s.slices) {
            s.last();
            return 1.0f;
        }
        if (!s.over) s.over = s.step();
        return 0.99f * static_cast<float>(s.done) / static_cast<float>(s.slices);
    };
}

std::size_t slicesOf(std::size_t amount, std::size_t perSlice) {
    return std::max<std::size_t>(1, (amount + perSlice - 1) / perSlice);
}

// A drawing is made ahead in slices: read from the disk cache, or painted
// and then written there, a part a slice. Either way it takes the same
// number of slices, worked out from the drawing and its size alone, so that
// a run on a fixed clock takes the same frames whatever the cache holds.
std::function<float()> prepareSprite(const AssetSource& src) {
    if (src.file.size() < 5 || src.file.compare(src.file.size() - 5, 5, ".json") != 0) return nullptr;
    Json doc = parseJson(src.bytes);
    if (!doc.is_object() || doc.contains("image")) return nullptr;
    Drawing d = drawingFor(doc, src);
    if (!d.render || d.render->isDrawn(d.key)) return nullptr;
    const int w = static_cast<int>(d.frame.width), h = static_cast<int>(d.frame.height);
    RenderSystem* render = d.render;
    auto raster = std::make_shared<DrawingRaster>(doc, d.scale);
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    const std::size_t paintSlices = slicesOf(raster->work(), kSliceWork);
    const std::size_t slices = paintSlices + slicesOf(bytes, kSliceBytes);

    if (const DrawingCache* cache = render->drawingCache())
        if (auto reading = cache->startReading(src.bytes, w, h)) {
            const std::size_t perSlice = slicesOf(bytes, slices);
            // Read by whichever cache the render system has now: a cache
            // changed in between stops the reading, and the load step paints it.
            auto readSome = [reading, render](std::size_t n) {
                const DrawingCache* now = render->drawingCache();
                return !now || now->readPart(*reading, n);
            };
            return plannedSlices(
                slices, [readSome, perSlice] { return readSome(perSlice); },
                [readSome, reading, render, key = d.key, frame = d.frame] {
                    readSome(static_cast<std::size_t>(-1));
                    if (auto pixels = DrawingCache::take(*reading)) {
                        Sprite s = frame;
                        s.texture = std::make_shared<Texture>(std::move(*pixels));
                        render->keepDrawn(key, std::move(s));
                    }
                });
        }

    struct Making {
        std::shared_ptr<DrawingRaster> raster;
        Sprite painted;
        DrawingCache::PartPtr writing;
        void finishPainting(RenderSystem& render, const std::string& drawing) {
            painted = raster->finish();
            raster.reset();
            if (DrawingCache* cache = render.drawingCache()) writing = cache->startWriting(drawing, painted.texture);
        }
        // True once the file is written, given up or not wanted.
        bool writeSome(RenderSystem& render, std::size_t n) {
            DrawingCache* cache = render.drawingCache();
            if (writing && (!cache || cache->writePart(*writing, n))) writing.reset();
            return !writing;
        }
    };
    auto making = std::make_shared<Making>(Making{std::move(raster), {}, nullptr});
    const std::size_t perPaint = slicesOf(making->raster->work(), paintSlices);
    const std::size_t perWrite = slicesOf(bytes, slices - paintSlices);
    return plannedSlices(
        slices,
        [making, render, perPaint, perWrite, drawing = src.bytes] {
            Making& m = *making;
            if (m.raster) {
                if (m.raster->paint(perPaint)) m.finishPainting(*render, drawing);
                return false;
            }
            return m.writeSome(*render, perWrite);
        },
        [making, render, key = d.key, drawing = src.bytes] {
            Making& m = *making;
            if (m.raster) m.finishPainting(*render, drawing);
            m.writeSome(*render, static_cast<std::size_t>(-1));
            render->keepDrawn(key, std::move(m.painted));
        });
}

std::string drawingVariant(Engine& engine) {
    const RenderSystem* render = engine.findSystem<RenderSystem>();
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(render ? render->drawingScale() : 1.0f));
    return text;
}

std::shared_ptr<const Sprite> loadSprite(const AssetSource& src) {
    if (src.file.size() >= 4 && src.file.compare(src.file.size() - 4, 4, ".png") == 0) {
        auto t = std::make_shared<Texture>();
        std::string error;
        if (!decodePng(src.bytes, *t, &error)) throw ContentError("image", error);
        detail::bleedEdgeColors(*t);
        return std::make_shared<Sprite>(wholeImage(std::move(t)));
    }
    Json doc = parseJson(src.bytes);
    if (doc.is_object() && doc.contains("image")) return std::make_shared<Sprite>(imageSprite(doc, src));
    return drawnSprite(doc, src);
}

// A loaded sprite's texture goes to the backend during the load.
void readySprite(Engine& engine, const std::shared_ptr<const void>& asset) {
    const auto& sprite = *static_cast<const Sprite*>(asset.get());
    if (RenderSystem* render = engine.findSystem<RenderSystem>(); render && sprite.texture)
        render->backend().prepareTexture(sprite.texture);
}

[[maybe_unused]] const bool kSpriteLoader =
    AssetLoaders::add<Sprite>("sprite", {".json", ".png"}, loadSprite, drawingVariant) &&
    AssetLoaders::addPreparer<Sprite>(prepareSprite) && AssetLoaders::addReady<Sprite>(readySprite);

}  // namespace

}  // namespace engine

// One frame of a busy portrait screen (1080 x 1920): 2,000 vector sprites
// under an orthographic camera and 200 text labels laid out every frame
// (layoutText + glyph quads), built into a draw list and drawn by the
// software rasteriser onto the offscreen surface. Reports milliseconds per
// frame, and what the frame holds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/sprite_renderer.h"
#include "tools/alloc_counter/alloc_counter.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kLabels = 200;

// Drawings as JSON text, which Scene registers as resource files, so the sprites need no files on
// disk.
const char* kDrawings[] = {
    R"({"size": [64, 64], "shapes": [{"circle": [32, 32, 28], "fill": "#ffcc33", "outline": "#7a4b2f", "outlineWidth": 4}]})",
    R"({"size": [80, 48], "shapes": [{"rect": [4, 4, 72, 40], "radius": 12, "fill": "#5fb3d9", "outline": "#1d3b4a"}]})",
    R"({"size": [60, 90], "shapes": [
        {"ellipse": [30, 62, 22, 26], "fill": "#e0525b"},
        {"circle": [30, 26, 18], "fill": "#f2c18d", "outline": "#2b1d14", "outlineWidth": 2},
        {"line": [[22, 30], [30, 34], [38, 30]], "width": 2, "fill": "#2b1d14"}]})",
};

// The number of words, 20, is repeated as the upper bound where the labels pick from this list;
// change both together.
const char* kWords[] = {"key", "sack", "door",  "little", "house", "where",  "green", "zone", "tap",   "hurry",
                        "the", "a",    "under", "mat",    "of",    "course", "shall", "we",   "knock", "again"};

EngineConfig quietConfig() {
    EngineConfig c;
    c.logToTerminal = false;
    c.readBuildSettings = false;
    return c;
}

// 200 labels, laid out from scratch every frame as a canvas without caching would.
class Labels final : public ScreenLayer {
  public:
    explicit Labels(Asset<Font> font) : font_(std::move(font)) {
        // A fixed seed gives the same labels in every run, so results can be compared. All values
        // come from one stream: adding or moving a draw changes every label after it.
        RandomSource r(7);
        for (int i = 0; i < kLabels; ++i) {
            std::string text;
            int words = r.range(3, 9);
            for (int w = 0; w < words; ++w) text += std::string(w ? " " : "") + kWords[r.range(0, 20)];
            // The farthest origin plus the 280 by 120 layout box just reaches the screen's edges:
            // 800 + 280 = 1080 and 1800 + 120 = 1920.
            labels_.push_back({text, {r.range(0.0f, 800.0f), r.range(0.0f, 1800.0f)}, r.range(24.0f, 40.0f)});
        }
    }
    const Camera* layerCamera() const override { return nullptr; }
    int layerSortOrder() const override { return 0; }
    // The texts are made once in the constructor, so only layout and glyph quads are paid for per
    // frame. The two integers are not used, as the labels are placed for one fixed screen size.
    void drawLayer(DrawList& list, int, int) override {
        for (const Label& l : labels_) {
            TextStyle style;
            style.size = l.size;
            style.align = TextAlign::Center;
            TextLayout layout = layoutText(*font_, l.text, style, 280, 120);
            addText(list, layout, l.origin, {0.1f, 0.1f, 0.1f, 1});
        }
    }

  private:
    struct Label {
        std::string text;
        Vec2 origin;
        float size;
    };
    Asset<Font> font_;
    std::vector<Label> labels_;
};

struct Scene {
    // Declared before the labels, so it is destroyed after them and the font they hold is released
    // while the engine that loaded it still exists.
    Engine engine{quietConfig()};
    std::unique_ptr<Labels> labels;

    explicit Scene(std::unique_ptr<RenderBackend> backend) {
        RenderSystem& rs = engine.system<RenderSystem>();
        rs.setBackend(std::move(backend));
        SceneObject& camObject = engine.createObject("Camera");
        // Ten units back, which leaves all sprites, at depths 0 to 5, in front of the camera.
        camObject.transform().setPosition({0, 0, -10});
        auto* cam = camObject.addComponent<Camera>();
        cam->projection = Camera::Projection::Orthographic;
        cam->orthographicSize = 9.6f;  // 100 pixels per unit
        std::vector<Asset<Sprite>> sprites;
        for (std::size_t i = 0; i < std::size(kDrawings); ++i) {
            std::string path = "Sprites/bench" + std::to_string(i);
            // The file is added with its extension but loaded without it.
            engine.resources().addFile(path + ".json", kDrawings[i]);
            sprites.push_back(engine.resources().load<Sprite>(path));
        }
        RandomSource& r = engine.random();
        for (int i = 0; i < kSprites; ++i) {
            SceneObject& o = engine.createObject("sprite");
            // These ranges match the camera's view: at 100 pixels per unit, half of 1080 is 5.4
            // units and half of 1920 is 9.6. Every centre is within the view, though edges may
            // stick out.
            o.transform().setPosition({r.range(-5.4f, 5.4f), r.range(-9.6f, 9.6f), r.range(0.0f, 5.0f)});
            o.transform().setLocalEulerAngles({0, 0, r.range(0.0f, 360.0f)});
            float s = r.range(0.8f, 1.6f);
            o.transform().setLocalScale({s, s, 1});
            auto* sr = o.addComponent<SpriteRenderer>();
            // The drawings take turns (0, 1, 2, 0, ...), so 2000 sprites use the first two 667
            // times each and the third 666 times.
            sr->setSprite(sprites[static_cast<std::size_t>(i) % sprites.size()]);
            // Opacity from 0.6 upwards makes the sprites translucent, so what lies beneath them
            // shows through and has to be blended.
            sr->setColor({1, 1, 1, r.range(0.6f, 1.0f)});
            sr->setSortingOrder(r.range(0, 4));
        }
        labels = std::make_unique<Labels>(engine.resources().load<Font>("Fonts/DejaVuSans"));
        rs.addLayer(*labels);
        engine.stepFrames(2);  // glyph atlases filled, textures prepared
    }
    // The layer was added by reference, so it must be taken out of the render system while both
    // still exist; the members are destroyed only after this body.
    ~Scene() { engine.system<RenderSystem>().removeLayer(*labels); }
};

// Pixels covered by the frame's triangles (overdraw counted), for a cost per pixel.
double coveredPixels(const DrawList& frame) {
    double sum = 0;
    const auto& v = frame.vertices();
    const auto& idx = frame.indices();
    // Three indices make a triangle. The bound i + 2 also copes with an empty list and ignores an
    // incomplete last group.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // Half the cross product of two edges, made positive because triangles may wind either
        // way. Corners (0,0), (10,0) and (0,20) give 200 / 2 = 100 pixels. Nothing is clipped
        // here, so parts beyond the surface count too.
        sum += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x))) / 2;
    }
    return sum;
}

// The first three counters describe the single frame passed in, while allocations is the total of
// the whole loop and is divided by its iterations. Call this after the loop, once the iteration
// count is final.
void describe(benchmark::State& state, const DrawList& frame, std::uint64_t allocations) {
    state.counters["triangles"] = static_cast<double>(frame.indices().size() / 3);
    state.counters["Mpixels"] = coveredPixels(frame) / 1e6;
    state.counters["batches"] = static_cast<double>(frame.batches().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Building the frame only: sprites projected, labels laid out, no pixels.
void BM_BuildFrame(benchmark::State& state) {
    Scene scene(std::make_unique<NullRenderBackend>(1080, 1920));
    // Read after Scene has stepped its two frames, so the setup's allocations are not counted.
    std::uint64_t before = allocations::total();
    for (auto _ : state) scene.engine.step();
    // The difference is worked out before describe() runs, so the allocations made by adding the
    // counters stay out of it.
    describe(state, scene.engine.system<RenderSystem>().lastFrame(), allocations::total() - before);
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMillisecond);

// The whole frame onto the offscreen surface.
void BM_BuildAndDrawFrame(benchmark::State& state) {
    Scene scene(std::make_unique<OffscreenRenderBackend>(1080, 1920));
    std::uint64_t before = allocations::total();
    for (auto _ : state) scene.engine.step();
    describe(state, scene.engine.system<RenderSystem>().lastFrame(), allocations::total() - before);
}
BENCHMARK(BM_BuildAndDrawFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The software rasteriser alone, on the same frame: on one thread, and in
// bands on every processor (argument 0).
void BM_RasterizeFrame(benchmark::State& state) {
    Scene scene(std::make_unique<NullRenderBackend>(1080, 1920));
    // A reference to the render system's own list, not a copy. The loop below steps no frame, so
    // every draw gets the same list.
    const DrawList& frame = scene.engine.system<RenderSystem>().lastFrame();
    SoftwareRasterizer rasterizer;
    rasterizer.setThreadCount(static_cast<int>(state.range(0)));
    Texture surface = Texture::filled(1080, 1920);
    rasterizer.draw(frame, {0.2f, 0.3f, 0.5f, 1}, surface);  // textures prepared
    for (auto _ : state) rasterizer.draw(frame, {0.2f, 0.3f, 0.5f, 1}, surface);
    // Allocations are not counted in this benchmark; the 0 only fills the argument, and
    // allocs_per_frame here is no measurement.
    describe(state, frame, 0);
}
// Real time is used because the work may be spread over several threads, and the calling thread's
// processor time would leave out the others' share.
BENCHMARK(BM_RasterizeFrame)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// One label of a few words, laid out once.
void BM_LayoutLabel(benchmark::State& state) {
    Engine e(quietConfig());
    Asset<Font> font = e.resources().load<Font>("Fonts/DejaVuSans");
    TextStyle style;
    style.size = 36;
    layoutText(*font, "warm up the glyph atlas", style, 300, 0);
    // The style and font are set up outside the loop, so an iteration covers one layout and the
    // release of its result. Handing over the glyph pointer keeps the compiler from dropping the
    // work.
    for (auto _ : state) {
        TextLayout l = layoutText(*font, "Where did you put the key? Under the mat, of course!", style, 400, 200);
        benchmark::DoNotOptimize(l.glyphs.data());
    }
}
BENCHMARK(BM_LayoutLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

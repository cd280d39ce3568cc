// tween_scene N FRAMES: N sprites of 16 x 16 pixels, each sliding from one
// random point of a 1280 x 720 screen to another by a 2 s in-out sine tween
// and setting off again to a new point when it arrives, and four labels
// whose text changes every frame. Runs FRAMES frames of a fixed 60 Hz clock
// as fast as it can on the null renderer (frames are built, not drawn) and
// prints one line:
//
//     RESULT n=N frames=FRAMES per_frame_ms=X build_ms=Y
//
// X is the mean wall time of one frame over all FRAMES frames, Y the time
// taken to build the scene.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr float kLegSeconds = 2;
constexpr long kMaxSprites = 1'000'000, kMaxFrames = 100'000'000;

int usage() {
    std::fprintf(stderr,
                 "usage: tween_scene N FRAMES\n"
                 "  N       sprites, 0 to %ld\n"
                 "  FRAMES  frames to run, 1 to %ld\n"
                 "prints: RESULT n=N frames=FRAMES per_frame_ms=X build_ms=Y\n",
                 kMaxSprites, kMaxFrames);
    return 2;
}

bool wholeNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Only warnings and errors reach the terminal, on standard error, so that
// standard output holds the result line alone.
class ProblemsToStderr final : public LogSink {
  public:
    void write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::Info)
            std::fprintf(stderr, "%s: %.*s\n", toString(level), static_cast<int>(text.size()), text.data());
    }
};

Vec3 randomPoint(RandomSource& random) {
    return {random.range(0.0f, static_cast<float>(kScreenWidth)), random.range(0.0f, static_cast<float>(kScreenHeight)),
            0};
}

// One leg of a sprite's journey; the next starts when it ends.
void setOff(SceneObject& sprite, RandomSource& random) {
    Tween::move(sprite, randomPoint(random), kLegSeconds).setEase(Ease::InOutSine).setOnComplete([&sprite, &random] {
        setOff(sprite, random);
    });
}

// Rewrites the four labels every frame.
class Readout final : public Component {
  public:
    Text* labels[4] = {};
    void update() override {
        const TimeState& t = engine().time();
        labels[0]->setText("frame " + std::to_string(t.frameCount));
        labels[1]->setText("time " + std::to_string(t.time) + " s");
        labels[2]->setText("tweens " + std::to_string(Tween::system().activeCount()));
        labels[3]->setText("step " + std::to_string(t.deltaTime * 1000) + " ms");
    }
};

void buildScene(Engine& e, long sprites) {
    // World units are screen pixels: 720 units from the bottom of the screen to the top.
    SceneObject& cameraObject = e.createObject("Camera");
    cameraObject.transform().setPosition({kScreenWidth / 2.0f, kScreenHeight / 2.0f, -10});
    auto* camera = cameraObject.addComponent<Camera>();
    camera->projection = Camera::Projection::Orthographic;
    camera->orthographicSize = kScreenHeight / 2.0f;

    // A 16 x 16 texel square with a darker rim, one texel per world unit.
    auto square = std::make_shared<Sprite>();
    Texture texture = Texture::filled(16, 16, {1, 1, 1, 1});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x == 0 || y == 0 || x == 15 || y == 15)
                for (int c = 0; c < 3; ++c) texture.rgba[static_cast<std::size_t>((y * 16 + x) * 4 + c)] = 96;
    square->texture = std::make_shared<Texture>(std::move(texture));
    square->width = square->height = 16;
    square->pixelsPerUnit = 1;
    const Asset<Sprite> sprite(square, "code/tween_scene_square");

    RandomSource& random = e.random();
    for (long i = 0; i < sprites; ++i) {
        SceneObject& o = e.createObject("Sprite");
        o.transform().setPosition(randomPoint(random));
        auto* r = o.addComponent<SpriteRenderer>();
        r->setSprite(sprite);
        r->setColor({random.range(0.3f, 1.0f), random.range(0.3f, 1.0f), random.range(0.3f, 1.0f), 1});
        setOff(o, random);
    }

    SceneObject& canvasObject = e.createObject("Canvas");
    auto* canvas = canvasObject.addComponent<Canvas>();
    canvas->referenceResolution = {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)};
    auto* readout = canvasObject.addComponent<Readout>();
    for (int i = 0; i < 4; ++i) {
        SceneObject& labelObject = e.createObject("Label", &canvasObject);
        UIRect& rect = UIRect::of(labelObject);
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.pivot = {0, 1};
        rect.sizeDelta = {360, 40};
        rect.setAnchoredPosition({16, -16 - 44.0f * static_cast<float>(i)});
        auto* text = labelObject.addComponent<Text>();
        text->setFontSize(28);
        text->setColor({1, 1, 1, 1});
        text->setRaycastTarget(false);
        readout->labels[i] = text;
    }
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    long sprites = 0, frames = 0;
    if (argc != 3 || !wholeNumber(argv[1], 0, kMaxSprites, sprites) || !wholeNumber(argv[2], 1, kMaxFrames, frames))
        return usage();

    EngineConfig config;
    config.clock = std::make_unique<FixedClock>(1.0 / 60.0);
    config.logToTerminal = false;
    config.extraLogSink = std::make_shared<ProblemsToStderr>();
    config.readBuildSettings = false;
    Engine e(std::move(config));
    e.system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(kScreenWidth, kScreenHeight));

    const auto buildStart = std::chrono::steady_clock::now();
    buildScene(e, sprites);
    const double buildMs = millisecondsSince(buildStart);

    const auto runStart = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) e.step();
    const double perFrameMs = millisecondsSince(runStart) / static_cast<double>(frames);

    std::printf("RESULT n=%ld frames=%ld per_frame_ms=%.4f build_ms=%.3f\n", sprites, frames, perFrameMs, buildMs);
    return 0;
}

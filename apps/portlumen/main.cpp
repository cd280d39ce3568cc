// The game's program: in a window where a display exists, or headless on a
// fixed clock (--headless), optionally playing itself (--autoplay) and saving
// screenshots (--screenshot).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "autoplayer.h"
#include "frame_stats.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input_system.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_window_backend.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "data_folder.h"
#include "level_report.h"
#include "options.h"

using namespace engine;

namespace {

EngineConfig configFor(const Options& o, FrameStats& stats) {
    EngineConfig c;
    if (o.headless) c.clock = std::make_unique<FixedClock>(1.0 / 60.0);
    else c.clock = std::make_unique<WallClock>();
    c.contentDir = o.contentDir;
    c.dataDir = o.dataDir;
    c.persistPreferences = true;
    c.shareAssetsAcrossEngines = false;  // one engine: a scene change frees what the next scene does not use
    c.extraLogSink = stats.logSink();
    c.randomSeed = o.seed ? *o.seed
                          : o.headless ? 0x5eed
                                       : static_cast<std::uint64_t>(
                                             std::chrono::steady_clock::now().time_since_epoch().count());
    return c;
}

bool saveScreenshot(const OffscreenRenderBackend& screen, const std::string& file) {
    std::error_code ec;
    std::filesystem::path p(file);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (screen.savePng(file)) {
        Log::info("screenshot: " + file);
        return true;
    }
    Log::error("The screenshot could not be written to " + file + ".");
    return false;
}

// $XDG_CACHE_HOME or ~/.cache, then the application identifier.
std::string defaultCacheDir(const Engine& e) {
    const std::string folder = "/" + e.application().identifier + "/drawings";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return xdg + folder;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache" + folder;
    return {};
}

void step(Engine& e, FrameStats& stats) {
    stats.frameStarted();
    e.step();
    stats.frameEnded(e);
}

int runHeadless(Engine& e, const Options& o, FrameStats& stats) {
    OffscreenRenderBackend* screen = nullptr;
    if (!o.screenshots.empty())
        screen = static_cast<OffscreenRenderBackend*>(&e.system<RenderSystem>().backend());
    bool ok = true;
    InputSimulator& input = e.system<InputSystem>().simulator();
    for (long f = 1; f <= o.frames; ++f) {
        for (const Tap& t : o.taps)
            if (t.frame == f)
                input.tap({static_cast<float>(t.x), static_cast<float>(o.height - t.y)});
        step(e, stats);
        for (const Screenshot& s : o.screenshots)
            if (s.frame == f) ok = saveScreenshot(*screen, s.file) && ok;
    }
    Log::info("ran " + std::to_string(e.time().frameCount) + " frames, " + std::to_string(e.time().time) +
              " s of game time");
    return ok ? 0 : 1;
}

int runWindow(Engine& e, const Options& o, SdlWindowBackend& window, FrameStats& stats) {
    InputSystem& input = e.system<InputSystem>();
    for (long f = 1; o.frames == 0 || f <= o.frames; ++f) {
        WindowEvents events = window.pollEvents();
        if (events.quit) break;
        for (const PointerEvent& p : events.pointers) input.feed(p);
        step(e, stats);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parseOptions(argc, argv);
    if (!options) return 2;
    const Options& o = *options;

    FrameStats stats;  // outlives the engine, which logs into it
    if (!o.statsFile.empty() && !stats.open(o.statsFile)) return 1;
    Engine e(configFor(o, stats));
    Log::info(Application::productName() + " " + Application::version() + (o.headless ? " (headless)" : ""));
    const std::string dataProblem = dataFolderProblem(e.dataDir());
    if (!dataProblem.empty())
        std::fprintf(stderr,
                     "portlumen: progress and settings will NOT be kept: the data folder %s cannot be written (%s); "
                     "choose another with --data DIR\n",
                     e.dataDir().c_str(), dataProblem.c_str());

    SdlWindowBackend* window = nullptr;
    if (o.headless) {
        // The social SDK finishes at the end of the first frame rather than on
        // a thread of its own, so that a headless run repeats frame for frame.
        LocalSocialSdk::Options social;
        social.useThreads = false;
        Services::of(e).use<LocalSocialSdk>(social);
        if (!o.screenshots.empty()) e.system<RenderSystem>().setBackend(std::make_unique<OffscreenRenderBackend>(o.width, o.height));
        else e.system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(o.width, o.height));
    } else {
        SdlWindowBackend::Options windowOptions;
        if (!dataProblem.empty()) windowOptions.title += " - progress is not being saved";
        auto w = std::make_unique<SdlWindowBackend>(windowOptions);
        if (!w->isOpen()) {
            std::fprintf(stderr, "portlumen: no window could be opened; run with --headless where there is no display\n");
            return 1;
        }
        window = w.get();
        e.system<RenderSystem>().setBackend(std::move(w));
        e.system<AudioSystem>().useBackend<SdlAudioBackend>();
    }

    // Set once the screen is known: drawings are kept at the size it shows them.
    e.system<RenderSystem>().setDrawingCache(o.cacheDir.empty() ? defaultCacheDir(e) : o.cacheDir);

    // The build list's first scene (the boot), another of it, or a developer
    // scene of content/Scenes/ outside it (the engine's demo).
    int first = o.scene.empty() ? 0 : e.scenes().buildIndexOf(o.scene);
    bool loaded;
    if (first >= 0) {
        loaded = !e.scenes().buildList().empty() && e.scenes().loadSceneNow(first);
    } else if (e.resources().readFile("Scenes/" + o.scene + ".json")) {
        loaded = e.scenes().loadScenePathNow("Scenes/" + o.scene);
    } else {
        std::fprintf(stderr, "portlumen: there is no scene named '%s' in content/build.json or content/Scenes/\n",
                     o.scene.c_str());
        return 2;
    }
    if (!loaded) {
        std::fprintf(stderr, "portlumen: the scene could not be loaded (see above)\n");
        return 1;
    }
    if (o.autoplay) {
        SceneObject& player = e.createObject("AutoPlayer");
        e.keepOnSceneChange(player);
        player.addComponent<AutoPlayer>();
        player.addComponent<LevelReport>();
    }
    int status = o.headless ? runHeadless(e, o, stats) : runWindow(e, o, *window, stats);
    // Progress that could not be kept is a failed run, though play went on.
    e.preferences().save();
    if (e.preferences().dirty() && status == 0) status = 1;
    return status;
}

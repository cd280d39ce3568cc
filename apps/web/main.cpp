// The game in a web page. The page (page/loader.js) fetches this program and
// the content, writes the content into the in-memory file system at
// /content and starts main(), which makes the web platform and the engine
// and hands the frame loop to the browser: one pass per animation frame,
// none while the page is hidden.

#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "apps/web/gesture_probe.h"
#include "apps/web/page.h"
#include "apps/web/page_state.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/web/local_storage_preferences.h"
#include "engine/platform/web/web_audio_backend.h"
#include "engine/platform/web/web_platform.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "engine/text/localization.h"

using namespace engine;

namespace {

constexpr const char* kCanvas = "#game";
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

// The page's frame times (for the benchmark) and its first-frame mark.
class PageFrames final : public FrameLoop::Tool {
  public:
    void passBegins() override { started_ = emscripten_get_now(); }
    bool afterStep(long) override {
        page::recordFrame(emscripten_get_now() - started_);
        if (first_) {
            first_ = false;
            page::firstFramePresented();
        }
        return true;
    }

  private:
    double started_ = 0;
    bool first_ = true;
};

struct WebGame {
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FrameLoop> loop;
    PageFrames frames;
    GestureProbe* probe = nullptr;  // owned by its scene object
};

WebGame* g_game = nullptr;  // the page has one game; the browser calls back into it

const char* audioState(const WebGame& game) {
    const WebAudioBackend* audio = game.platform->audio();
    if (!audio || !audio->isOpen()) return "none";
    if (audio->muted()) return "muted";
    return audio->running() ? "running" : "locked";
}

void frame(void* loop) {
    static_cast<FrameLoop*>(loop)->runOnce();
}

}  // namespace

// The canvas's place on the page and its CSS pixels per backing-store pixel.
// clang-format off
EM_JS(void, pl_canvas_place, (const char* selector, double* out), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c.getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = c.width > 0 ? r.width / c.width : 1;
});
// clang-format on

// The page asks for the game's state (window.portlumen.state) between frames.
extern "C" EMSCRIPTEN_KEEPALIVE void pl_page_refresh_state() {
    if (!g_game || !g_game->engine) return;
    PageFacts facts;
    double place[3] = {0, 0, 1};
    pl_canvas_place(kCanvas, place);
    facts.cssLeft = place[0];
    facts.cssTop = place[1];
    facts.cssPerPixel = place[2];
    const LocalStoragePreferenceBackend* storage = g_game->platform->storage();
    facts.storageProblem = storage ? storage->problem() : std::string();
    facts.audio = audioState(*g_game);
    facts.paused = g_game->platform->state().hidden;
    facts.gestures = g_game->probe;
    page::publishState(pageStateJson(*g_game->engine, facts));
}

int main() {
    page::mark("main");
    Services::setDefaultSetup([](Services& s) {
        // The page has no threads: the social SDK completes on the main thread.
        LocalSocialSdk::Options social;
        social.useThreads = false;
        s.use<LocalSocialSdk>(social);
    });
    g_game = new WebGame();  // lives as long as the page
    WebGame& game = *g_game;
    WebPlatform::Options web;
    web.canvas = kCanvas;
    // The identifier is only known once the engine has read the build
    // settings; the key is fixed here so that a changed identifier keeps progress.
    web.storageKey = "portlumen/preferences";
    web.onStorageProblem = [](const std::string& problem) { page::showWarning(problem); };
    game.platform = std::make_unique<WebPlatform>(web);

    EngineConfig config;
    config.contentDir = kContentDir;
    config.dataDir = kDataDir;
    config.randomSeed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    FrameLoop::configure(config, *game.platform);  // the wall clock: a paused game's time is left out
    game.engine = std::make_unique<Engine>(std::move(config));
    Engine& e = *game.engine;
    Log::info(Application::productName() + " " + Application::version() + " (web)");
    e.system<Localization>().start(game.platform->locale());  // the browser's language at first start

    if (!game.platform->attach(e)) {
        page::showFatal("This browser cannot show the game: it has no WebGL.");
        return 1;
    }
    if (e.scenes().buildList().empty() || !e.scenes().loadSceneNow(0)) {
        page::showFatal("The game's content could not be loaded (the browser's console says why).");
        return 1;
    }
    page::mark("sceneLoaded");
    game.probe = &GestureProbe::create(e);
    game.loop = std::make_unique<FrameLoop>(e, *game.platform);
    game.loop->add(game.frames);
    emscripten_set_main_loop_arg(&frame, game.loop.get(), 0, EM_FALSE);
    return 0;
}

// The game in a web page. The page (page/loader.js) fetches this program and
// the content, writes the content into the in-memory file system at
// /content and starts main(), which sets up the browser's backends and hands
// the frame loop to the browser: one frame per animation frame, none while
// the page is hidden.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/localization.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input_system.h"
#include "engine/platform/web/local_storage_preferences.h"
#include "engine/platform/web/web_audio_backend.h"
#include "engine/platform/web/web_gl_backend.h"
#include "engine/platform/web/web_pointer_input.h"
#include "engine/platform/web/web_reachability.h"
#include "engine/render/render_system.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "page.h"
#include "page_state.h"

using namespace engine;

namespace {

constexpr const char* kCanvas = "#game";
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

struct WebGame {
    LocalStoragePreferenceBackend* storage = nullptr;
    std::unique_ptr<Engine> engine;
    WebGlRenderBackend* screen = nullptr;
    WebAudioBackend* audio = nullptr;
    std::unique_ptr<WebPointerInput> input;
    bool hidden = false;
    bool firstFrame = true;
};

WebGame* g_game = nullptr;  // the page has one game; the browser calls back into it

EngineConfig configFor(WebGame& game) {
    EngineConfig c;
    c.clock = std::make_unique<WallClock>();  // a paused game's time is left out
    c.contentDir = kContentDir;
    c.dataDir = kDataDir;
    c.randomSeed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    // The identifier is only known once the engine has read the build
    // settings; the key is fixed here so that a changed identifier keeps progress.
    auto storage = std::make_unique<LocalStoragePreferenceBackend>(
        "portlumen/preferences", [](const std::string& problem) { page::showWarning(problem); });
    game.storage = storage.get();
    c.preferences = std::move(storage);
    return c;
}

const char* audioState(const WebGame& game) {
    if (!game.audio || !game.audio->isOpen()) return "none";
    if (game.audio->muted()) return "muted";
    return game.audio->running() ? "running" : "locked";
}

// Hidden, the game is paused: it stands still and is quiet, and progress is
// written at once, as a phone may end a hidden page without warning.
void setHidden(WebGame& game, bool hidden) {
    if (hidden == game.hidden) return;
    game.hidden = hidden;
    if (hidden) {
        game.input->cancelHeld();
        game.engine->preferences().save();
    }
    game.engine->setApplicationPaused(hidden);
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    setHidden(*static_cast<WebGame*>(data), e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebGame*>(data)->engine->setApplicationFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

const char* onUnload(int, const void*, void* data) {
    static_cast<WebGame*>(data)->engine->preferences().save();
    return nullptr;  // no "leave this page?" question
}

void frame(void* data) {
    WebGame& game = *static_cast<WebGame*>(data);
    if (game.hidden) return;
    const double started = emscripten_get_now();
    game.screen->followPage();
    game.input->pollInto(game.engine->system<InputSystem>());
    game.engine->step();
    page::recordFrame(emscripten_get_now() - started);
    if (game.firstFrame) {
        game.firstFrame = false;
        page::firstFramePresented();
    }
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
    facts.storageProblem = g_game->storage->problem();
    facts.audio = audioState(*g_game);
    facts.paused = g_game->hidden;
    page::publishState(pageStateJson(*g_game->engine, facts));
}

int main() {
    page::mark("main");
    Services::setDefaultSetup([](Services& s) {
        s.use<WebReachability>();
        // The page has no threads: the social SDK completes on the main thread.
        LocalSocialSdk::Options social;
        social.useThreads = false;
        s.use<LocalSocialSdk>(social);
    });
    g_game = new WebGame();  // lives as long as the page
    WebGame& game = *g_game;
    game.engine = std::make_unique<Engine>(configFor(game));
    Engine& e = *game.engine;
    Log::info(Application::productName() + " " + Application::version() + " (web)");
    e.system<Localization>().start(systemLocale());  // the browser's language at first start

    auto screen = std::make_unique<WebGlRenderBackend>(kCanvas);
    if (!screen->isOpen()) {
        page::showFatal("This browser cannot show the game: it has no WebGL.");
        return 1;
    }
    game.screen = screen.get();
    Log::info("Drawing with " + screen->apiName() + " at " + std::to_string(screen->width()) + "x" +
              std::to_string(screen->height()));
    e.system<RenderSystem>().setBackend(std::move(screen));
    game.audio = &e.system<AudioSystem>().useBackend<WebAudioBackend>();
    game.input = std::make_unique<WebPointerInput>(kCanvas);

    if (e.scenes().buildList().empty() || !e.scenes().loadSceneNow(0)) {
        page::showFatal("The game's content could not be loaded (the browser's console says why).");
        return 1;
    }
    page::mark("sceneLoaded");
    emscripten_set_visibilitychange_callback(&game, EM_FALSE, &onVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &game, EM_FALSE, &onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &game, EM_FALSE, &onFocus);
    emscripten_set_beforeunload_callback(&game, &onUnload);
    emscripten_set_main_loop_arg(&frame, &game, 0, EM_FALSE);
    return 0;
}

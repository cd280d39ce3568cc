// Renders each mini-game in play over its level, headless, into PNG files:
// the gameplay scene is loaded at the level that uses the game, the level's
// own script is held still, the game is started through the mini-game
// handler and played with simulated touches up to a moment worth showing.
//
//     minigame_screenshots [--out DIR] [--only NAME]

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "minigames/MiniGameHandler.h"
#include "toolkit/Constants.h"

using namespace engine;
using Type = EnumClass::MiniGametype;

namespace {

struct Session {
    Engine& e;
    SceneObject* game() const { return GameManager::Instance()->miniGameHandler->activeMiniGame.get(); }
    SceneObject& part(std::string_view path) const {
        SceneObject* o = game()->findChild(path);
        if (!o) {
            std::fprintf(stderr, "minigame_screenshots: the game has no object '%.*s'\n", static_cast<int>(path.size()),
                         path.data());
            std::exit(1);
        }
        return *o;
    }
    InputSimulator& input() const { return e.system<InputSystem>().simulator(); }
    // Where a world object shows on the screen.
    Vec2 onScreen(const SceneObject& o) const {
        Vec3 p = Camera::main()->worldToScreenPoint(o.transform().position());
        return {p.x, p.y};
    }
    Vec2 onScreen(Vec3 world) const {
        Vec3 p = Camera::main()->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The centre of a UI element on the screen.
    Vec2 uiCenter(SceneObject& o) const {
        e.system<UISystem>().layout();
        Vec3 c[4];
        UIRect::of(o).worldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    void play() const { e.stepFrames(input().framesQueued()); }
    void seconds(double s) const { e.advance(s); }
};

struct Shot {
    const char* name;
    Type type;
    int levelIndex;  // the level that uses the game
    const char* message;
    std::function<void(Session&)> play;
};

std::vector<Shot> shots() {
    return {
        {"cut_the_sack", Type::CutTheSack_minigame, 4, "Cut on dotted lines",
         [](Session& s) {
             // The bottom line is cut; the scissors are half way along the left one.
             SceneObject& scissors = s.part("Scissors");
             scissors.transform().setPosition(s.part("Zones/Zone_buttom").transform().position());
             s.seconds(1.8);
             scissors.transform().setPosition(s.part("Zones/Zone_left").transform().position());
             s.seconds(0.6);
         }},
        {"find_the_key", Type::FindKey_MINIGAME, 1, "Choose the correct key.",
         [](Session& s) {
             // A wrong key was picked a moment ago: the corners are red.
             s.part("UI/RedCorners").setActive(true);
             s.seconds(0.3);
         }},
    };
}

bool render(const Shot& shot, const std::string& file) {
    EngineConfig config;
    config.clock = std::make_unique<FixedClock>(1.0 / 60.0);
    Engine e(std::move(config));
    auto backend = std::make_unique<OffscreenRenderBackend>(1080, 1920);
    OffscreenRenderBackend& screen = *backend;
    e.system<RenderSystem>().setBackend(std::move(backend));
    int levels = 0;
    if (!e.scenes().loadSceneNow(e.scenes().buildIndexOf("GamePlay"))) return false;
    if (auto* lm = GameManager::Instance()->levelManager.get()) levels = static_cast<int>(lm->levelData.levels.size());
    Prefs::setInt(Generic::Constants::PlayerPrebs_currentLevel, levels > 0 ? shot.levelIndex % levels : 0);
    e.stepFrames(3);
    // The level's cut-scene stays as it is; its script makes no further moves.
    if (SceneObject* level = GameManager::Instance()->levelPrefabLoader->currentLevel.get())
        for (const auto& c : level->components()) c->stopAllRoutines();
    e.advance(1.0);
    // As after a choice: no bubble or panel is open when the game starts.
    for (SceneObject* layer : {e.find("PanelCanvas/UnderDef"), e.find("PanelCanvas/Normal"), e.find("PanelCanvas/Top")})
        if (layer)
            for (SceneObject* panel : layer->children()) e.destroy(*panel);
    GameManager::Instance()->miniGameHandler->LoadMiniGame(shot.type, nullptr, shot.message);
    e.advance(0.25);
    Session s{e};
    shot.play(s);
    e.step();
    return screen.savePng(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "docs/screenshots", only;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if ((a == "--out" || a == "--only") && i + 1 < argc) (a == "--out" ? out : only) = argv[++i];
        else {
            std::fprintf(stderr, "usage: minigame_screenshots [--out DIR] [--only NAME]\n");
            return 2;
        }
    }
    std::filesystem::create_directories(out);
    bool ok = true;
    for (const Shot& shot : shots()) {
        if (!only.empty() && only != shot.name) continue;
        std::string file = out + "/minigame_" + shot.name + ".png";
        bool saved = render(shot, file);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", file.c_str());
        ok = ok && saved;
    }
    return ok ? 0 : 1;
}

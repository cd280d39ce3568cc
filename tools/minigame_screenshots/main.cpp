// Renders each mini-game in play over its level, headless, into PNG files:
// the gameplay scene is loaded at the level that uses the game, the level's
// own script is held still, the game is started through the mini-game
// handler and played with simulated touches up to a moment worth showing.
//
//     minigame_screenshots [--out DIR] [--only NAME] [--lang CODE]

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "engine/storage/preferences.h"
#include "engine/text/localization.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/shared/ILevel.h"
#include "game/toolkit/Constants.h"

using namespace engine;
using Type = EnumClass::MiniGametype;

namespace {

struct Session {
    Engine& e;
    SceneObject* game() const { return GameManager::Instance()->miniGameHandler->activeMiniGame.get(); }
    SceneObject& part(std::string_view path) const {
        SceneObject* g = game();
        SceneObject* o = g ? g->findChild(path) : nullptr;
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
             // The bottom line is cut; the scissors are on their way to the left one.
             Vec2 scissors = s.onScreen(s.part("Scissors"));
             s.input().drag(scissors, s.onScreen(s.part("Zones/Zone_buttom")), 20);
             s.play();
             s.seconds(1.8);
             Vec2 left = s.onScreen(s.part("Zones/Zone_left"));
             s.input().press(scissors);
             for (int i = 1; i <= 8; ++i) s.input().move(scissors + (left - scissors) * (static_cast<float>(i) / 20));
             s.play();
         }},
        {"find_the_key", Type::FindKey_MINIGAME, 1, "Choose the correct key.",
         [](Session& s) {
             // A wrong key was picked a moment ago: the camera shakes and the corners are red.
             SceneObject& key = s.part("Keys/SilverKey");
             s.input().tap(s.onScreen(key.transform().position() + Vec3{0, -2, 0}));
             s.play();
             s.seconds(0.3);
         }},
        {"hit_the_green", Type::MiniGame_hitTheGreen, 0, "Stop in the green to catch the loaf!",
         [](Session& s) { s.seconds(1.1); }},
        {"tap_to_fill", Type::MiniGame_tapToFill, 2, "Tap to haul the rope in!",
         [](Session& s) {
             // Three pulls done, the fourth halt reached.
             for (int i = 0; i < 3; ++i) {
                 s.input().tap(s.uiCenter(s.part("TouchArea")));
                 s.play();
                 s.seconds(0.9);
             }
         }},
        {"infinity", Type::MiniGame_Infinity, 3, "Trace the figure of eight",
         [](Session& s) {
             // Half way through, the finger still down.
             Vec2 c = s.uiCenter(s.part("Paper"));
             std::vector<Vec2> path;
             for (int loop = 0; loop < 3; ++loop)
                 for (int i = 0; i <= 32; ++i) {
                     float t = 1.5707963f + 6.2831853f * static_cast<float>(i) / 32;
                     float d = 1 + std::sin(t) * std::sin(t);
                     path.push_back({c.x + 360 * std::cos(t) / d, c.y + 360 * std::sin(t) * std::cos(t) / d});
                 }
             s.input().press(path.front());
             for (std::size_t i = 1; i < path.size(); ++i) s.input().move(path[i]);
             s.play();
         }},
    };
}

bool render(const Shot& shot, const std::string& file, const std::string& language) {
    EngineConfig config;
    config.dataDir = (std::filesystem::temp_directory_path() / "minigame-screenshots").string();
    config.clock = std::make_unique<FixedClock>(1.0 / 60.0);
    Engine e(std::move(config));
    if (!language.empty() && !e.system<Localization>().setLanguage(language, false)) return false;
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
    e.stepFrames(11);  // the game opens in the next frame
    if (shot.type == Type::MiniGame_tapToFill) {
        // The tapping game expects the level's cut-scene to loop and to stand at its end when the game opens.
        if (ILevel* level = GameManager::Instance()->levelManager->currentLevel())
            if (TimelinePlayer* d = level->getDirector()) {
                d->wrapMode = WrapMode::Loop;
                if (!d->isPlaying()) d->play();
                d->setTime(d->duration() - 0.005);
            }
    }
    e.stepFrames(4);
    Session s{e};
    shot.play(s);
    e.step();
    return screen.savePng(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "docs/screenshots", only, language;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if ((a == "--out" || a == "--only" || a == "--lang") && i + 1 < argc)
            (a == "--out" ? out : a == "--only" ? only : language) = argv[++i];
        else {
            std::fprintf(stderr, "usage: minigame_screenshots [--out DIR] [--only NAME] [--lang CODE]\n");
            return 2;
        }
    }
    std::filesystem::create_directories(out);
    bool ok = true;
    for (const Shot& shot : shots()) {
        if (!only.empty() && only != shot.name) continue;
        std::string file = out + "/minigame_" + shot.name + ".png";
        bool saved = render(shot, file, language);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", file.c_str());
        ok = ok && saved;
    }
    return ok ? 0 : 1;
}

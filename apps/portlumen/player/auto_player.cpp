#include "apps/portlumen/player/auto_player.h"

#include <algorithm>

#include "apps/portlumen/recording/input_recording.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/minigames/MiniGameHandler.h"

using namespace engine;

namespace {

// Panels the player answers, the most pressing first; the loading screen's
// no-internet panel has one button, its retry.
constexpr const char* kPanels[] = {"LevelCompletePanel", "RateUs", "ChoicePanel", "NoInternetPanel"};

// A retried tap waits this long: the first may have come while input was off.
constexpr double kRetrySeconds = 2.0;

Vec2 centreOnScreen(SceneObject& element) {
    Vec3 corners[4];
    UIRect::of(element).worldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// The text of the bubble on screen (its labels, the speaker's name too), and
// whether it is still being typed out.
std::string bubbleText(SceneObject& popup, bool& typing) {
    std::string text;
    typing = false;
    for (TextMeshLabel* label : popup.getComponentsInChildren<TextMeshLabel>()) {
        text += label->text();
        if (label->maxVisibleCharacters() < label->characterCount()) typing = true;
    }
    return text;
}

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, std::uint64_t seed) : AutoPlayer(engine, seed, Style{}) {}

AutoPlayer::AutoPlayer(Engine& engine, std::uint64_t seed, Style style)
    : engine_(engine), input_(engine.system<InputSystem>().simulator()), random_(seed), style_(style) {}

double AutoPlayer::now() const {
    return engine_.time().unscaledTime;
}

int AutoPlayer::pick(int count) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(random_));
}

void AutoPlayer::tap(Vec2 at) {
    input_.tap(at);
    lastTapAt_ = now();
}

SceneObject* AutoPlayer::panelOnScreen() const {
    for (const char* name : kPanels)
        if (SceneObject* p = engine_.findLiving(name)) return p;
    return nullptr;
}

void AutoPlayer::beforeFrame() {
    if (!input_.idle()) return;  // a gesture is still being played
    // Read what is said, once it is all there: a moment per letter.
    if (SceneObject* popup = engine_.findLiving("Dialoguepopup")) {
        bool typing = false;
        std::string text = bubbleText(*popup, typing);
        if (typing || bubbleRead_.get() != popup || text != bubbleText_) {
            bubbleRead_ = popup;
            bubbleText_ = text;
            readUntil_ = now() + style_.readingSecondsPerChar * static_cast<double>(text.size());
        }
    }
    // Found, never asked of the singletons: they would make what is missing.
    MiniGameHandler* handler = engine_.findObjectOfType<MiniGameHandler>();
    SceneObject* game = handler ? handler->activeMiniGame.get() : nullptr;
    if (game && (game->destroyRequested() || !game->activeInHierarchy())) game = nullptr;
    if (game && game_.get() != game) {
        game_ = game;
        mischiefLeft_ = style_.mischief > 0 ? 1 + pick(style_.mischief) : 0;
    }
    if (game && mischiefLeft_ > 0) {
        --mischiefLeft_;
        fool(*game);
        return;
    }
    if (miniGames_.update(engine_)) return;
    if (SceneObject* panel = panelOnScreen()) {
        answer(*panel);
        return;
    }
    panel_.reset();
}

void AutoPlayer::answer(SceneObject& panel) {
    if (panel_.get() != &panel) {
        panel_ = &panel;
        panelSeenAt_ = now();
        lastTapAt_ = -1;
        return;
    }
    double t = now();
    if (t - panelSeenAt_ < style_.glanceSeconds || t < readUntil_) return;
    if (lastTapAt_ >= 0 && t - lastTapAt_ < kRetrySeconds) return;
    engine_.system<UISystem>().layout();
    std::vector<Button*> buttons;
    for (Button* b : panel.getComponentsInChildren<Button>())
        if (b->interactable() && b->enabled()) buttons.push_back(b);
    if (buttons.empty()) return;
    tap(centreOnScreen(buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))]->object()));
}

void AutoPlayer::fool(SceneObject& game) {
    auto& render = engine_.system<RenderSystem>();
    float w = static_cast<float>(render.screenWidth()), h = static_cast<float>(render.screenHeight());
    auto randomPoint = [&] {
        std::uniform_real_distribution<float> x(0, w), y(0, h);
        return Vec2{x(random_), y(random_)};
    };
    // Only on the game itself or on the world: a button elsewhere (the
    // settings, say) would take the walk away from the game.
    auto onTheGame = [&](Vec2 p) {
        std::string target = pressTarget(engine_, p);
        if (target == "nothing" || target.starts_with("collider ")) return true;
        std::string mine = game.name();
        for (const SceneObject* o = game.parent(); o; o = o->parent()) mine = o->name() + "/" + mine;
        return target.starts_with(mine + "/") || target == mine;
    };
    for (int attempt = 0; attempt < 12; ++attempt) {
        Vec2 from = randomPoint();
        if (!onTheGame(from)) continue;
        if (pick(2) == 0)
            input_.tap(from);
        else
            input_.drag(from, randomPoint(), 4 + pick(12));
        return;
    }
}

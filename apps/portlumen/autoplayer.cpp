/*
 * Each update gives the mini-game player the first turn; when that returns false it looks for a
 * panel, waits thinkingTime from the update that first saw it, then queues a tap on the centre of
 * a random interactable button. seen_ and seenAt_ carry the wait from one update to the next.
 */
#include "autoplayer.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {
// The panel the player would answer now, if any.
SceneObject* panelOnScreen(Engine& e) {
    for (const char* name : {"LevelCompletePanel", "ChoicePanel", "RateUs", "NoInternetPanel"})
        if (SceneObject* p = e.findLiving(name)) return p;
    return nullptr;
}
}  // namespace

void AutoPlayer::update() {
    if (miniGames_.update(engine())) return;
    SceneObject* panel = panelOnScreen(engine());
    if (!panel) {
        seen_.reset();
        return;
    }
    if (seen_.get() != panel) {
        seen_ = panel;
        seenAt_ = engine().time().unscaledTime;
        return;
    }
    if (engine().time().unscaledTime - seenAt_ < thinkingTime) return;
    std::vector<Button*> buttons;
    for (Button* b : panel->getComponentsInChildren<Button>())
        if (b->interactable()) buttons.push_back(b);
    if (buttons.empty()) return;
    Button* pick = buttons[static_cast<std::size_t>(Random::range(0, static_cast<int>(buttons.size())))];
    engine().system<UISystem>().layout();
    Vec3 corners[4];
    UIRect::of(pick->object()).worldCorners(corners);
    engine().system<InputSystem>().simulator().tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    // Puts the start of the wait a billion seconds ahead, so the elapsed time stays negative until
    // another panel, or none, resets it.
    seenAt_ = engine().time().unscaledTime + 1e9;  // once per panel
}

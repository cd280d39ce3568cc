/*
 * Plays the active mini-game by queueing at most one new touch per call on the input simulator.
 * Each call finds the current game, starts afresh if it has changed, waits while a gesture is
 * running or a pause has not passed, and then picks its move by the component the game carries.
 * Most moves set the time of the next one; the circle tracing instead keeps a finger down from
 * call to call, and that finger has to be lifted when the game goes.
 */
#include "apps/portlumen/player/minigame_player.h"

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/input/OnMouseDownDetector.h"
#include "game/minigames/CutTheSack.h"
#include "game/minigames/FindKeyMiniGame.h"
#include "game/minigames/InfinityMinigame.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/minigames/MiniGameHitTheGreeZone.h"
#include "game/minigames/MiniGame_Tap_Tap_Gen.h"
#include "game/minigames/MoveTheArrowPointer.h"
#include "game/minigames/OnTriggerInvoke.h"
#include "game/minigames/TapToBirth.h"

using namespace engine;

namespace {

// Needs a main camera; update() returns before any call to this when there is none.
Vec2 onScreen(Vec3 world) {
    Vec3 p = Camera::main()->worldToScreenPoint(world);
    return {p.x, p.y};
}

// How far the timing game's pointer stands from the centre, as the game reads it.
float reading(const MiniGameHitTheGreeZone& hit) {
    // The sliding pointer is measured by its distance from x = 0. The turning one is measured in
    // degrees, where angles above 300 fold back: 350 reads as 10, the same as 10 on the other
    // side.
    if (!hit.isRotate) return std::fabs(hit.move_slider->niddle->transform().localPosition().x);
    float a = hit.rotate_slider->niddle->transform().eulerAngles().z;
    return a > 300 ? 360 - a : a;
}

}  // namespace

bool MiniGamePlayer::update(Engine& e) {
    if (!handler_) handler_ = e.findObjectOfType<MiniGameHandler>();
    SceneObject* game = handler_ ? handler_->activeMiniGame.get() : nullptr;
    InputSimulator& input = e.system<InputSystem>().simulator();
    // Comes before the return below, so that the finger is lifted also when no game follows.
    if (fingerDown_ && (!game || game != game_.get())) {
        input.release();  // the traced game is over
        fingerDown_ = false;
    }
    if (!game || !Camera::main()) return false;
    double now = e.time().unscaledTime;
    if (game != game_.get()) {
        game_ = game;
        startedAt_ = now;
        nextMoveAt_ = now + 0.8;  // a moment to read the instruction
        keyIndex_ = 0;
        fingerDown_ = false;
    }
    // Still true while waiting, so that the caller does not go on to answer a panel in the middle
    // of a game.
    if (!input.idle() || now < nextMoveAt_) return true;
    Vec2 middle{static_cast<float>(Camera::main()->pixelWidth()) / 2,
                static_cast<float>(Camera::main()->pixelHeight()) / 2};

    if (auto* cut = game->getComponent<CutTheSack>()) {
        if (!cut->touchableScissor->activeInHierarchy()) return true;
        // The first active zone is taken. If none is active no pause is set, and the next call
        // looks again.
        for (const auto& zone : cut->onTrigger)
            if (zone && zone->object().activeInHierarchy()) {
                input.drag(onScreen(cut->touchableScissor->transform().position()),
                           onScreen(zone->transform().position()), 30);
                nextMoveAt_ = now + 1.0;
                break;
            }
    } else if (auto* keys = game->getComponent<FindKeyMiniGame>()) {
        if (keys->keys.empty()) return true;
        // Goes round the keys: with three of them the taps go to 0, 1, 2 and then 0 again.
        const auto& key = keys->keys[static_cast<std::size_t>(keyIndex_++) % keys->keys.size()];
        // The key's body hangs two units below its loop.
        input.tap(onScreen(key->transform().position() - key->transform().up() * 2.0f));
        nextMoveAt_ = now + 1.2;
    } else if (auto* hit = game->getComponent<MiniGameHitTheGreeZone>()) {
        if (hit->correctData.empty() || hit->currentIndex < 0 ||
            hit->currentIndex >= static_cast<int>(hit->correctData.size()))
            return true;
        // Well inside the zone: the tap lands a frame or two later.
        if (reading(*hit) < hit->correctData[static_cast<std::size_t>(hit->currentIndex)].range * 0.4f) {
            input.tap(middle);
            nextMoveAt_ = now + 0.6;
        }
    } else if (game->getComponent<MiniGame_Tap_Tap_Gen>()) {
        input.tap(middle);
        nextMoveAt_ = now + 0.45;
    } else if (game->getComponent<InfinityMinigame>()) {
        // Circles in the middle of the screen until the game is gone.
        if (!fingerDown_) {
            input.press(middle);
            fingerDown_ = true;
        } else {
            // Each call turns the finger by 0.15 radians on a circle of 180 pixels, about 42 calls
            // to a full turn. No pause is set, so that the stroke keeps moving.
            angle_ += 0.15f;
            input.move({middle.x + 180 * std::cos(angle_), middle.y + 180 * std::sin(angle_)});
        }
    }
    return true;
}

/*
 * Runs the boot sequence: start() launches the StartUp routine, which waits and then calls
 * GameStart to request the next scene. The load handle kept in asyncOperation links this to onGUI,
 * which changes from a slow creep to the real progress once the handle is set.
 */
#include "game/services/GameInit.h"

#include <algorithm>
#include <string>

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "game/services/QuorvelSDKVersion.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(GameInit) {
    type.field("progressSlider", &GameInit::progressSlider);
    type.method("InitGame", &GameInit::InitGame);
    type.method("VersionText", &GameInit::VersionText);
    type.method("ClearAll", &GameInit::ClearAll);
}

void GameInit::start() {
    startRoutine(StartUp());
}

// The instance handle stays empty until one frame has passed; five more frames and the one-second
// wait follow before the load.
Routine GameInit::StartUp() {
    co_await wait::nextFrame();
    instance = this;
    for (int i = 0; i < 5; ++i) co_await wait::nextFrame();
    co_await wait::seconds(1);
    GameStart();
}

void GameInit::GameStart() {
    // Build index 1 is the scene after the boot scene only when the boot
    // scene stands first; anywhere else the load would come back to it, or
    // go back before it, for ever.
    const int own = SceneManager::activeSceneIndex();
    if (own > 0) {
        Log::error("GameInit is in " + SceneManager::activeSceneName() + ", the scene at build index " +
                   std::to_string(own) + "; it loads build index 1 as the scene after the boot scene, so list " +
                   SceneManager::activeSceneName() + " first in content/build.json. Nothing is loaded.");
        return;
    }
    asyncOperation = SceneManager::loadSceneAsync(1);
}

// Reaches GameStart without the delay of StartUp, under the same scene-index check.
void GameInit::InitGame() {
    GameStart();
}

void GameInit::VersionText() {
    // The string_view is copied into a std::string so that it can be joined to the literal.
    Log::info("Quorvel SDK Verison : " + std::string(Quorvel::Games::QuorvelSDKVersion::Version));
}

// Also erases the version stored by the analytics layer, so its next initialisation reports
// First_Open.
void GameInit::ClearAll() {
    Prefs::deleteAll();
}

void GameInit::onGUI() {
    if (!progressSlider) return;
    float fill = progressSlider->fillAmount();
    if (!asyncOperation) {
        fill = std::min(fill + 0.001f * static_cast<float>(engine().time().unscaledDeltaTime), 0.4f);
    } else {
        // Taking the larger value stops the bar from jumping back when the load begins: with 0.3
        // shown and progress 0.1 it stays at 0.3, while progress 0.9 is capped at 0.8.
        fill = std::clamp(std::max(asyncOperation->progress(), fill), 0.0f, 0.8f);
    }
    progressSlider->setFillAmount(fill);
}

/*
 * Chooses once, in start(), between loading the game scene and showing the offline panel. The
 * connection is not polled afterwards, so leaving the panel depends on LoadSceneByName being
 * called from outside.
 */
#include "game/services/LoadScene_loadingPanel.h"

#include "engine/content/reflection.h"
#include "engine/content/scene_loader.h"
#include "engine/core/scene_object.h"
#include "game/services/GeneralManager.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(LoadScene_loadingPanel) {
    type.field("_fillImage", &LoadScene_loadingPanel::_fillImage);
    type.field("_loding", &LoadScene_loadingPanel::_loding);
    type.field("noInternetCheckPanel", &LoadScene_loadingPanel::noInternetCheckPanel);
    type.method("LoadSceneByName", &LoadScene_loadingPanel::LoadSceneByName);
}

void LoadScene_loadingPanel::start() {
    if (GeneralManager::CheckInternetConnection())
        startRoutine(LoadYourAsyncScene());
    else
        noInternetCheckPanel->setActive(true);
}

void LoadScene_loadingPanel::LoadSceneByName(std::string SceneName) {
    SceneManager::loadScene(SceneName);
}

Routine LoadScene_loadingPanel::LoadYourAsyncScene() {
    // The result may be empty, which the loop condition tests before using it; the routine then
    // ends without touching the bar.
    auto load = SceneManager::loadSceneAsync("GamePlay");
    // A scene that is missing or fails to load has said why in the log.
    while (load && !load->isDone() && !load->failed()) {
        float progress = load->progress();
        _fillImage->setFillAmount(progress);
        // The cast drops the fraction, so a progress of 0.426 shows as 42 %.
        _loding->setText(std::to_string(static_cast<int>(progress * 100)) + " %");
        // Yields once per pass; without it the loop would hold up the frame and the load could not
        // be seen advancing.
        co_await wait::nextFrame();
    }
}

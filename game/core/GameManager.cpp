/*
 * Exposes the gameplay scene's shared handles to reflection and passes level loading on to the
 * level manager, once by itself after start and again on each LoadLevel call.
 */
#include "game/core/GameManager.h"

#include "engine/content/reflection.h"
#include "game/core/LevelManager.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/ui/panels/LoadPanel.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(DataHandler) {}

ENGINE_REFLECT_COMPONENT(GameManager) {
    type.field("data", &GameManager::data);
    type.field("panelLoader", &GameManager::panelLoader);
    type.field("levelPrefabLoader", &GameManager::levelPrefabLoader);
    type.field("levelManager", &GameManager::levelManager);
    type.field("uiCamera", &GameManager::uiCamera);
    type.field("miniGameHandler", &GameManager::miniGameHandler);
    type.method("LoadLevel", &GameManager::LoadLevel);
}

void GameManager::start() {
    startRoutine(loadAfterAFrame());
}

Routine GameManager::loadAfterAFrame() {
    // LoadCurrentLevel comes back through GameManager::Instance() for levelPrefabLoader, so the
    // instance and that handle must be set by the time this resumes.
    co_await wait::nextFrame();
    levelManager->LoadCurrentLevel();
}

void GameManager::LoadLevel() {
    levelManager->LoadCurrentLevel();
}

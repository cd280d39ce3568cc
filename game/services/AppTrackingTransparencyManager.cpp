/*
 * Queues the ready event in the slot inherited from ConsentManager, so it is raised from update
 * and not inside start itself.
 */
#include "game/services/AppTrackingTransparencyManager.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(AppTrackingTransparencyManager) {
    type.field("onGameReadyToInit", &AppTrackingTransparencyManager::onGameReadyToInit);
    type.method("Start", &AppTrackingTransparencyManager::start);
}

void AppTrackingTransparencyManager::start() {
    MoveToGameInit();
}

void AppTrackingTransparencyManager::MoveToGameInit() {
    ConsentManager::MoveToGameInit(*functionMustCallFromMainThread, this);
}

#include "game/services/AppTrackingTransparencyManager.h"

#include "engine/core/reflection.h"

ENGINE_REFLECT_COMPONENT(AppTrackingTransparencyManager) {
    type.field("onGameReadyToInit", &AppTrackingTransparencyManager::onGameReadyToInit);
    type.method("Start", &AppTrackingTransparencyManager::start);
}

void AppTrackingTransparencyManager::start() { MoveToGameInit(); }

void AppTrackingTransparencyManager::MoveToGameInit() {
    ConsentManager::MoveToGameInit(*functionMustCallFromMainThread, this);
}

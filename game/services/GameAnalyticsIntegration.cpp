/*
 * Calls the SDK's initialize directly, so the launch classification still waits for the analytics
 * layer's own first use.
 */
#include "game/services/GameAnalyticsIntegration.h"

#include "engine/content/reflection.h"
#include "engine/services/services.h"

ENGINE_REFLECT_COMPONENT(GameAnalyticsIntegration) {}

void GameAnalyticsIntegration::start() {
    engine::Services::current().analytics().initialize();
}

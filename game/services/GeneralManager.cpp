/*
 * Counts any reachability state except NotReachable as connected; it sends no request of its own
 * to confirm it.
 */
#include "game/services/GeneralManager.h"

#include "engine/content/reflection.h"
#include "engine/services/services.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(GeneralManager) {}

bool GeneralManager::CheckInternetConnection() {
    return Services::current().reachability().internetReachability() != NetworkReachability::NotReachable;
}

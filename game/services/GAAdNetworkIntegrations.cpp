/*
 * Registers GAHyperBidIntegration, the one component among these classes, with no fields or
 * methods exposed.
 */
#include "game/services/GAAdNetworkIntegrations.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(GAHyperBidIntegration) {}

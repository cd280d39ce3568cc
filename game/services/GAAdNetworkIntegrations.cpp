#include "game/services/GAAdNetworkIntegrations.h"

#include "engine/core/reflection.h"

ENGINE_REFLECT_COMPONENT(GAHyperBidIntegration) {}

#pragma once
// Reachability in the browser, the web platform's reachability piece: what
// navigator.onLine says, asked at each call. A browser cannot tell mobile data
// from a local network, so online reads as a local-area network.

#include "engine/services/reachability.h"

namespace engine {

class WebReachability final : public Reachability {
  public:
    NetworkReachability internetReachability() override;
};

}  // namespace engine

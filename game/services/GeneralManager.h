#pragma once
// Holder of the internet-reachability test.

#include "engine/core/component.h"

class GeneralManager : public engine::Component {
  public:
    // Reachable over the carrier's data network or a local-area network.
    static bool CheckInternetConnection();
};

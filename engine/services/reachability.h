#pragma once
// Internet reachability as the platform reports it. Main thread only.

#include <cstdint>

namespace engine {

enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

const char* toString(NetworkReachability reachability);

class Reachability {
  public:
    virtual ~Reachability() = default;
    // Asked afresh at each call.
    virtual NetworkReachability internetReachability() = 0;
};

}  // namespace engine

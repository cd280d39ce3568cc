#pragma once
// Reachability from the machine's network interfaces: reachable when an
// interface other than loopback is up. A mobile-data interface (ppp, raw IP,
// or named wwan* / rmnet* / ccmni*) counts as the carrier's data network;
// any other as a local-area network, which wins when both are up.
//
// Forced offline by setForceOffline(true) or by the environment variable
// PORTLUMEN_OFFLINE=1 (also "true" / "yes"), read when the object is made.
// When the machine gives no way to tell (no interface list at all), the
// answer is a local-area network, logged once: a story game should not lock
// itself out on an unusual system.

#include <string>
#include <vector>

#include "engine/services/reachability.h"

namespace engine {

// One network interface as the classification sees it.
struct NetworkInterfaceState {
    std::string name;
    int hardwareType = 1;   // ARPHRD_* (1 Ethernet, 512 PPP, 519 raw IP, 772 loopback)
    unsigned flags = 0;     // IFF_* (IFF_UP 0x1, IFF_LOOPBACK 0x8)
    std::string operState;  // "up", "down", "unknown", ...
};

// The reachability that a list of interfaces gives.
NetworkReachability classifyInterfaces(const std::vector<NetworkInterfaceState>& interfaces);

class SystemReachability final : public Reachability {
  public:
    // `interfacesFolder`: where the kernel lists interfaces (one folder per
    // interface with "type", "flags" and "operstate" files).
    explicit SystemReachability(std::string interfacesFolder = "/sys/class/net");

    NetworkReachability internetReachability() override;

    void setForceOffline(bool offline) { forceOffline_ = offline; }
    bool forceOffline() const { return forceOffline_; }

    // The interfaces as read now; empty when none could be read.
    std::vector<NetworkInterfaceState> readInterfaces() const;

  private:
    std::string folder_;
    bool forceOffline_ = false;
    bool toldUnknown_ = false;
};

// Whether PORTLUMEN_OFFLINE asks for offline; a value that is not a yes or a
// no is reported once per call and read as no.
bool offlineRequestedByEnvironment();

}  // namespace engine

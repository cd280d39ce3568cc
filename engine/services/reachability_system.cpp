/*
 * Answers whether the internet is reachable from the state of the machine's network interfaces,
 * without sending anything. A query first honours the offline flag, then reads the interface
 * folder, or the C library's list when that folder does not exist, and hands the result to a
 * classification that works on its argument alone. No interface state is kept between queries.
 */
#include "engine/services/reachability_system.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#if __has_include(<ifaddrs.h>) && !defined(__EMSCRIPTEN__)  // the browser has no interface list
#include <ifaddrs.h>
#include <net/if.h>
#define PL_HAVE_IFADDRS 1
#endif

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr unsigned kUp = 0x1;
constexpr unsigned kLoopback = 0x8;
constexpr int kLoopbackType = 772;
constexpr int kPppType = 512;
constexpr int kRawIpType = 519;

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The type check catches mobile data under any name. The name check is needed for lists from the C
// library, where the type keeps its default of 1 and ppp0 is known only by its prefix.
bool isCarrier(const NetworkInterfaceState& i) {
    if (i.hardwareType == kPppType || i.hardwareType == kRawIpType) return true;
    for (std::string_view prefix : {"wwan", "rmnet", "ccmni", "ppp"})
        if (startsWith(i.name, prefix)) return true;
    return false;
}

// A file that cannot be opened gives an empty string: as flags it becomes 0 and as a state it
// matches neither "up" nor "unknown", so either way the interface counts as down.
std::string readLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// For example, eth0 in state "down" and wwan0 up in state "up" leave only carrier set, which gives
// the carrier network; an empty list gives NotReachable.
NetworkReachability classifyInterfaces(const std::vector<NetworkInterfaceState>& interfaces) {
    bool lan = false, carrier = false;
    for (const auto& i : interfaces) {
        if ((i.flags & kLoopback) || i.hardwareType == kLoopbackType) continue;
        // Drivers that do not track their link (tunnels, ppp) say "unknown".
        bool up = (i.flags & kUp) && (i.operState == "up" || i.operState == "unknown");
        if (!up) continue;
        (isCarrier(i) ? carrier : lan) = true;
    }
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

bool offlineRequestedByEnvironment() {
    const char* raw = std::getenv("PORTLUMEN_OFFLINE");
    if (!raw) return false;
    std::string value = lower(raw);
    if (value == "1" || value == "true" || value == "yes") return true;
    if (value.empty() || value == "0" || value == "false" || value == "no") return false;
    Log::warning("PORTLUMEN_OFFLINE=" + std::string(raw) +
                 " is not understood; use 1 to play offline or 0. Read as 0.");
    return false;
}

SystemReachability::SystemReachability(std::string interfacesFolder)
    : folder_(std::move(interfacesFolder)), forceOffline_(offlineRequestedByEnvironment()) {}

std::vector<NetworkInterfaceState> SystemReachability::readInterfaces() const {
    std::vector<NetworkInterfaceState> out;
    std::error_code ec;
    // A folder that cannot be opened makes the iterator equal to end, and a failing increment
    // stops the loop but keeps the interfaces read so far.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        NetworkInterfaceState i;
        i.name = it->path().filename().string();
        i.hardwareType = std::atoi(readLine(it->path() / "type").c_str());
        // Base 16 accepts the 0x prefix: "0x1003" gives 4099, in which the kUp bit is set.
        i.flags = static_cast<unsigned>(std::strtoul(readLine(it->path() / "flags").c_str(), nullptr, 16));
        i.operState = readLine(it->path() / "operstate");
        out.push_back(std::move(i));
    }
#ifdef PL_HAVE_IFADDRS
    // No interface folder (some containers): ask the C library instead.
    if (!std::filesystem::exists(folder_, ec)) {
        ifaddrs* list = nullptr;
        if (::getifaddrs(&list) == 0) {
            for (ifaddrs* a = list; a; a = a->ifa_next) {
                if (!a->ifa_name) continue;
                std::string name = a->ifa_name;
                // The C library lists an interface once per address, so eth0 with an IPv4 and an
                // IPv6 address appears more than once; the first entry is kept.
                if (std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.name == name; })) continue;
                NetworkInterfaceState i;
                i.name = name;
                i.flags = a->ifa_flags;
                i.operState = (a->ifa_flags & IFF_RUNNING) ? "up" : "down";
                out.push_back(std::move(i));
            }
            ::freeifaddrs(list);
        }
    }
#endif
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

NetworkReachability SystemReachability::internetReachability() {
    if (forceOffline_) return NetworkReachability::NotReachable;
    auto interfaces = readInterfaces();
    // An empty list means unknown, while a list without a usable interface means offline.
    if (interfaces.empty()) {
        if (!toldUnknown_)
            Log::info("Reachability: no network interfaces could be read from " + folder_ +
                      "; the internet is taken as reachable.");
        toldUnknown_ = true;
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return classifyInterfaces(interfaces);
}

}  // namespace engine

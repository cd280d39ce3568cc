#pragma once
// Haptic feedback: the game names a kind of feedback, the platform decides
// how (or whether) the device can give it. Main thread only.

#include <cstdint>
#include <memory>

namespace engine {

// The feedback kinds, with fixed values: content and stored data use them.
enum class HapticKind : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

const char* toString(HapticKind kind);

struct HapticRequest {
    HapticKind kind = HapticKind::None;
    // A device without rich haptics may give a plain vibration instead.
    bool allowVibrationFallback = false;
    bool operator==(const HapticRequest&) const = default;
};

class Haptics {
  public:
    virtual ~Haptics() = default;
    // Gives the feedback, or nothing on a device that cannot. Never fails
    // loudly: a missing capability is logged once by the backend.
    // haptics.play({HapticKind::Success}) for the usual request.
    virtual void play(const HapticRequest& request) = 0;
};

// The engine's own haptics, for a machine with nothing to vibrate (a desktop,
// headless runs, tests): requests are dropped, the first real one says so in
// the log. A platform with a vibration motor gives its own
// (Platform::makeHaptics).
std::unique_ptr<Haptics> makeLocalHaptics();

}  // namespace engine

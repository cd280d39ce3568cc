// The engine's own haptics, where no platform gives any: there is nothing to
// vibrate, so requests are accepted and dropped; the first real one says so
// in the log.

#include "engine/core/log.h"
#include "engine/services/haptics.h"

namespace engine {
namespace {

class NoHaptics final : public Haptics {
  public:
    void play(const HapticRequest& request) override {
        if (request.kind == HapticKind::None || told_) return;
        told_ = true;
        Log::info("Haptics are not available on this machine; haptic feedback is skipped.");
    }

  private:
    bool told_ = false;
};

}  // namespace

std::unique_ptr<Haptics> makeLocalHaptics() {
    return std::make_unique<NoHaptics>();
}

}  // namespace engine

#pragma once
// Haptics in the browser, the web platform's haptics piece: the vibration
// motor through navigator.vibrate, where the browser has it (phones'
// Chromium and Firefox; not desktop browsers, not Safari). Each kind has a
// short pattern of its own, from a 10 ms tick for a selection to three
// pulses for a failure; those are the device's haptics here, so the
// plain-vibration fall-back flag changes nothing. Browsers ignore vibration
// before the player's first touch. Without the API the first request says so
// in the log and the rest are dropped.

#include "engine/services/haptics.h"

namespace engine {

class WebHaptics final : public Haptics {
  public:
    WebHaptics();
    void play(const HapticRequest& request) override;

  private:
    bool available_;
    bool told_ = false;
};

}  // namespace engine

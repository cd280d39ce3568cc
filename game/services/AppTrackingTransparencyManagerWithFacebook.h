#pragma once
// The consent manager with the social SDK: when it is created it
// initialises the SDK, whose callback (on the SDK's thread) signals an app
// activation and hands the ready event to the main thread. The event is not
// raised when the SDK was already initialised or fails to initialise. No
// tracking-consent prompt is shown.

#include "game/services/ConsentManager.h"

namespace engine {
class SocialSdk;
}

class AppTrackingTransparencyManagerWithFacebook : public ConsentManager<AppTrackingTransparencyManagerWithFacebook> {
  public:
    void awake() override;

  private:
    void FacebookInit();
    // On the social SDK's thread: touches only the SDK, the log and the slot.
    static void InitCallback(engine::SocialSdk& sdk, engine::MainThreadSlot& slot,
                             AppTrackingTransparencyManagerWithFacebook* self);
    void StartATT();
    void AfterATTResult() {}
};

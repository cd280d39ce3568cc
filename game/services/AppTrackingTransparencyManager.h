#pragma once
// The consent manager without the social SDK: it raises its ready event in
// its first frame. No tracking-consent prompt is shown.

#include "game/services/ConsentManager.h"

class AppTrackingTransparencyManager : public ConsentManager<AppTrackingTransparencyManager> {
  public:
    void awake() override { registerInstance(); }
    // Also callable by other components: schedules the ready event.
    void start() override;

  private:
    void MoveToGameInit();
};

#pragma once
// For long autoplay runs (the soak): one line per level start, with what the
// engine holds one frame later, once the level before is gone:
//
//   level start 12: Sample_2(Clone) objects=210 tweens=3 routines=1 sounds=0
//
// and one line per level-complete panel shown ("level complete 12"). A level
// start is the game's own "Init level called : NAME" log line.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"

class LevelReport : public engine::Component {
  public:
    void awake() override;
    void onDestroy() override;
    void update() override;

  private:
    class StartListener;
    std::shared_ptr<StartListener> listener_;
    engine::Handle<engine::SceneObject> completePanel_;
    long starts_ = 0;
    long completions_ = 0;
};

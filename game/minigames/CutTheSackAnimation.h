#pragma once
// The cut animator of the cutting game: plays the authored cut-scene of one
// line on its timeline player and reports when it has finished.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/component.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {
class TimelinePlayer;
}

class CutTheSackAnimation : public engine::Component {
  public:
    enum class CutType : std::int32_t { buttom = 0, left = 1, right = 2, coller = 3 };

    // One cut line's clip. Only `type` and `playClip` take part in the game.
    struct AnimDetails {
        CutType type = CutType::buttom;
        std::vector<engine::Handle<engine::SceneObject>> waypoints;
        float time = 0;
        engine::Asset<engine::TimelineAsset> playClip;
    };

    CutType type = CutType::buttom;  // the line StartCutAnimation cuts
    engine::Handle<engine::TimelinePlayer> director;
    engine::Handle<engine::SceneObject> scissorObj;  // the scissors seen cutting
    std::vector<AnimDetails> details;                // the first entry of a type is used
    std::function<void()> onPlayCompleteAction;      // after a cut clip, 0.2 s past its end

    void awake() override;
    void onDestroy() override;
    void StartAnimation(CutType type);
    void StartCutAnimation();
    void OnPlayFinished();

  private:
    std::int64_t finishing_ = 0;  // the delayed call of the last cut, cancelled with this component
};

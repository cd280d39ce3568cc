#pragma once
// An error banner: hidden from its first frame; AnimateWithError shows a
// text on it, popping in, for a few seconds of real time.

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/text_mesh_label.h"
#include "game/shared/GenericSingletonClass.h"

class OnScreenErrorFlash : public Generic::GenericSingletonClass<OnScreenErrorFlash> {
  public:
    static constexpr float kShownSeconds = 3;

    engine::Handle<engine::TextMeshLabel> _text;  // the banner's label; its object is the banner

    // Shows `error` for kShownSeconds (unscaled); a newer error replaces it
    // and shows for the full time again.
    void AnimateWithError(const std::string& error);

    void start() override;
};

/*
 * Keeps a label's object inactive until an error arrives, then shows it with a pop and schedules
 * its hiding.
 */
#include "game/ui/effects/OnScreenErrorFlash.h"

#include "engine/content/reflection.h"
#include "engine/core/scene_object.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(OnScreenErrorFlash) {
    type.field("_text", &OnScreenErrorFlash::_text);
    type.method("AnimateWithError", &OnScreenErrorFlash::AnimateWithError);
}

void OnScreenErrorFlash::start() {
    if (_text) _text->object().setActive(false);
}

void OnScreenErrorFlash::AnimateWithError(const std::string& error) {
    if (!_text) return;
    SceneObject& banner = _text->object();
    _text->setText(error);
    banner.setActive(true);
    Tween::cancel(banner);  // the pop and the hiding of an earlier error
    // A cancelled pop may have left the scale partway, so each one starts again from the small
    // size.
    banner.transform().setLocalScale({0.85f, 0.85f, 1});
    Tween::scale(banner, {1, 1, 1}, 0.25f).setEase(Ease::OutBack).setUnscaledTime();
    // The delayed call keeps a handle, not the reference, and checks it before hiding the banner.
    Handle<SceneObject> shown(banner);
    Tween::delayedCall(banner, kShownSeconds, [shown] {
        if (shown) shown->setActive(false);
    }).setUnscaledTime();
}

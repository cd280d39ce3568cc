#include "game/ui/effects/EffectsUtil.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "game/shared/ReadingComfort.h"

using namespace engine;

namespace {

// The anchored x of a UI rectangle, for tweens.
const TweenAccessor kAnchoredX{[](SceneObject& o) {
                                   return Vec4{UIRect::of(o).anchoredPosition().x, 0, 0, 0};
                               },
                               [](SceneObject& o, const Vec4& v) {
                                   UIRect& r = UIRect::of(o);
                                   r.setAnchoredPosition({v.x, r.anchoredPosition().y});
                               }};

void setAnchoredX(UIRect& r, float x) {
    r.setAnchoredPosition({x, r.anchoredPosition().y});
}

// Scales `target` up by `factor` at once and eases it back to where it was.
TweenRef swell(SceneObject& target, float factor, float duration) {
    Vec3 s = target.transform().localScale();
    target.transform().setLocalScale(s * factor);
    return Tween::scale(target, s, duration).setEase(Ease::InOutBack);
}

// Switches UI input off for `duration`. The switch back is a delayed call of
// its own, not the swell's completion: a tween whose target is destroyed ends
// without calling back, and a press whose follow-up replaces the button (a
// pick that leads at once to the next choice point) would leave input off for
// good. Made before the swell, so in the frame both end input is back on
// before the follow-up runs.
void holdInput(UIInputDispatcher& dispatcher, float duration) {
    dispatcher.setEnabled(false);
    Handle<UIInputDispatcher> d(dispatcher);
    Tween::delayedCall(duration, [d] {
        if (d) d->setEnabled(true);
    });
}

}  // namespace

void EffectsUtil::ButtonClickEffect(SceneObject& target, std::function<void()> onAnimationDone, float duretion) {
    if (UIInputDispatcher* dispatcher = UIInputDispatcher::current()) holdInput(*dispatcher, duretion);
    Handle<SceneObject> t(target);
    swell(target, 1.1f, duretion).setOnComplete([done = std::move(onAnimationDone), t] {
        if (done) done();
        if (t) t->transform().setLocalScale({1, 1, 1});
    });
}

void EffectsUtil::ButtonClickEffect(SceneObject& target, std::function<void()> onAnimationDone,
                                    std::function<void()> notActionDone, float duretion) {
    SceneObject* system = target.engine().find("EventSystem");
    Handle<UIInputDispatcher> dispatcher(system ? system->getComponent<UIInputDispatcher>() : nullptr);
    if (dispatcher && dispatcher->enabled()) {
        holdInput(*dispatcher, duretion);
        swell(target, 1.1f, duretion).setOnComplete([done = std::move(onAnimationDone)] {
            if (done) {
                Log::info("Main Action");
                done();
            }
        });
        return;
    }
    Log::error("Return from Event System");
    if (notActionDone) {
        Log::info("Another Action");
        notActionDone();
    }
}

void EffectsUtil::ButtonClickEffect(SceneObject& target, float scale, std::function<void()> onAnimationDone,
                                    float duretion) {
    swell(target, scale, duretion).setOnComplete(std::move(onAnimationDone));
}

// With reduced motion the highlight stays where it starts; the tweens run
// as ever, so that ids, repeats and callbacks keep their times.
TweenId EffectsUtil::ButtonShineEffect(float startPosX, float endPosX, UIRect& imageEffect, float effectTime,
                                       std::function<void()> onAnimationDone) {
    setAnchoredX(imageEffect, startPosX);
    if (ReadingComfort::ReducedMotion()) endPosX = startPosX;
    return Tween::custom(imageEffect.object(), kAnchoredX, {endPosX, 0, 0, 0}, effectTime)
        .setEase(Ease::Linear)
        .setLoops(0)
        .setOnComplete(std::move(onAnimationDone))
        .id();
}

TweenId EffectsUtil::TextShineEffect(float startPosX, float endPosX, UIRect& imageEffect, float effectTime,
                                     std::function<void()> onAnimationDone) {
    setAnchoredX(imageEffect, startPosX);
    float middle = 0;
    if (ReadingComfort::ReducedMotion()) middle = endPosX = startPosX;
    Handle<SceneObject> target(imageEffect.object());
    return Tween::custom(imageEffect.object(), kAnchoredX, {middle, 0, 0, 0}, effectTime)
        .setEase(Ease::Linear)
        .setOnComplete([target, endPosX, effectTime, done = std::move(onAnimationDone)] {
            if (!target) return;
            Tween::custom(*target, kAnchoredX, {endPosX, 0, 0, 0}, effectTime)
                .setEase(Ease::Linear)
                .setDelay(0.8f)
                .setOnComplete(done);
        })
        .id();
}

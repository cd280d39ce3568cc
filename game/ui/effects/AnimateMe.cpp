/*
 * Runs the entrance as a small sequence over the component's life. awake records the resting pose,
 * onEnable sets the starting state and picks a delay route, and both routes end in
 * AnimateAAfterTimeDelay: one through a delayed call, the other through timerWait, which update
 * counts down. fades_ is decided once per activation and selects between the fade and the movement
 * from then on. onDisable cancels what is pending and restores the state the next activation
 * starts from.
 */
#include "game/ui/effects/AnimateMe.h"

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/shared/ReadingComfort.h"

using namespace engine;

ENGINE_REFLECT_ENUM(AnimationType, {{"None", AnimationType::None},
                                    {"FromLeftPosition", AnimationType::FromLeftPosition},
                                    {"FromRightPosition", AnimationType::FromRightPosition},
                                    {"FromTopPosition", AnimationType::FromTopPosition},
                                    {"FromBottomPosition", AnimationType::FromBottomPosition},
                                    {"Scale", AnimationType::Scale}});

ENGINE_REFLECT_COMPONENT(AnimateMe) {
    type.field("animationType", &AnimateMe::animationType);
    type.field("IsDelay", &AnimateMe::IsDelay);
    type.field("IsDelayOnTimeScale", &AnimateMe::IsDelayOnTimeScale);
    type.field("DelayRange", &AnimateMe::DelayRange);
    type.field("IsFadeToo", &AnimateMe::IsFadeToo);
    type.field("IsReverseScale", &AnimateMe::IsReverseScale);
    type.field("IsSelfOffEnabled", &AnimateMe::IsSelfOffEnabled);
    type.field("IsBounceEffect", &AnimateMe::IsBounceEffect);
    type.method("Animate", &AnimateMe::Animate);
    type.method("AnimateAAfterTimeDelay", &AnimateMe::AnimateAAfterTimeDelay);
}

namespace {
// Relies on the four From values being consecutive in the enum; a value added between them would
// count as a slide and get the zero offset of slideOffset's default case.
bool slides(AnimationType t) {
    return t >= AnimationType::FromLeftPosition && t <= AnimationType::FromBottomPosition;
}

Vec3 slideOffset(AnimationType t) {
    switch (t) {
        case AnimationType::FromLeftPosition:
            return {-10, 0, 0};
        case AnimationType::FromRightPosition:
            return {10, 0, 0};
        case AnimationType::FromTopPosition:
            return {0, 15, 0};
        case AnimationType::FromBottomPosition:
            return {0, -15, 0};
        default:
            return {};
    }
}

constexpr float kFadeSeconds = 0.2f;
}  // namespace

void AnimateMe::awake() {
    if (slides(animationType) || animationType == AnimationType::Scale) OriginalPos = transform().position();
    if (animationType == AnimationType::Scale) OriginalScale = transform().localScale();
}

void AnimateMe::collapse() {
    // A z of 0.01 or less counts as not yet recorded. The scale has to be read before the next
    // line overwrites it.
    if (OriginalScale.z <= 0.01f) OriginalScale = transform().localScale();
    transform().setLocalScale(IsReverseScale ? OriginalScale * 5.0f : Vec3{0, 0, 1});
}

void AnimateMe::clearForFade() {
    // Each alpha is recorded before fadeTo(0) clears it; the other way round, zero would be taken
    // for the graphic's own alpha.
    faded_.clear();
    // IsFadeToo fades the object's own image already.
    Graphic* own = IsFadeToo ? getComponent<Image>() : nullptr;
    for (Graphic* g : object().getComponentsInChildren<Graphic>(true))
        if (g != own) faded_.push_back({Handle<Graphic>(g), g->color().a});
    fadeTo(0);
}

void AnimateMe::fadeTo(float part) {
    // Only alpha is derived from the record: 0.8 at part 0.5 gives 0.4. Red, green and blue are
    // read afresh, so a colour change made during the fade survives. Graphics destroyed meanwhile
    // are passed over.
    for (const Faded& f : faded_)
        if (Graphic* g = f.graphic.get()) {
            Color c = g->color();
            g->setColor({c.r, c.g, c.b, f.alpha * part});
        }
}

void AnimateMe::onEnable() {
    fades_ = animationType != AnimationType::None && ReadingComfort::ReducedMotion();
    if (fades_) {
        // onDisable leaves a Scale object collapsed, and a slide cut short leaves its object
        // part-way, so the resting pose is set again before fading.
        if (animationType == AnimationType::Scale) {
            if (OriginalScale.z <= 0.01f) OriginalScale = transform().localScale();
            transform().setLocalScale(OriginalScale);
        } else {
            transform().setPosition(OriginalPos);
        }
        clearForFade();
    } else if (animationType == AnimationType::Scale) {
        collapse();
    }
    // Drawn on each activation, even when neither delay flag is set.
    float delay = Random::range(DelayRange.x, DelayRange.y);
    // This flag wins when IsDelay is set too, and timerWait is then left alone.
    if (IsDelayOnTimeScale) {
        Handle<AnimateMe> self(this);
        delayed_ = Tween::delayedCall(object(), delay, [self] {
                       if (self) self->AnimateAAfterTimeDelay();
                   }).id();
    } else {
        // With a positive delay, Animate returns at once and update makes the real start; with 0
        // the entrance begins here.
        timerWait = IsDelay ? delay : 0;
        Animate();
    }
    // This fade of the object's own image begins at activation and does not wait for the delay.
    if (IsFadeToo)
        if (Image* image = getComponent<Image>()) {
            Color c = image->color();
            image->setColor({c.r, c.g, c.b, 0});
            Tween::color(object(), {c.r, c.g, c.b, 1}, 2).setEase(Ease::Linear);
        }
}

void AnimateMe::onDisable() {
    // A pending entrance would otherwise play on an inactive object.
    if (TweenSystem* tweens = engine().findSystem<TweenSystem>()) {
        tweens->cancel(delayed_);
        tweens->cancel(entrance_);
    }
    // Has to precede the clearing of faded_, which holds the alphas. Without it, the next
    // clearForFade would record the half-faded values as the graphics' own.
    if (fades_) fadeTo(1);  // its colours whole for whoever shows it next
    faded_.clear();
    if (animationType == AnimationType::Scale) collapse();
    timerWait = 0;
}

void AnimateMe::update() {
    if (timerWait <= 0) return;
    // Unscaled time lets the countdown go on while the game's time scale is 0.
    timerWait -= static_cast<float>(engine().time().unscaledDeltaTime);
    if (timerWait <= 0) {
        timerWait = 0;
        Animate();
    }
}

void AnimateMe::Animate() {
    if (timerWait > 0) return;
    AnimateAAfterTimeDelay();
}

void AnimateMe::AnimateAAfterTimeDelay() {
    if (fades_) {
        Handle<AnimateMe> self(this);
        entrance_ = Tween::value(&object(), 0, 1, kFadeSeconds,
                                 [self](float part) {
                                     if (self) self->fadeTo(part);
                                 })
                        .setEase(Ease::Linear)
                        .setUnscaledTime()
                        .id();
    } else if (slides(animationType)) {
        // The tween starts from wherever the object is, so it is first moved out by the offset and
        // then brought back to OriginalPos.
        transform().setPosition(OriginalPos + slideOffset(animationType));
        entrance_ = Tween::move(object(), OriginalPos, 0.3f).setEase(Ease::Linear).setUnscaledTime().id();
    } else if (animationType == AnimationType::Scale) {
        // Grows or shrinks from the scale that collapse set in onEnable.
        entrance_ = Tween::scale(object(), OriginalScale, 0.3f)
                        .setEase(IsBounceEffect ? Ease::OutBounce : Ease::Linear)
                        .setUnscaledTime()
                        .id();
    }
}

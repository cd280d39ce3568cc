#pragma once
// An entrance played every time the object becomes active: a slide in from
// one side (from 10 units left or right, 15 above or below, to where the
// object was when created) or a growth to its own scale (from nothing, or
// from five times its size), over 0.3 s of unscaled time; optionally after
// a random delay and with its UI image fading in.
//
// The delay: with IsDelayOnTimeScale it is counted in scaled time; with
// IsDelay alone it is counted down in unscaled time. Deactivating the
// object cancels a pending entrance and collapses a Scale entrance for the
// next time.
//
// With the player's reduced motion on (ReadingComfort, read at activation)
// the object stays where and as large as it belongs, and the entrance is a
// fade of its graphics and those below it from clear to their own colours
// over 0.2 s of unscaled time, after the same delay.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

enum class AnimationType : std::int32_t {
    None = 0,
    FromLeftPosition = 1,
    FromRightPosition = 2,
    FromTopPosition = 3,
    FromBottomPosition = 4,
    Scale = 5,
};

class AnimateMe : public engine::Component {
  public:
    AnimationType animationType = AnimationType::None;
    bool IsDelay = false;
    bool IsDelayOnTimeScale = false;
    engine::Vec2 DelayRange{0.7f, 0.7f};  // seconds, both ends included
    bool IsFadeToo = false;
    engine::Vec3 OriginalPos;    // recorded: world position
    engine::Vec3 OriginalScale;  // recorded: local scale
    bool IsReverseScale = false;
    bool IsSelfOffEnabled = false;  // authored; nothing depends on it
    bool IsBounceEffect = false;
    float timerWait = 0;  // recorded: the IsDelay delay still to run, seconds

    // Starts the entrance unless a delay is pending.
    void Animate();
    // Starts it whatever is pending.
    void AnimateAAfterTimeDelay();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void collapse();
    // The reduced-motion entrance: graphics made clear, then brought back.
    void clearForFade();
    void fadeTo(float part);  // 0 clear, 1 their own alpha
    struct Faded {
        engine::Handle<engine::Graphic> graphic;
        float alpha;
    };
    std::vector<Faded> faded_;
    bool fades_ = false;  // this activation's entrance is the fade
    engine::TweenId delayed_ = 0;
    engine::TweenId entrance_ = 0;
};

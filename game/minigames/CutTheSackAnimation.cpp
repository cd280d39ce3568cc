/*
 * Plays the timeline clip authored for a cut line and calls onPlayCompleteAction shortly after it
 * ends. awake reserves the clips on the director, StartAnimation picks one and schedules the
 * report, and onDestroy cancels a report still waiting. The end is worked out from the clip's
 * duration and not heard from the director.
 */
#include "game/minigames/CutTheSackAnimation.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/timeline/timeline_player.h"
#include "engine/tween/tween.h"

using namespace engine;
using CutType = CutTheSackAnimation::CutType;

// These spellings are the names content is written with, so changing one breaks the data that uses
// it.
ENGINE_REFLECT_ENUM_AS(
    CutTheSackAnimation::CutType, "CutType",
    {{"buttom", CutType::buttom}, {"left", CutType::left}, {"right", CutType::right}, {"coller", CutType::coller}});

ENGINE_REFLECT_RECORD_AS(CutTheSackAnimation::AnimDetails, "AnimDetails") {
    type.field("type", &CutTheSackAnimation::AnimDetails::type);
    type.field("waypoints", &CutTheSackAnimation::AnimDetails::waypoints);
    type.field("time", &CutTheSackAnimation::AnimDetails::time);
    type.field("playClip", &CutTheSackAnimation::AnimDetails::playClip);
}

ENGINE_REFLECT_COMPONENT(CutTheSackAnimation) {
    type.field("type", &CutTheSackAnimation::type);
    type.field("director", &CutTheSackAnimation::director);
    type.field("scissorObj", &CutTheSackAnimation::scissorObj);
    type.field("details", &CutTheSackAnimation::details);
    type.method("StartCutAnimation", &CutTheSackAnimation::StartCutAnimation);
    type.method("OnPlayFinished", &CutTheSackAnimation::OnPlayFinished);
}

namespace {
// The clip's end and this much more before the game hears of it.
constexpr float kAfterClipSeconds = 0.2f;

const char* nameOf(CutType t) {
    switch (t) {
        case CutType::buttom:
            return "buttom";
        case CutType::left:
            return "left";
        case CutType::right:
            return "right";
        case CutType::coller:
            return "coller";
    }
    return "?";
}
}  // namespace

void CutTheSackAnimation::awake() {
    // The cuts' clips bind without allocating when the player cuts.
    if (director)
        for (const AnimDetails& d : details) director->reserveFor(d.playClip);
}

void CutTheSackAnimation::StartAnimation(CutType cut) {
    scissorObj->setActive(true);
    // Points into details, so the list must not change before this call is done with it.
    const AnimDetails* entry = nullptr;
    for (const AnimDetails& d : details)
        if (d.type == cut) {
            entry = &d;
            break;
        }
    if (!entry || !entry->playClip) {
        Log::error(object().name() + ": CutTheSackAnimation has no clip for the cut line '" + nameOf(cut) +
                   "', so the cut cannot play; add an entry of that type with a playClip to 'details'.");
        return;
    }
    // The report is timed from here: a clip of 1.5 s is reported after 1.7 s.
    director->play(entry->playClip);
    // Bound to the object and cancelled in onDestroy, so `this` is safe to
    // keep; a handle in the function would allocate at every cut.
    finishing_ =
        Tween::delayedCall(object(), static_cast<float>(entry->playClip->duration()) + kAfterClipSeconds, [this] {
            OnPlayFinished();
        }).id();
}

void CutTheSackAnimation::onDestroy() {
    // finishing_ is 0 until a first cut is scheduled, and the tween system may not be found, so
    // both are checked.
    if (auto* tweens = engine().findSystem<TweenSystem>(); tweens && finishing_) tweens->cancel(finishing_);
}

void CutTheSackAnimation::StartCutAnimation() {
    StartAnimation(type);
}

void CutTheSackAnimation::OnPlayFinished() {
    // Kept after the call, unlike a win callback, because it has to report one cut after another.
    if (onPlayCompleteAction) onPlayCompleteAction();
}

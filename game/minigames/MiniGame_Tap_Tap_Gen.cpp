#include "game/minigames/MiniGame_Tap_Tap_Gen.h"

#include <algorithm>
#include <cmath>

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "engine/timeline/timeline_player.h"
#include "engine/tween/tween.h"
#include "game/input/TouchScript.h"
#include "game/minigames/detail/PlainNumber.h"
#include "game/shared/ILevel.h"
#include "game/shared/ILevelManager.h"

using namespace engine;
using minigames::detail::plainNumber;

ENGINE_REFLECT_COMPONENT(MiniGame_Tap_Tap_Gen) {
    type.field("touchHandler", &MiniGame_Tap_Tap_Gen::touchHandler);
    type.field("tapAmount", &MiniGame_Tap_Tap_Gen::tapAmount);
    type.field("ShowBar", &MiniGame_Tap_Tap_Gen::ShowBar);
    type.field("bar", &MiniGame_Tap_Tap_Gen::bar);
    type.field("fillbar", &MiniGame_Tap_Tap_Gen::fillbar);
    type.field("confetti", &MiniGame_Tap_Tap_Gen::confetti);
    type.field("msg_text", &MiniGame_Tap_Tap_Gen::msg_text);
}

namespace {
// How near a mark the cut-scene's time must come to halt there.
constexpr float kMarkTolerance = 0.05f;
constexpr float kCompleteAfterSeconds = 0.2f;
}  // namespace

namespace {
TimelinePlayer* currentLevelDirector(const Engine& engine) {
    ILevelManager* levels = engine.findObjectOfType<ILevelManager>();
    ILevel* level = levels ? levels->currentLevel() : nullptr;
    return level ? level->getDirector() : nullptr;
}
}  // namespace

void MiniGame_Tap_Tap_Gen::init(std::function<void()> action, std::string _msg) {
    onCompleteAction = std::move(action);
    AssignProperties();
    msg_text->setLine(Lines::of(_msg));
}

void MiniGame_Tap_Tap_Gen::AssignProperties() {
    director_ = currentLevelDirector(engine());
    TimelinePlayer* d = director_.get();
    if (!d) {
        Log::error(object().name() +
                   ": MiniGame_Tap_Tap_Gen found no level with a timeline player to drive, so it "
                   "can never be won; start it while a level is loaded.");
        return;
    }
    if (tapAmount < 1) {
        Log::error(object().name() + ": MiniGame_Tap_Tap_Gen's 'tapAmount' is " + std::to_string(tapAmount) +
                   "; it needs at least 1 stretch, and plays with 1.");
        tapAmount = 1;
    }
    d->pause();
    start_tStamp = 0;
    end_tStamp = static_cast<float>(d->time());
    lastTime_ = end_tStamp;
    SetMidStamps();
    isTapTap = true;
    bar->setActive(ShowBar);
    touchHandler->OnClick.add<&MiniGame_Tap_Tap_Gen::onPointerDown>(this);
}

void MiniGame_Tap_Tap_Gen::SetMidStamps() {
    count = 0;
    float span = end_tStamp - start_tStamp;
    unitLength = span / static_cast<float>(tapAmount);
    Log::info("ulength ==" + plainNumber(unitLength) + "  --Total Length=" + plainNumber(span));
    next_stamp = start_tStamp + unitLength * static_cast<float>(count);
}

void MiniGame_Tap_Tap_Gen::onPointerDown() {
    TimelinePlayer* d = director_.get();
    if (!d) return;
    // The first tap takes the cut-scene back to its start, whatever its
    // wrap mode: left to run on from where it stood, it would win at once
    // (or, held at its end, never reach the first mark).
    if (isTapTap && count == 0) d->setTime(start_tStamp);
    d->resume();
}

void MiniGame_Tap_Tap_Gen::update() {
    if (!isTapTap) return;
    TimelinePlayer* d = director_.get();
    if (!d) return;
    float t = static_cast<float>(d->time());
    // After the last halt, a cut-scene that ends where the game began cannot
    // run past that point: standing at its end, or coming round to its start
    // again, passes it as well.
    bool pastItsEnd = d->isPlaying() && (t >= static_cast<float>(d->duration()) || t < lastTime_);
    lastTime_ = t;
    if (end_tStamp < t || (count > tapAmount && pastItsEnd)) {
        isTapTap = false;
        Handle<MiniGame_Tap_Tap_Gen> self(this);
        Tween::delayedCall(object(), kCompleteAfterSeconds, [self] {
            if (!self) return;
            if (auto done = std::exchange(self->onCompleteAction, nullptr)) done();
        });
        return;
    }
    if (std::fabs(next_stamp - t) <= kMarkTolerance) {
        d->pause();
        ++count;
        next_stamp = start_tStamp + unitLength * static_cast<float>(count);
        float span = end_tStamp - start_tStamp;
        fillbar->setFillAmount(span > 0 ? std::clamp((next_stamp - start_tStamp) / span, 0.0f, 1.0f) : 0.0f);
    }
}

void MiniGame_Tap_Tap_Gen::onDisable() {
    if (TimelinePlayer* d = director_.get()) d->resume();
}

void MiniGame_Tap_Tap_Gen::onDestroy() {
    if (TouchScript* touch = touchHandler.get()) touch->OnClick.remove<&MiniGame_Tap_Tap_Gen::onPointerDown>(this);
}

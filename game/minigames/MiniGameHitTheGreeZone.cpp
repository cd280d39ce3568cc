/*
 * Runs one of two pointers, chosen by isRotate, and judges a tap by the reading its OnClickToStop
 * returns. AsignProperties checks the zones, starts the pointer and subscribes to taps after a
 * delay. A hit unsubscribes and calls the stored callback; a miss advances currentIndex and
 * restarts the same pointer. The tap path indexes correctData without a check, so currentIndex
 * must name an entry by the time taps are heard.
 */
#include "game/minigames/MiniGameHitTheGreeZone.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "engine/tween/tween.h"
#include "game/audio/AudioManager.h"
#include "game/input/TouchScript.h"
#include "game/minigames/MoveTheArrowPointer.h"
#include "game/minigames/TapToBirth.h"

using namespace engine;

ENGINE_REFLECT_RECORD(CorrectRange) {
    type.field("greenImage", &CorrectRange::greenImage);
    type.field("range", &CorrectRange::range);
}

ENGINE_REFLECT_COMPONENT(MiniGameHitTheGreeZone) {
    type.field("touchHandler", &MiniGameHitTheGreeZone::touchHandler);
    type.field("rotate_slider", &MiniGameHitTheGreeZone::rotate_slider);
    type.field("move_slider", &MiniGameHitTheGreeZone::move_slider);
    type.field("correctData", &MiniGameHitTheGreeZone::correctData);
    type.field("msg_text", &MiniGameHitTheGreeZone::msg_text);
    type.field("isRotate", &MiniGameHitTheGreeZone::isRotate);
    type.field("currentIndex", &MiniGameHitTheGreeZone::currentIndex);
}

namespace {
constexpr float kTapsAfterSeconds = 0.5f;
}

void MiniGameHitTheGreeZone::init(std::function<void()> action, std::string _msg) {
    AsignProperties();
    OnCompleteAction = std::move(action);
    msg_text->setLine(Lines::of(_msg));
}

void MiniGameHitTheGreeZone::AsignProperties() {
    // Leaving here starts no pointer and subscribes to no taps, which keeps the tap path's
    // indexing and modulo away from an empty list.
    if (correctData.empty()) {
        Log::error(object().name() +
                   ": MiniGameHitTheGreeZone has no green zone in 'correctData', so it can never "
                   "be won; add at least one zone.");
        return;
    }
    if (currentIndex < 0 || currentIndex >= static_cast<int>(correctData.size())) {
        Log::error(object().name() + ": MiniGameHitTheGreeZone's 'currentIndex' " + std::to_string(currentIndex) +
                   " names no zone of 'correctData'; the game starts with the first zone.");
        currentIndex = 0;
    }
    // No zone shows until the delayed call below runs updateUI, though the pointer is already
    // moving by then.
    for (const CorrectRange& zone : correctData) zone.greenImage->setActive(false);
    if (isRotate)
        rotate_slider->init();
    else
        move_slider->init();
    // The wait may outlast this component, so the lambda holds a handle and tests it before use.
    Handle<MiniGameHitTheGreeZone> self(this);
    Tween::delayedCall(object(), kTapsAfterSeconds, [self] {
        if (!self) return;
        self->touchHandler->OnClick.add<&MiniGameHitTheGreeZone::onClickDetectected>(self.get());
        self->updateUI();
    });
}

void MiniGameHitTheGreeZone::onClickDetectected() {
    float reading = isRotate ? rotate_slider->OnClickToStop() : move_slider->OnClickToStop();
    // The limit itself counts as a hit: with a range of 20, a reading of 20 wins and 20.5 misses.
    if (reading <= correctData[static_cast<std::size_t>(currentIndex)].range) {
        Log::info("Nicely Done");
        // Once per game: later taps find nothing to stop and nothing to call.
        touchHandler->OnClick.remove<&MiniGameHitTheGreeZone::onClickDetectected>(this);
        // Emptying the member before the call means a callback that leads back here finds nothing
        // to call again.
        if (auto done = std::exchange(OnCompleteAction, nullptr)) done();
        return;
    }
    increaseIndex();
    AudioManager::Instance()->PlaySFX(EAudio::SFX_wrongAnswer, HapticKind::Warning);
}

void MiniGameHitTheGreeZone::increaseIndex() {
    // Wraps to the first zone after the last: with three zones, index 2 gives 3 % 3 = 0.
    currentIndex = (currentIndex + 1) % static_cast<int>(correctData.size());
    updateUI();
    if (isRotate)
        rotate_slider->init();
    else
        move_slider->init();
}

void MiniGameHitTheGreeZone::updateUI() {
    for (const CorrectRange& zone : correctData) zone.greenImage->setActive(false);
    correctData[static_cast<std::size_t>(currentIndex)].greenImage->setActive(true);
}

void MiniGameHitTheGreeZone::onDestroy() {
    // Matters for a game destroyed before it is won, as a win has already unsubscribed.
    if (TouchScript* touch = touchHandler.get())
        touch->OnClick.remove<&MiniGameHitTheGreeZone::onClickDetectected>(this);
}

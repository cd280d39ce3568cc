/*
 * Runs the cutting game as a loop between the trigger zones and the cut animator. A zone reports
 * its line, the movable scissors give way to the animated cut, and the animator's callback counts
 * it and either returns the scissors or reports the win. init must run first, as it finds the
 * animator and installs the callbacks.
 */
#include "game/minigames/CutTheSack.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "game/audio/AudioManager.h"
#include "game/minigames/OnTriggerInvoke.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(CutTheSack) {
    type.field("touchableScissor", &CutTheSack::touchableScissor);
    type.field("onTrigger", &CutTheSack::onTrigger);
    type.field("msg_text", &CutTheSack::msg_text);
}

void CutTheSack::init(std::function<void()> action, std::string _msg) {
    onComplete = std::move(action);
    msg_text->setLine(Lines::of(_msg));
    animController = getComponent<CutTheSackAnimation>();
    InitMiniGame();
}

void CutTheSack::InitMiniGame() {
    animController->scissorObj->setActive(false);
    touchableScissor->setActive(true);
    // The zones and the animator keep these functions, so they hold a handle and do nothing once
    // the game is gone.
    Handle<CutTheSack> self(this);
    for (const Handle<OnTriggerInvoke>& zone : onTrigger)
        zone->onTrigger = [self](CutTheSackAnimation::CutType type) {
            if (self) self->OnTriggerCalled(type);
        };
    // Made here, with the game, so that a cut allocates nothing.
    animController->onPlayCompleteAction = [self] {
        if (self) self->CheckForLevelFailed();
    };
}

void CutTheSack::OnTriggerCalled(CutTheSackAnimation::CutType type) {
    touchableScissor->setActive(false);
    animController->StartAnimation(type);
}

void CutTheSack::CheckForLevelFailed() {
    ++counter;
    AudioManager::Instance()->PlaySFX(EAudio::SFX_TaskComplete, HapticKind::MediumImpact);
    // With three zones, counts 1 and 2 bring the scissors back and count 3 falls through to the
    // win.
    if (counter < static_cast<int>(onTrigger.size())) {
        touchableScissor->setActive(true);
        return;
    }
    Log::info("Level Complete");
    // Once per game: the callback is spent as it runs.
    if (auto done = std::exchange(onComplete, nullptr)) done();
}

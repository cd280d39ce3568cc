#include "game/audio/LoopSFXController.h"

#include "engine/content/reflection.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SettingController.h"
#include "game/toolkit/DeveloperButtons.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(LoopSFXController) {
    type.field("is3D", &LoopSFXController::is3D);
    type.field("playOnAwake", &LoopSFXController::playOnAwake);
    type.field("loop", &LoopSFXController::loop);
    type.field("clip", &LoopSFXController::clip);
    type.method("Play_sound", &LoopSFXController::Play_sound);
    type.method("Stop_sound", &LoopSFXController::Stop_sound);
}

// Developer buttons.
BUTTON_INSPECTOR(LoopSFXController, Play_sound);
BUTTON_INSPECTOR(LoopSFXController, Stop_sound);

void LoopSFXController::start() {
    if (!clip) return;
    audioSource = getComponent<SoundSource>();
    audioSource->clip = clip;
    if (is3D) audioSource->spatialBlend = 1;
    audioSource->loop = loop;
    // The source has woken already, so its own flag would only replay the
    // effect whenever sounds come back on, wanted or not: the controller
    // plays on awake itself, below.
    audioSource->playOnAwake = false;
    AudioManager* m = AudioManager::Instance();
    if (m) {
        m->sfxAction_enable = [self = Handle<LoopSFXController>(this)] {
            if (self) self->OnSFX_Enable();
        };
        m->sfxAction_disable = [self = Handle<LoopSFXController>(this)] {
            if (self) self->OnSFX_Disable();
        };
    }
    if (playOnAwake) {
        // Only changes of the switch reach the controller: at start, honour
        // sounds that are already off by waiting for them to come on.
        bool soundsOff = m && m->setting && m->setting->sfxStatus == 1;
        if (!soundsOff)
            Play_sound();
        else if (loop)
            isPlaying = true;
    }
}

void LoopSFXController::Play_sound() {
    isPlaying = true;
    if (audioSource && audioSource->isActiveAndEnabled()) audioSource->play();
    if (!loop) isPlaying = false;
}

void LoopSFXController::Stop_sound() {
    isPlaying = false;
    if (audioSource && audioSource->isActiveAndEnabled()) audioSource->stop();
}

void LoopSFXController::OnSFX_Disable() {
    if (!audioSource) return;
    if (isPlaying) audioSource->pause();
    audioSource->setEnabled(false);
}

void LoopSFXController::OnSFX_Enable() {
    if (!audioSource) return;
    audioSource->setEnabled(true);
    if (isPlaying) audioSource->play();
}

#pragma once
// One authored effect on its own sound source that follows changes of the
// sound switch, relayed by the audio manager's callback pair. With
// playOnAwake it starts on its first frame, or, when sounds are off then,
// as soon as they come on.

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/content/asset.h"
#include "engine/core/component.h"

class LoopSFXController : public engine::Component {
  public:
    engine::Handle<engine::SoundSource> audioSource;
    bool is3D = false;
    bool playOnAwake = false;
    bool loop = false;
    engine::Asset<engine::AudioClip> clip;
    bool isPlaying = false;  // whether the effect should be sounding; survives the switch being off

    void Play_sound();
    void Stop_sound();
    void OnSFX_Enable();
    void OnSFX_Disable();

    void start() override;
};

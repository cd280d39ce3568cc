#pragma once
// The looping music track: started through the audio manager on the first
// frame, then kept in step with the music switch ("Music": 0 on, 1 off).

#include "engine/audio/sound_source.h"
#include "engine/core/component.h"
#include "game/shared/AudioData.h"

class BackGroundMusic : public engine::Component {
  public:
    engine::Handle<engine::SoundSource> backgroundMusic;  // the current track's source, or empty
    float _volume = 0.5f;
    EAudio eAudio = EAudio::BackgroundMusic_default;

    void Start_StopBgMusic();
    void StartBgMusic();
    void StopBgMusic();
    void ForceStopBGMusic();
    void ChangeBGMusic(EAudio Audio, float a_volume);

    void start() override;
    void onDestroy() override;
};

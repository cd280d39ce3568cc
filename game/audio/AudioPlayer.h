#pragma once
// A throw-away player: a scene object named "AudioPlayer" with this component
// and a sound source. It removes itself after its clip (a looping player
// lives until its owner destroys it).

#include <functional>

#include "engine/audio/sound_source.h"
#include "engine/core/component.h"
#include "game/shared/AudioData.h"

class AudioPlayer : public engine::Component {
  public:
    std::function<void()> m_OnComplete;
    AudioPlayerData m_AudioPlayerData;
    engine::Handle<engine::SoundSource> m_AudioSource;  // empty when the data has no clip

    static AudioPlayer* Play(AudioPlayerData audioPlayerData, std::function<void()> onComplete = nullptr);
    engine::SoundSource* GetAudioSource() { return m_AudioSource.get(); }
    void PlayOneShot();
    void PlayAudio();
    // Waits the clip's length in scaled time, then completes.
    engine::Routine OnComplete(float clipLength);
    // Runs the callback, then removes the player one clip length later.
    void Destroy(float clipLength);

  private:
    engine::SoundSource* addSource();
};

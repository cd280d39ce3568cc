#pragma once
// Plays sounds by id from the catalogue, each on a throw-away player, after
// the sound switches; gives haptic feedback after the haptic switch; relays
// the sound switch to the one looping-effect controller that listens.

#include <functional>

#include "engine/audio/sound_source.h"
#include "engine/content/asset.h"
#include "engine/core/component.h"
#include "engine/services/haptics.h"
#include "game/shared/AudioData.h"

class BackGroundMusic;
class SettingController;

class AudioManager : public engine::Component {
  public:
    enum class AudioType : std::int32_t { None = 0, Sound = 1, Music = 2 };

    engine::Handle<BackGroundMusic> BgMusic;
    engine::Handle<SettingController> setting;
    engine::Asset<SoundData> m_AudioDataSO;
    int m_AudioCount = 0;  // declared; nothing reads it
    // The single pair of switch callbacks; whoever sets them replaces the old pair.
    std::function<void()> sfxAction_enable;
    std::function<void()> sfxAction_disable;

    // The registered manager, or null once it is gone.
    static AudioManager* Instance() { return instance_.get(); }

    void PlaySFX(EAudio id, engine::HapticKind type);
    void PlaySFX(EAudio audio);
    void OnButton_Play();
    void PlayHaptic(engine::HapticKind type);
    // A one-shot; the new player's source, or null.
    engine::SoundSource* Play(EAudio id, float volume, AudioType audioType);
    // As the source's own clip, looping if IsLoop; the new player's source, or null.
    engine::SoundSource* Play(EAudio id, float volume, bool IsLoop, AudioType audioType);
    void SFX_valueChange(int stat);

    void awake() override;

  private:
    const AudioData* lookUp(EAudio id) const;
    static inline engine::Handle<AudioManager> instance_;
};

// An empty component kept for content.
class _AudioManager : public engine::Component {};

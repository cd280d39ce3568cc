/*
 * Turns a sound id into a played clip: the catalogue entry is looked up, the switch fields of
 * `setting` decide whether it may sound, and AudioPlayer::Play puts it on a new object of its own.
 * Callers get that object's source back, or null when nothing was started. In those switch fields
 * 1 means off. Haptic feedback has its own switch and goes straight to the haptics service, so it
 * does not depend on a sound being played.
 */
#include "game/audio/AudioManager.h"

#include "engine/content/reflection.h"
#include "engine/services/services.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/BackGroundMusic.h"
#include "game/audio/SettingController.h"

using namespace engine;

ENGINE_REFLECT_ENUM_AS(AudioData::EAudio, "EAudio",
                       {{"BackgroundMusic_default", EAudio::BackgroundMusic_default},
                        {"SFX_ButtonClick", EAudio::SFX_ButtonClick},
                        {"SFX_LevelComplete", EAudio::SFX_LevelComplete},
                        {"SFX_LevelFailed", EAudio::SFX_LevelFailed},
                        {"SFX_TaskComplete", EAudio::SFX_TaskComplete},
                        {"SFX_correctAnswer", EAudio::SFX_correctAnswer},
                        {"SFX_wrongAnswer", EAudio::SFX_wrongAnswer},
                        {"audio_lvl2_01", EAudio::audio_lvl2_01},
                        {"audio_lvl2_02", EAudio::audio_lvl2_02},
                        {"audio_lvl2_03", EAudio::audio_lvl2_03}});

ENGINE_REFLECT_RECORD(AudioData) {
    type.field("AudioID", &AudioData::AudioID);
    type.field("AudioClip", &AudioData::AudioClip);
}

ENGINE_REFLECT_RECORD(SoundData) {
    type.field("AudioDatas", &SoundData::AudioDatas);
}

ENGINE_REFLECT_COMPONENT(AudioManager) {
    type.field("BgMusic", &AudioManager::BgMusic);
    type.field("setting", &AudioManager::setting);
    type.field("m_AudioDataSO", &AudioManager::m_AudioDataSO);
    type.method("OnButton_Play", &AudioManager::OnButton_Play);
    type.method("SFX_valueChange", &AudioManager::SFX_valueChange);
}

ENGINE_REFLECT_COMPONENT(_AudioManager) {}

void AudioManager::awake() {
    // The first live manager stays registered; a later one is left alone.
    if (!instance_) instance_ = this;
}

// Scans the list in order, so with duplicate ids the first entry wins. The result points into the
// catalogue; both Play overloads copy what they need from it at once and do not keep it.
const AudioData* AudioManager::lookUp(EAudio id) const {
    if (!m_AudioDataSO) return nullptr;
    for (const AudioData& d : m_AudioDataSO->AudioDatas)
        if (d.AudioID == id) return &d;
    return nullptr;
}

void AudioManager::PlaySFX(EAudio id, HapticKind type) {
    // The two calls are gated apart: with sfxStatus 1 and hapticStatus 0 the sound is dropped but
    // the feedback still plays.
    Play(id, 1.0f, AudioType::Sound);
    PlayHaptic(type);
}

void AudioManager::PlaySFX(EAudio audio) {
    Play(audio, 0.8f, AudioType::Sound);
}

void AudioManager::OnButton_Play() {
    Play(EAudio::SFX_ButtonClick, 0.8f, AudioType::Sound);
    PlayHaptic(HapticKind::Selection);
}

void AudioManager::PlayHaptic(HapticKind type) {
    if (setting->hapticStatus == 1) return;
    Services::current().haptics().play({type, false});
}

SoundSource* AudioManager::Play(EAudio id, float volume, AudioType audioType) {
    // AudioType::None matches neither test, so such a sound plays whatever the switches say.
    if (audioType == AudioType::Sound && setting->sfxStatus == 1) return nullptr;
    if (audioType == AudioType::Music && setting->musicStatus == 1) return nullptr;
    const AudioData* entry = lookUp(id);
    // An entry without a clip makes no player: it would play nothing and
    // never go away.
    if (!entry || !entry->AudioClip) return nullptr;
    AudioPlayerData data;
    data.audioClip = entry->AudioClip;
    data.oneShot = true;
    data.loop = false;
    data.volume = volume;
    return AudioPlayer::Play(std::move(data))->GetAudioSource();
}

// A music track gets its player even while musicStatus is 1, because BackGroundMusic needs the
// source in hand to start it later when the switch comes on.
SoundSource* AudioManager::Play(EAudio id, float volume, bool IsLoop, AudioType audioType) {
    // Only the sound switch: the background music applies the music switch itself.
    if (audioType == AudioType::Sound && setting->sfxStatus == 1) return nullptr;
    const AudioData* entry = lookUp(id);
    if (!entry || !entry->AudioClip) return nullptr;
    AudioPlayerData data;
    data.audioClip = entry->AudioClip;
    // Not a one-shot: the clip becomes the source's own, so a caller can stop and play it again
    // through the returned source.
    data.oneShot = false;
    data.loop = IsLoop;
    data.volume = volume;
    return AudioPlayer::Play(std::move(data))->GetAudioSource();
}

// Takes the switch's status, so 0 runs the enable callback and any other value the disable one; an
// unset callback is skipped.
void AudioManager::SFX_valueChange(int stat) {
    if (stat != 0) {
        if (sfxAction_disable) sfxAction_disable();
    } else if (sfxAction_enable) {
        sfxAction_enable();
    }
}

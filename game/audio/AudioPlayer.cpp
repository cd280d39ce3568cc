/*
 * Builds a scene object per sound, plays the clip on a source added to it, and starts a routine
 * that ends the player. Play stores the data and the callback before it picks PlayOneShot or
 * PlayAudio, since both read them from the component.
 */
#include "game/audio/AudioPlayer.h"

#include "engine/content/reflection.h"
#include "engine/core/engine.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(AudioPlayer) {}

AudioPlayer* AudioPlayer::Play(AudioPlayerData audioPlayerData, std::function<void()> onComplete) {
    SceneObject& o = Engine::current().createObject("AudioPlayer");
    auto* player = o.addComponent<AudioPlayer>();
    player->m_AudioPlayerData = std::move(audioPlayerData);
    player->m_OnComplete = std::move(onComplete);
    if (player->m_AudioPlayerData.oneShot)
        player->PlayOneShot();
    else
        player->PlayAudio();
    return player;
}

SoundSource* AudioPlayer::addSource() {
    // Added while the object is inactive, so that nothing plays before the
    // source is set up.
    object().setActive(false);
    auto* source = object().addComponent<SoundSource>();
    source->playOnAwake = false;
    source->volume = m_AudioPlayerData.volume;
    object().setActive(true);
    m_AudioSource = source;
    return source;
}

void AudioPlayer::PlayOneShot() {
    // Without a clip there is neither a source nor an OnComplete routine, so the callback does not
    // run either.
    if (!m_AudioPlayerData.audioClip) return;
    SoundSource* source = addSource();
    source->playOneShot(m_AudioPlayerData.audioClip);
    startRoutine(OnComplete(static_cast<float>(m_AudioPlayerData.audioClip->length())));
}

void AudioPlayer::PlayAudio() {
    if (!m_AudioPlayerData.audioClip) return;
    SoundSource* source = addSource();
    source->clip = m_AudioPlayerData.audioClip;
    source->loop = m_AudioPlayerData.loop;
    source->play();
    // A looping clip has no end to wait for, so no removal is scheduled and the callback stays
    // unused.
    if (!m_AudioPlayerData.loop) startRoutine(OnComplete(static_cast<float>(m_AudioPlayerData.audioClip->length())));
}

Routine AudioPlayer::OnComplete(float clipLength) {
    // For a 2 second clip the callback runs after 2 seconds, and the object is removed with a
    // further delay of 2.
    co_await wait::seconds(clipLength);
    Destroy(clipLength);
}

void AudioPlayer::Destroy(float clipLength) {
    if (m_OnComplete) m_OnComplete();
    engine().destroy(object(), clipLength);
}

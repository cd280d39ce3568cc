/*
 * Turns play, pause and stop calls on a component into voices of the audio system, which it holds
 * only by id: one for the own clip, a list for one-shots, with 0 for no voice. The system is
 * fetched at the first start that passes its checks; until then no voice can exist, so the other
 * calls return early. Disabling and destroying both end in stopAll().
 */
#include "engine/audio/sound_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

ENGINE_REFLECT_COMPONENT(SoundSource) {
    type.field("clip", &SoundSource::clip)
        .field("volume", &SoundSource::volume)
        .field("loop", &SoundSource::loop)
        .field("playOnAwake", &SoundSource::playOnAwake)
        .field("spatialBlend", &SoundSource::spatialBlend);
    type.method("play", &SoundSource::play)
        .method("pause", &SoundSource::pause)
        .method("unPause", &SoundSource::unPause)
        .method("stop", &SoundSource::stop);
}

AudioSystem& SoundSource::audio() {
    if (!system_) system_ = &engine().system<AudioSystem>();
    return *system_;
}

bool SoundSource::canPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::warning("The SoundSource on " + object().displayText() + " is disabled or its object is inactive; " + what +
                 " did nothing. Enable it on an active object first.");
    return false;
}

void SoundSource::play() {
    if (!canPlay("play()")) return;
    if (!clip) {
        Log::warning("The SoundSource on " + object().displayText() +
                     " has no clip; play() did nothing. Set its clip first.");
        return;
    }
    AudioSystem& a = audio();
    // The old voice is stopped before own_ is overwritten; otherwise its id would be lost and the
    // source could no longer pause or stop it.
    a.stopVoice(own_);
    own_ = a.startVoice(*this, clip.shared(), 1, false);
}

void SoundSource::playOneShot(const Asset<AudioClip>& oneShotClip, float volumeScale) {
    if (!canPlay("playOneShot()")) return;
    if (!oneShotClip) {
        Log::warning("playOneShot() on the SoundSource on " + object().displayText() +
                     " was given no clip; nothing plays.");
        return;
    }
    AudioSystem& a = audio();
    // Voices end without telling the source, so ended ids are dropped here; without this the list
    // would grow with each one-shot until the next stop.
    std::erase_if(oneShots_, [&](Mixer::VoiceId id) { return !a.voices().alive(id); });
    // A start that yields 0 is not stored.
    if (Mixer::VoiceId id = a.startVoice(*this, oneShotClip.shared(), volumeScale, true)) oneShots_.push_back(id);
}

void SoundSource::pause() {
    if (!system_) return;
    system_->pauseVoice(own_, true);
    for (Mixer::VoiceId id : oneShots_) system_->pauseVoice(id, true);
}

void SoundSource::unPause() {
    if (!system_) return;
    system_->pauseVoice(own_, false);
    for (Mixer::VoiceId id : oneShots_) system_->pauseVoice(id, false);
}

void SoundSource::stop() {
    stopAll();
}

void SoundSource::stopAll() {
    if (!system_) return;
    system_->stopVoice(own_);
    for (Mixer::VoiceId id : oneShots_) system_->stopVoice(id);
    own_ = 0;
    oneShots_.clear();
}

bool SoundSource::isPlaying() const {
    if (!system_) return false;
    const Mixer& m = system_->voices();
    // A paused voice can still be alive, so both tests are needed.
    auto sounding = [&](Mixer::VoiceId id) { return m.alive(id) && !m.paused(id); };
    return sounding(own_) || std::any_of(oneShots_.begin(), oneShots_.end(), sounding);
}

float SoundSource::time() const {
    if (!system_) return 0;
    // Position is in samples at kSampleRate: one and a half times that rate gives 1.5. Dividing as
    // double and narrowing last avoids rounding a large position first.
    return static_cast<float>(static_cast<double>(system_->voices().position(own_)) / AudioClip::kSampleRate);
}

void SoundSource::onEnable() {
    // Testing the clip here spares a source without one the warning play() would log.
    if (playOnAwake && clip) play();
}

void SoundSource::onDisable() {
    stopAll();
}

void SoundSource::onDestroy() {
    stopAll();
}

}  // namespace engine

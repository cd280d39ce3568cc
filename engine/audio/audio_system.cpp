#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_source.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : EngineSystem(FramePhase::Input, kOrder),
      engine_(engine),
      backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioBackend& AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    return *backend_;
}

AudioSystem::ListenerId AudioSystem::addListener(std::function<void(const AudioEvent&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void AudioSystem::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

float AudioSystem::gainOf(const Owner& owner) const {
    const SoundSource* s = owner.source.get();
    if (!s) return owner.gain;
    float volume = s->volume >= 0.0f ? std::min(s->volume, 1.0f) : 0.0f;  // NaN reads as 0
    return volume * owner.scale;
}

void AudioSystem::emit(AudioEvent::Kind kind, Mixer::VoiceId id, const Owner& owner) {
    AudioEvent e;
    e.kind = kind;
    e.clip = owner.clipName;
    e.source = owner.sourceName;
    e.volume = owner.gain;
    e.loop = owner.loop;
    e.oneShot = owner.oneShot;
    e.time = engine_.time().unscaledTime;
    e.position = mixer_.alive(id)
                     ? static_cast<double>(mixer_.position(id)) / AudioClip::kSampleRate
                     : owner.clipLength;
    backend_->onEvent(e);
    // A copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (const auto& l : listeners) l.second(e);
}

Mixer::VoiceId AudioSystem::startVoice(SoundSource& source, std::shared_ptr<const AudioClip> clip,
                                       float scale, bool oneShot) {
    Owner o;
    o.source = Handle<SoundSource>(source);
    o.sourceName = source.object().name();
    o.clipName = clip->name();
    o.clipLength = clip->length();
    o.scale = scale >= 0.0f ? scale : 0.0f;
    o.gain = gainOf(o);
    o.loop = !oneShot && source.loop;
    o.oneShot = oneShot;
    if (source.spatialBlend > 0 && !warnedSpatial_) {
        warnedSpatial_ = true;
        Log::warning("Positional sound is not supported: " + source.object().displayText() +
                     " has a spatial blend above 0 and plays unpositioned, as every sound will.");
    }
    Mixer::VoiceId id = mixer_.start(std::move(clip), o.gain, o.loop);
    if (!id) return 0;
    auto [it, inserted] = owners_.emplace(id, std::move(o));
    emit(AudioEvent::Kind::Start, id, it->second);
    return id;
}

void AudioSystem::stopVoice(Mixer::VoiceId id) {
    auto it = owners_.find(id);
    if (it == owners_.end() || !mixer_.alive(id)) return;
    Owner o = std::move(it->second);
    owners_.erase(it);
    emit(AudioEvent::Kind::Stop, id, o);
    mixer_.stop(id);
}

void AudioSystem::pauseVoice(Mixer::VoiceId id, bool paused) {
    auto it = owners_.find(id);
    if (it == owners_.end() || mixer_.paused(id) == paused) return;
    mixer_.setPaused(id, paused);
    emit(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, id, it->second);
}

void AudioSystem::step() {
    elapsed_ += engine_.time().unscaledDeltaTime;
    // From the running total, so that no fraction of a frame is ever lost.
    auto target = static_cast<std::int64_t>(std::llround(elapsed_ * AudioClip::kSampleRate));
    auto frames = static_cast<std::size_t>(std::max<std::int64_t>(0, target - framesAdvanced_));
    framesAdvanced_ += static_cast<std::int64_t>(frames);

    // Volume and loop are plain fields of the sources: take them up now.
    for (auto& [id, o] : owners_) {
        if (!o.source) continue;
        o.gain = gainOf(o);
        mixer_.setGain(id, o.gain);
        if (!o.oneShot) {
            o.loop = o.source->loop;
            mixer_.setLoop(id, o.loop);
        }
    }

    if (backend_->wantsSamples()) {
        buffer_.resize(frames * Mixer::kChannels);
        mixer_.advance(frames, buffer_.data());
        backend_->submit(buffer_.data(), frames);
    } else {
        mixer_.advance(frames, nullptr);
    }

    for (Mixer::VoiceId id : mixer_.ended()) {
        auto it = owners_.find(id);
        if (it == owners_.end()) continue;
        Owner o = std::move(it->second);
        owners_.erase(it);
        emit(AudioEvent::Kind::End, id, o);
    }
}

}  // namespace engine
